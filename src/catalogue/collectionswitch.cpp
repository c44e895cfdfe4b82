#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/messagebox.h"
#include "platform/programname.h"
#include "window/form1.h"

// The three selectors run one procedure; they differ in the selector ticked and the collections loaded.
void Form1::switchCollection(ImageControl *ticked, bool loadFirst, bool loadSecond)
{
    // Refused while a track plays, is paused or the player is busy. The state is read once for each
    // of the three comparisons, and all three are made every time: no test is cut short.
    const bool notUndefined = WindowsMediaPlayer1->playState() != MediaPlayer::Undefined;
    const bool notStopped = WindowsMediaPlayer1->playState() != MediaPlayer::Stopped;
    const bool notReady = WindowsMediaPlayer1->playState() != MediaPlayer::Ready;
    if (notUndefined && notStopped && notReady) {
        m_services.boxes->MsgBox(QStringLiteral("請先將音樂停止，才可更換清單"), vb::vbOKOnly, programName());
        return;
    }

    look(musicselect2, ticked == musicselect2 ? lastbutton7s : lastbutton7);
    look(musicselect3, ticked == musicselect3 ? lastbutton7s : lastbutton7);
    look(musicselect1, ticked == musicselect1 ? lastbutton7s : lastbutton7);

    List1->Clear();
    List2->Clear();

    if (loadFirst) {
        const int count = int(songcount1.toNumber());
        for (int slot = 1; slot <= count; ++slot) {
            List1->AddItem(songname1[slot].toText());
            List2->AddItem(songurl1[slot].toText());
        }
    }
    if (loadSecond) {
        const int count = int(songcount2.toNumber());
        for (int slot = 1; slot <= count; ++slot) {
            List1->AddItem(songname2[slot].toText());
            List2->AddItem(songurl2[slot]);
        }
    }
}

void Form1::musicselect1_Click()
{
    switchCollection(musicselect1, true, true);
}

void Form1::musicselect2_Click()
{
    switchCollection(musicselect2, true, false);
}

void Form1::musicselect3_Click()
{
    switchCollection(musicselect3, false, true);
}

void Form1::musicbutton1_Click()
{
    musicselect1_Click();
}

void Form1::musicbutton2_Click()
{
    musicselect2_Click();
}

void Form1::musicbutton3_Click()
{
    musicselect3_Click();
}

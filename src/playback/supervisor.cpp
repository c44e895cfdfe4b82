#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/pictureoption.h"
#include "platform/randomness.h"
#include "platform/timercontrol.h"
#include "window/form1.h"

// The play-mode supervisor: every second it applies the play mode and the repeat switch. It keeps
// nothing between ticks; the title list's selection is the only record of where playback stands.
void Form1::Timer1_Timer()
{
    const QString loop = QStringLiteral("loop");

    if (Option1->Value()) {
        // Single track: the player repeats or stops by itself once "loop" is set.
        if (repeatflag == 1) {
            WindowsMediaPlayer1->setMode(loop, true);
            Timer1->setEnabled(false);
        } else if (repeatflag == 0) {
            WindowsMediaPlayer1->setMode(loop, false);
            Timer1->setEnabled(false);
        }
        return;
    }

    const bool listWithRepeat = Option2->Value() && repeatflag == 1;
    const bool listWithoutRepeat = !listWithRepeat && (Option2->Value() && repeatflag == 0);
    if (listWithRepeat || listWithoutRepeat) {
        WindowsMediaPlayer1->setMode(loop, false);
        const bool stopped = WindowsMediaPlayer1->playState() == MediaPlayer::Stopped;
        const int i = List1->ListIndex();
        const int n = List1->ListCount();
        if (stopped && i + 1 == n) {
            if (listWithRepeat) {
                // Wrap to the first title; over an empty list there is nothing to give or select.
                if (n > 0) {
                    WindowsMediaPlayer1->setURL(List2->List(0));
                    List1->setListIndex(0);
                }
            } else {
                Timer1->setEnabled(false);
            }
            return;
        }
        if (WindowsMediaPlayer1->playState() == MediaPlayer::Stopped) {
            List1->setListIndex(List1->ListIndex() + 1);
            WindowsMediaPlayer1->setURL(List2->List(List1->ListIndex()));
        }
        return;
    }

    if (Option3->Value()) {
        WindowsMediaPlayer1->setMode(loop, false);
        m_services.random->Randomize();
        if (WindowsMediaPlayer1->playState() != MediaPlayer::Stopped)
            return;
        const int n = List2->ListCount();
        const double r = m_services.random->Rnd();
        const int k = n >= 1 ? int(r * n) : -1;
        WindowsMediaPlayer1->setURL(List2->List(k));
        List1->setListIndex(k);
    }
}

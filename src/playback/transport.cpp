#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/messagebox.h"
#include "platform/timercontrol.h"
#include "window/form1.h"

namespace {

void showLooks(ImageControl *play, ImageControl *pause, ImageControl *stop, const ImageControl *playLook,
               const ImageControl *pauseLook, const ImageControl *stopLook)
{
    Form1::look(play, playLook);
    Form1::look(pause, pauseLook);
    Form1::look(stop, stopLook);
}

} // namespace

// Play: resume a paused track, or load the chosen title and play it.
void Form1::Image1_Click()
{
    if (WindowsMediaPlayer1->playState() == MediaPlayer::Paused) {
        WindowsMediaPlayer1->play();
        showLooks(Image1, Image2, Image3, lastbutton1s, lastbutton2, lastbutton3);
        return;
    }
    const int index = List1->ListIndex();
    WindowsMediaPlayer1->setURL(List2->List(index));
    if (WindowsMediaPlayer1->URL().isEmpty()) {
        m_services.boxes->MsgBox(QStringLiteral("尚未點選任何曲目"), vb::vbOKOnly, QStringLiteral("錯誤"));
        return;
    }
    showLooks(Image1, Image2, Image3, lastbutton1s, lastbutton2, lastbutton3);
    WindowsMediaPlayer1->setEnableContextMenu(false);
    Timer1->setEnabled(true);
    WindowsMediaPlayer1->play();
}

// Pause: always the paused look, and pause whatever the state.
void Form1::Image2_Click()
{
    showLooks(Image1, Image2, Image3, lastbutton1, lastbutton2s, lastbutton3);
    WindowsMediaPlayer1->pause();
}

// Stop: the stopped look; a player that holds a URL is stopped and cleared.
void Form1::Image3_Click()
{
    showLooks(Image1, Image2, Image3, lastbutton1, lastbutton2, lastbutton3s);
    if (!WindowsMediaPlayer1->URL().isEmpty()) {
        WindowsMediaPlayer1->stop();
        WindowsMediaPlayer1->setURL(QString());
    }
}

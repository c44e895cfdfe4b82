/*
 * Brings the window to its start-up state inside one guarded run: default values and pictures
 * first, then the announcements page and the catalogue, then the caption. The player's state
 * changes are connected last, so a load that stops early leaves them unconnected.
 */
#include "platform/generalvalue.h"
#include "platform/imagecontrol.h"
#include "platform/mediaplayer.h"
#include "platform/pictureoption.h"
#include "platform/webbrowser.h"
#include "window/form1.h"

bool Form1::Form_Load()
{
    const bool completed = m_guard.run([this] {
        thisversion = 1.7;
        repeatflag = 1;

        look(Image4, open1);
        look(musicselect1, lastbutton7s);
        look(musicselect2, lastbutton7);
        look(musicselect3, lastbutton7);
        look(command1, lastbutton8);
        look(command2, lastbutton9);
        look(command3, lastbutton10);
        look(Option1, lastbutton4s);
        look(Option2, lastbutton5);
        look(Option3, lastbutton6);
        look(Image1, lastbutton1);
        look(Image2, lastbutton2);
        look(Image3, lastbutton3);

        WebBrowser1->Navigate(addresses().announcements());
        WindowsMediaPlayer1->setURL(QString());

        fetchCatalogue();
        if (ended())
            return; // the update question ended the program
        parseTrackEntries();

        setCaption(Caption() + numberToText(thisversion));
        // Read back after the version is appended, so basecaption carries the version too.
        basecaption = Caption();

        // From here on the player's notifications reach the caption refresher; none could reach it
        // before basecaption was set.
        connect(WindowsMediaPlayer1, &MediaPlayer::PlayStateChange, this, [this](int newState) {
            m_guard.run([this, newState] { WindowsMediaPlayer1_PlayStateChange(newState); });
        });
    });
    // The early return above leaves the lambda normally, so ended() is checked as well.
    return completed && !ended();
}

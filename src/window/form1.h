#pragma once

#include "catalogue/trackcollections.h"
#include "platform/eventguard.h"
#include "window/addresses.h"

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class ErrorReport;
class HScrollBar;
class ImageControl;
class Inet;
class ListBox;
class MediaPlayer;
class MessageBoxes;
class PictureButton;
class PictureOption;
class Randomness;
class Shell;
class TimerControl;
class WebBrowser;

// The components and platform services the window talks to; real adapters or test fakes.
struct Form1Services {
    MediaPlayer *player = nullptr;
    Inet *inet = nullptr;
    Shell *shell = nullptr;
    MessageBoxes *boxes = nullptr;
    ErrorReport *errors = nullptr;
    Randomness *random = nullptr;
    std::function<std::unique_ptr<WebBrowser>(QWidget *parent)> makeWebBrowser;
    Addresses addresses;
};

// The program's one window. It owns its controls, the picture holders and the window-level
// variables; its event handlers are defined in the folders of their subsystems.
class Form1 : public QWidget, public TrackCollections {
    Q_OBJECT
public:
    explicit Form1(Form1Services services, QWidget *parent = nullptr);
    ~Form1() override;

    // Runs the Load handler. False when the program ended in it; exitCode() tells how.
    bool Form_Load();
    // Shows the window as the platform does after Load: centred, List1 focused.
    void showAfterLoad();
    bool ended() const { return m_guard.ended() || m_ended; }
    int exitCode() const { return m_exitCode; }

    QString Caption() const;
    void setCaption(const QString &caption);
    // The outer width in twips: the client width plus the designed frame, whatever frame the
    // window manager draws. Setting it keeps the left edge, the top and the height.
    double outerWidth() const;
    void setOuterWidth(double twips);

    // The look operation: the target shares the holder's picture and is drawn anew at once.
    static void look(ImageControl *target, const ImageControl *holder);
    static void look(PictureOption *target, const ImageControl *holder);

    const Addresses &addresses() const { return m_services.addresses; }

    // Controls that the user sees or uses.
    PictureButton *Command4 = nullptr;
    HScrollBar *HScroll1 = nullptr;
    WebBrowser *WebBrowser1 = nullptr;
    PictureOption *Option3 = nullptr;
    PictureOption *Option2 = nullptr;
    PictureOption *Option1 = nullptr;
    ListBox *List1 = nullptr;
    ImageControl *musicbutton3 = nullptr;
    ImageControl *musicbutton2 = nullptr;
    ImageControl *musicbutton1 = nullptr;
    ImageControl *Image4 = nullptr;
    ImageControl *musicselect3 = nullptr;
    ImageControl *musicselect2 = nullptr;
    ImageControl *musicselect1 = nullptr;
    ImageControl *nogo = nullptr;
    ImageControl *go = nullptr;
    ImageControl *command3 = nullptr;
    ImageControl *command2 = nullptr;
    ImageControl *command1 = nullptr;
    ImageControl *Image3 = nullptr;
    ImageControl *Image2 = nullptr;
    ImageControl *Image1 = nullptr;

    // Controls that are never seen.
    ListBox *List2 = nullptr;
    Inet *Inet1 = nullptr;
    TimerControl *Timer1 = nullptr;
    ListBox *List0 = nullptr;
    MediaPlayer *WindowsMediaPlayer1 = nullptr;

    // Picture holders.
    ImageControl *opens = nullptr;
    ImageControl *open1 = nullptr;
    ImageControl *lastbutton9s = nullptr;
    ImageControl *lastbutton9 = nullptr;
    ImageControl *lastbutton10s = nullptr;
    ImageControl *lastbutton10 = nullptr;
    ImageControl *lastbutton8s = nullptr;
    ImageControl *lastbutton8 = nullptr;
    ImageControl *lastbutton7s = nullptr;
    ImageControl *lastbutton7 = nullptr;
    ImageControl *lastbutton6s = nullptr;
    ImageControl *lastbutton6 = nullptr;
    ImageControl *lastbutton5s = nullptr;
    ImageControl *lastbutton5 = nullptr;
    ImageControl *lastbutton4s = nullptr;
    ImageControl *lastbutton4 = nullptr;
    ImageControl *lastbutton3s = nullptr;
    ImageControl *lastbutton3 = nullptr;
    ImageControl *lastbutton2s = nullptr;
    ImageControl *lastbutton2 = nullptr;
    ImageControl *lastbutton1s = nullptr;
    ImageControl *lastbutton1 = nullptr;

    // Window-level variables (the collections come from TrackCollections).
    QString basecaption;
    std::int16_t repeatflag = 0;
    double thisversion = 0.0;

    // Event handlers.
    void musicselect1_Click();
    void musicselect2_Click();
    void musicselect3_Click();
    void musicbutton1_Click();
    void musicbutton2_Click();
    void musicbutton3_Click();
    void Image1_Click();
    void Image2_Click();
    void Image3_Click();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void go_Click();
    void nogo_Click();
    void Timer1_Timer();
    void HScroll1_Change();
    void WindowsMediaPlayer1_PlayStateChange(int NewState);
    void command1_Click();
    void command1_MouseDown(int Button, int Shift, double X, double Y);
    void command1_MouseUp(int Button, int Shift, double X, double Y);
    void command2_Click();
    void command2_MouseDown(int Button, int Shift, double X, double Y);
    void command2_MouseUp(int Button, int Shift, double X, double Y);
    void command3_Click();
    void command3_MouseDown(int Button, int Shift, double X, double Y);
    void command3_MouseUp(int Button, int Shift, double X, double Y);
    void Command4_Click();
    void Image4_MouseDown(int Button, int Shift, double X, double Y);
    void Image4_MouseUp(int Button, int Shift, double X, double Y);

    // Ends the program as the platform does: nothing more runs, the window goes.
    void endProgram(int exitCode);

protected:
    void moveEvent(QMoveEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Steps 6 and 7 of Load.
    void fetchCatalogue();
    void parseTrackEntries();
    // One collection switch; the three selectors differ in the ticked one and the collections loaded.
    void switchCollection(ImageControl *ticked, bool loadFirst, bool loadSecond);
    void centreOnScreen();
    void createControls();
    void loadSkin();
    void connectHandlers();
    template <class Sender, class Signal> void on(Sender *sender, Signal signal, void (Form1::*handler)());
    template <class Sender, class Signal>
    void onMouse(Sender *sender, Signal signal, void (Form1::*handler)(int, int, double, double));

    Form1Services m_services;
    std::unique_ptr<WebBrowser> m_webBrowser;
    EventGuard m_guard;
    QPixmap m_background;
    bool m_ended = false;
    bool m_centreWhenFramed = false;
    QSize m_centredFrame;
    int m_exitCode = 0;
};

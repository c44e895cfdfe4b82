/*
 * Builds the main window, connects its controls to their handlers and looks after its size, place
 * and end. The constructor creates the controls, loads the pictures and then connects the signals,
 * and each step relies on the one before. The handlers connected here run inside m_guard, which is
 * given endProgram as its way to stop the program. showAfterLoad centres and shows the window, and
 * moveEvent may centre it once more when its real frame is known. After closeEvent the web panel
 * is gone and endProgram does nothing.
 */
#include "window/form1.h"

#include "platform/errorreport.h"
#include "platform/hscrollbar.h"
#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/picturebutton.h"
#include "platform/pictureoption.h"
#include "platform/timercontrol.h"
#include "platform/twips.h"
#include "platform/webbrowser.h"
#include "window/controltable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QTimer>

// The skin lives in the static core library, whose resource initialiser the linker would drop
// unless something refers to it.
static void initSkinResources()
{
    // Qt requires this macro outside any namespace, so the function cannot move into the unnamed
    // one below.
    Q_INIT_RESOURCE(skin);
}

namespace {

QPixmap skinPicture(const QString &file)
{
    QPixmap picture(QStringLiteral(":/skin/") + file);
    // Where assertions are compiled in, a missing picture stops here with its file name; elsewhere
    // the null picture is returned.
    Q_ASSERT_X(!picture.isNull(), "skin", qPrintable(file));
    return picture;
}

} // namespace

// The services are moved into m_services, so m_guard must take the error report from the member
// and not from the emptied parameter.
Form1::Form1(Form1Services services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)),
      m_guard(*m_services.errors, [this](int code) { endProgram(code); })
{
    // Has to come before loadSkin, which reads everything from :/skin/.
    initSkinResources();
    setObjectName(QStringLiteral("form1"));
    // With this off, closing only hides the form; the object lives on until its owner destroys it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Fixed single border: the client area never changes but through the narrow/wide toggle.
    setFixedSize(twipsToPixels(clientWidthTwips), twipsToPixels(clientHeightTwips));
    setCaption(QStringLiteral("清泉琴韻Ver"));
    setCursor(Qt::ArrowCursor);

    WindowsMediaPlayer1 = m_services.player;
    Inet1 = m_services.inet;
    createControls();
    loadSkin();
    connectHandlers();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    // Takes the member pointer by reference, so one call creates the control, stores it and gives
    // it the name by which the placement loops and loadSkin find it.
    auto image = [this](ImageControl *&control, const char *name) {
        control = new ImageControl(this);
        control->setObjectName(QLatin1String(name));
    };
    // Images are windowless: they lie below every other kind, so they are made first.
    image(musicbutton3, "musicbutton3");
    image(musicbutton2, "musicbutton2");
    image(musicbutton1, "musicbutton1");
    image(Image4, "Image4");
    image(musicselect3, "musicselect3");
    image(musicselect2, "musicselect2");
    image(musicselect1, "musicselect1");
    image(nogo, "nogo");
    image(go, "go");
    image(command3, "command3");
    image(command2, "command2");
    image(command1, "command1");
    image(Image3, "Image3");
    image(Image2, "Image2");
    image(Image1, "Image1");

    image(opens, "opens");
    image(open1, "open1");
    image(lastbutton9s, "lastbutton9s");
    image(lastbutton9, "lastbutton9");
    image(lastbutton10s, "lastbutton10s");
    image(lastbutton10, "lastbutton10");
    image(lastbutton8s, "lastbutton8s");
    image(lastbutton8, "lastbutton8");
    image(lastbutton7s, "lastbutton7s");
    image(lastbutton7, "lastbutton7");
    image(lastbutton6s, "lastbutton6s");
    image(lastbutton6, "lastbutton6");
    image(lastbutton5s, "lastbutton5s");
    image(lastbutton5, "lastbutton5");
    image(lastbutton4s, "lastbutton4s");
    image(lastbutton4, "lastbutton4");
    image(lastbutton3s, "lastbutton3s");
    image(lastbutton3, "lastbutton3");
    image(lastbutton2s, "lastbutton2s");
    image(lastbutton2, "lastbutton2");
    image(lastbutton1s, "lastbutton1s");
    image(lastbutton1, "lastbutton1");

    Command4 = new PictureButton(this);
    Command4->setObjectName(QStringLiteral("Command4"));

    HScroll1 = new HScrollBar(this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setRange(0, 100);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(1);
    {
        const QSignalBlocker designValue(HScroll1); // the design value raises no Change
        HScroll1->setValue(100);
    }

    // m_webBrowser owns the panel and WebBrowser1 merely points to it, so closeEvent has to clear
    // both.
    m_webBrowser = m_services.makeWebBrowser(this);
    WebBrowser1 = m_webBrowser.get();
    // The panel's widget is placed by this name in the loop below, which works only if the widget
    // is a direct child of the form.
    WebBrowser1->widget()->setObjectName(QStringLiteral("WebBrowser1"));

    auto option = [this](PictureOption *&control, const char *name) {
        control = new PictureOption(this);
        control->setObjectName(QLatin1String(name));
    };
    option(Option3, "Option3");
    option(Option2, "Option2");
    option(Option1, "Option1");
    Option1->setChecked(true);

    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->AddItem(QStringLiteral("List1"));

    List2 = new ListBox(this);
    List2->setObjectName(QStringLiteral("List2"));
    List0 = new ListBox(this);
    List0->setObjectName(QStringLiteral("List0"));
    List0->AddItem(QStringLiteral("List0"));

    Timer1 = new TimerControl(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setEnabled(false);

    // List1, for example, goes from 450, 840 and 3375 by 3990 twips to 30, 56 and 225 by 266
    // pixels.
    for (const ControlPlace &place : visibleControls()) {
        if (auto *w = findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly))
            w->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
    }
    for (const ControlPlace &place : hiddenControls()) {
        if (auto *w = findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)) {
            w->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
            // Keeps the hidden controls out of the tab chain set up below.
            w->setFocusPolicy(Qt::NoFocus);
            w->hide();
        }
    }
    for (const ControlPlace &place : pictureHolders()) {
        if (auto *w = findChild<QWidget *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly)) {
            w->setGeometry(twipsRect(place.left, place.top, place.width, place.height));
            w->hide(); // holders are right of the client area and never seen
        }
    }

    List1->setFocusPolicy(Qt::StrongFocus);
    WebBrowser1->widget()->setFocusPolicy(Qt::StrongFocus);
    HScroll1->setFocusPolicy(Qt::StrongFocus);
    Command4->setFocusPolicy(Qt::StrongFocus);
    // Each call links just two widgets, so every pair must begin with the widget that ended the
    // pair before it; a gap would break the chain.
    setTabOrder(List1, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Option3);
    setTabOrder(Option3, WebBrowser1->widget());
    setTabOrder(WebBrowser1->widget(), HScroll1);
    setTabOrder(HScroll1, Command4);
}

// Needs the controls from createControls. Images such as Image1 get no picture here; they take one
// from a holder later, through look().
void Form1::loadSkin()
{
    m_background = skinPicture(QStringLiteral("background.jpg"));
    setWindowIcon(QIcon(QStringLiteral(":/skin/tunebrook.ico")));
    Command4->setPicture(skinPicture(QStringLiteral("banner.gif")));
    go->setPicture(skinPicture(QStringLiteral("go.jpg")));
    nogo->setPicture(skinPicture(QStringLiteral("nogo.jpg")));
    for (const ControlPlace &place : pictureHolders()) {
        // The result is used without a test, so every name in the holder table must belong to an
        // ImageControl made in createControls.
        auto *holder = findChild<ImageControl *>(QLatin1String(place.name), Qt::FindDirectChildrenOnly);
        holder->setPicture(skinPicture(QLatin1String(place.name) + QStringLiteral(".jpg")));
    }
}

// Wraps a handler without parameters so that it runs inside m_guard. With the form as context
// object, the connection ends when the form is destroyed.
template <class Sender, class Signal>
void Form1::on(Sender *sender, Signal signal, void (Form1::*handler)())
{
    connect(sender, signal, this, [this, handler] { m_guard.run([this, handler] { (this->*handler)(); }); });
}

template <class Sender, class Signal>
void Form1::onMouse(Sender *sender, Signal signal, void (Form1::*handler)(int, int, double, double))
{
    connect(sender, signal, this, [this, handler](int button, int shift, double x, double y) {
        // The inner lambda copies the four mouse values and passes them on unchanged.
        m_guard.run([=, this] { (this->*handler)(button, shift, x, y); });
    });
}

// Runs last in the constructor, so the starting values and pictures set before it trigger no
// handler.
void Form1::connectHandlers()
{
    on(musicselect1, &ImageControl::Click, &Form1::musicselect1_Click);
    on(musicselect2, &ImageControl::Click, &Form1::musicselect2_Click);
    on(musicselect3, &ImageControl::Click, &Form1::musicselect3_Click);
    on(musicbutton1, &ImageControl::Click, &Form1::musicbutton1_Click);
    on(musicbutton2, &ImageControl::Click, &Form1::musicbutton2_Click);
    on(musicbutton3, &ImageControl::Click, &Form1::musicbutton3_Click);
    on(Image1, &ImageControl::Click, &Form1::Image1_Click);
    on(Image2, &ImageControl::Click, &Form1::Image2_Click);
    on(Image3, &ImageControl::Click, &Form1::Image3_Click);
    on(Option1, &PictureOption::Click, &Form1::Option1_Click);
    on(Option2, &PictureOption::Click, &Form1::Option2_Click);
    on(Option3, &PictureOption::Click, &Form1::Option3_Click);
    on(go, &ImageControl::Click, &Form1::go_Click);
    on(nogo, &ImageControl::Click, &Form1::nogo_Click);
    on(Timer1, &TimerControl::Timer, &Form1::Timer1_Timer);
    on(HScroll1, &HScrollBar::Change, &Form1::HScroll1_Change);
    on(command1, &ImageControl::Click, &Form1::command1_Click);
    on(command2, &ImageControl::Click, &Form1::command2_Click);
    on(command3, &ImageControl::Click, &Form1::command3_Click);
    onMouse(command1, &ImageControl::MouseDown, &Form1::command1_MouseDown);
    onMouse(command1, &ImageControl::MouseUp, &Form1::command1_MouseUp);
    onMouse(command2, &ImageControl::MouseDown, &Form1::command2_MouseDown);
    onMouse(command2, &ImageControl::MouseUp, &Form1::command2_MouseUp);
    onMouse(command3, &ImageControl::MouseDown, &Form1::command3_MouseDown);
    onMouse(command3, &ImageControl::MouseUp, &Form1::command3_MouseUp);
    // A browser that cannot be started is reported, but the music and the window go on.
    connect(Command4, &PictureButton::Click, this, [this] { m_guard.runReportOnly([this] { Command4_Click(); }); });
    onMouse(Image4, &ImageControl::MouseDown, &Form1::Image4_MouseDown);
    onMouse(Image4, &ImageControl::MouseUp, &Form1::Image4_MouseUp);
    // The player's notification is connected at the end of Load (see Form_Load), so none can reach
    // the caption before basecaption is set.
}

// Buttons change their look by taking a hidden holder's picture. When Image1_Click starts a track,
// Image1 takes lastbutton1s while Image2 and Image3 take lastbutton2 and lastbutton3.
void Form1::look(ImageControl *target, const ImageControl *holder)
{
    target->setPicture(holder->picture());
}

void Form1::look(PictureOption *target, const ImageControl *holder)
{
    target->setPicture(holder->picture());
}

QString Form1::Caption() const
{
    return windowTitle();
}

void Form1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// Every window manager draws a frame of its own, so the outer width follows the designed frame
// instead: then 14175 twips holds exactly the whole client area and 4410 exactly the player part,
// whatever frame is drawn around them.
double Form1::outerWidth() const
{
    // At full size the client is 939 pixels wide: 939 * 15 + 90 = 14175.
    return pixelsToTwips(width()) + designFrameWidthTwips;
}

void Form1::setOuterWidth(double twips)
{
    // 4410 twips leave 4320 for the client, or 288 pixels, which is just where WebBrowser1 begins.
    // The lower bound of 1 covers widths no larger than the frame itself.
    const int client = std::max(1, twipsToPixels(twips - designFrameWidthTwips));
    const QPoint topLeft = pos();
    // The constructor fixed the size, so a plain resize would be held to the old width; this moves
    // both limits.
    setFixedWidth(client);
    move(topLeft); // left edge, top and height stay
}

void Form1::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The frame is centred rather than the client area, because move() places the frame's
        // top-left corner.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Recorded even when there is no screen; moveEvent compares against it to notice that the
    // frame has changed size.
    m_centredFrame = frameGeometry().size();
}

void Form1::showAfterLoad()
{
    // Centring before show() keeps the window from first appearing somewhere else.
    centreOnScreen();
    show();
    List1->setFocus(Qt::OtherFocusReason);
    // The window manager's frame is known only once it has framed the window, which moves it.
    m_centreWhenFramed = true;
    // After two seconds the wait is dropped. Otherwise a later narrow/wide toggle, which also
    // changes the frame's size, would make the next move centre the window again.
    QTimer::singleShot(2000, this, [this] { m_centreWhenFramed = false; });
}

void Form1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_centreWhenFramed && frameGeometry().size() != m_centredFrame) {
        // Cleared first because centreOnScreen moves the window and can re-enter this method
        // before m_centredFrame is updated; with the flag still set it would centre again and
        // again.
        m_centreWhenFramed = false;
        centreOnScreen();
    }
}

// The first call wins: later ones return at once and the first exit code stands. The same holds
// after closeEvent, which sets m_ended itself.
void Form1::endProgram(int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    m_exitCode = exitCode;
    // Stops the ticks, so the supervisor starts no further title while the program winds down.
    Timer1->setEnabled(false);
    hide();
    // This only tells a running event loop to return, so the caller carries on after it;
    // m_exitCode keeps the code as well.
    QCoreApplication::exit(exitCode);
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background); // its own size, neither stretched nor tiled
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the program. The web panel goes now, while the event loop still runs:
    // a Qt WebEngine view that outlives its profile or the application crashes at exit.
    Timer1->setEnabled(false);
    // Set before the panel is destroyed, so an error reported from then on cannot make endProgram
    // run its steps.
    m_ended = true;
    // Cleared before the reset destroys the panel, so the pointer never refers to a deleted
    // object; from here on it is null.
    WebBrowser1 = nullptr;
    m_webBrowser.reset();
    event->accept();
}

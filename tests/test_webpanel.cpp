// The web panel on real Qt WebEngine: the pages the program asks for reach the server, a page's
// links stay inside the panel, and a page's dialogs never take the window.

#include "platform/imagecontrol.h"
#include "platform/panelpage.h"
#include "platform/webenginebrowser.h"
#include "support/enginepanel.h"
#include "support/fakes.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "window/form1.h"
#include "window/program.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

namespace {

// Stand-ins for the desktop's openers, first on PATH. Qt hands an address to the first of them it
// finds; each records its name and arguments, so a handler that the panel starts shows up here
// instead of on the listener's desktop.
class FakeOpeners {
public:
    FakeOpeners()
    {
        m_record = m_dir.filePath(QStringLiteral("launches"));
        const QString script = m_dir.filePath(QStringLiteral("opener"));
        QFile file(script);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '" + m_record + "'\n").toLocal8Bit());
            file.close();
        }
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char *name : {"xdg-open", "gio", "gnome-open", "kde-open", "kde-open5", "kfmclient", "exo-open",
                                 "x-www-browser", "sensible-browser", "www-browser", "firefox", "google-chrome"})
            QFile::link(script, m_dir.filePath(QLatin1String(name)));
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + qgetenv("PATH"));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    QStringList launches() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clear() { QFile::remove(m_record); }

private:
    QTemporaryDir m_dir;
    QString m_record;
};

// The real panel on a window of its own, the size it has in the program's window.
struct Panel {
    QWidget host;
    WebEngineBrowser browser{&host};

    Panel()
    {
        host.resize(641, 425);
        browser.view()->setGeometry(0, 0, 641, 425);
        host.show();
    }
    QWebEngineView *view() const { return browser.view(); }
};

// Clicks the page at `at` until its title shows that the click arrived (the first clicks may come
// before the page is on the screen). Each new click would start a link's navigation again, so the
// page is given time to take it first.
bool clickUntilTitle(QWebEngineView *view, QPoint at, const QString &title)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (QWidget *target = view->focusProxy())
            QTest::mouseClick(target, Qt::LeftButton, {}, at);
        if (QTest::qWaitFor([&] { return view->title() == title; }, 1000))
            return true;
    }
    return false;
}

// The page's dialogs that show now.
QList<QDialog *> pageDialogs()
{
    QList<QDialog *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog->isVisible() && (qobject_cast<QMessageBox *>(w) || qobject_cast<QInputDialog *>(w)))
            open << dialog;
    }
    return open;
}

// Answers a dialog as the listener does with OK, a prompt with "typed".
void answer(QDialog *dialog)
{
    if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
        input->setTextValue(QStringLiteral("typed"));
        input->accept();
    } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        box->button(QMessageBox::Ok)->click();
    }
}

// Answers the page's dialogs from the event loop, where they wait: a dialog's wait is a loop of
// its own, so the test's own code does not run again until the dialog is answered. `whileOpen`
// runs with each dialog open, before it is answered; false leaves the dialog open.
class DialogWatch : public QObject {
public:
    int answered = 0;
    bool heldTheWindow = false; // a dialog was modal: the listener could not have used the window
    std::function<bool(QDialog *)> whileOpen;

    DialogWatch()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &DialogWatch::tick);
        m_timer.start();
    }

private:
    void tick()
    {
        const QList<QDialog *> open = pageDialogs();
        if (open.isEmpty())
            return;
        QDialog *dialog = open.front();
        if (dialog->isModal() || QApplication::activeModalWidget())
            heldTheWindow = true;
        if (whileOpen && !whileOpen(dialog))
            return;
        answer(dialog);
        ++answered;
    }

    QTimer m_timer;
};

// Asks the window to close as a window manager does for its close button (WM_DELETE_WINDOW).
// Qt drops such a request while a modal box blocks the window.
bool askToCloseAsTheWindowManagerDoes(QWidget &window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *c = x11->connection();
    auto atom = [c](const char *name) {
        const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(c);
    return true;
}

void servePage(LoopbackServer &server, const char *path, const std::string &title, const std::string &body = {})
{
    server.server.Get(path, [title, body](const httplib::Request &, httplib::Response &res) {
        // no-store: every request must reach the server, so a repeated click is visible here
        res.set_header("Cache-Control", "no-store");
        res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title
                            + "</title></head><body>" + (body.empty() ? title : body) + "</body></html>",
                        "text/html; charset=utf-8");
    });
}

// A page that asks for 30 alerts in a row, then says so in its title.
const std::string loopingAlerts = "<script>for (let i = 0; i < 30; ++i) alert('again ' + i);"
                                  "document.title = 'loop ended';</script>";

// A page of links that lead out of the web, one of each kind; the title tells which one a click reached.
const char *const linksPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>links</title><style>\n"
    "body { margin: 0 } a, button { position: absolute; left: 0; width: 300px; height: 40px; display: block; }\n"
    "</style><script>\n"
    "document.addEventListener('click', e => { document.title = 'clicked ' + e.target.id; }, true);\n"
    "</script></head><body>\n"
    "<a id=\"smb\" href=\"smb://host/share;$(touch /tmp/owned)\" style=\"top: 0\">smb</a>\n"
    "<button id=\"vnc\" style=\"top: 50px\" onclick=\"location.href = 'vnc://host:5900'\">vnc</button>\n"
    "<a id=\"mailto\" href=\"mailto:someone@example.com\" style=\"top: 100px\">mail</a>\n"
    "<a id=\"blank\" href=\"smb://host/other\" target=\"_blank\" style=\"top: 150px\">new window</a>\n"
    "<button id=\"popup\" style=\"top: 200px\" onclick=\"window.open('vnc://host:5901')\">popup</button>\n"
    "<a id=\"redirect\" href=\"/to-smb\" style=\"top: 250px\">redirect</a>\n"
    "<a id=\"next\" href=\"/next\" style=\"top: 300px\">next</a>\n"
    "</body></html>\n";

} // namespace

class TestWebPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeOpeners> m_openers;

    // An announcements page, and a discussion board whose page loops alert().
    struct LoopingBoard {
        LoopbackServer home;
        LoopbackServer guestbook;
        LoopingBoard()
        {
            servePage(home, "/msgbar.htm", "announcements");
            home.start();
            servePage(guestbook, "/", "looping", loopingAlerts);
            guestbook.start();
        }
    };

    // A window with the real panel, whose announcements page is `home` and discussion board `guestbook`.
    struct Window {
        FakeMediaPlayer player;
        FakeInet inet;
        FakeShell shell;
        ScriptedMessageBoxes boxes;
        RecordingErrorReport errors;
        FakeRandomness random;
        WebEngineBrowser *browser = nullptr;
        std::unique_ptr<Form1> form;

        Window(const LoopbackServer &home, const LoopbackServer &guestbook)
        {
            inet.body = "1.7\r\n";
            Form1Services services{&player, &inet, &shell, &boxes, &errors, &random, realWebPanel(browser),
                                   {home.base(), guestbook.base(), QStringLiteral("http://127.0.0.1:9")}};
            form = std::make_unique<Form1>(services);
        }
    };

private slots:
    void initTestCase()
    {
        // Before anything asks Qt for an opener: it remembers the first one it finds.
        m_openers = std::make_unique<FakeOpeners>();
    }

    void navigationsReachTheServers()
    {
        LoopbackServer home;
        servePage(home, "/msgbar.htm", "announcements");
        home.start();
        LoopbackServer guestbook;
        servePage(guestbook, "/", "guestbook");
        guestbook.start();

        Window w(home, guestbook);
        Form1 &form = *w.form;
        QVERIFY(form.Form_Load());
        form.showAfterLoad();
        WebEngineBrowser *browser = w.browser;

        const QString announcements = QStringLiteral("GET /msgbar.htm");
        QTRY_COMPARE_WITH_TIMEOUT(home.requests().count(announcements), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), QStringLiteral("announcements"), 10000);

        QTest::mouseClick(form.command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(guestbook.requests().count(QStringLiteral("GET /")), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), QStringLiteral("guestbook"), 10000);
        QCOMPARE(browser->view()->url().toString(), guestbook.base() + QStringLiteral("/"));

        // Back to the announcements, and a repeated click requests the page again.
        QTest::mouseClick(form.command1, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(home.requests().count(announcements), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(browser->view()->title(), QStringLiteral("announcements"), 10000);
        QTest::mouseClick(form.command1, Qt::RightButton);
        QTRY_COMPARE_WITH_TIMEOUT(home.requests().count(announcements), 3, 10000);
        QCOMPARE(w.errors.reports.size(), std::size_t(0));

        form.close(); // the view goes while the event loop runs
        QVERIFY(form.WebBrowser1 == nullptr);
    }

    void otherSchemesStartNothing_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("top");
        QTest::newRow("smb link") << "smb" << 0;
        QTest::newRow("vnc by a script on click") << "vnc" << 50;
        QTest::newRow("mailto link") << "mailto" << 100;
        QTest::newRow("smb link for a new window") << "blank" << 150;
        QTest::newRow("popup to vnc") << "popup" << 200;
        QTest::newRow("link redirected to smb") << "redirect" << 250;
    }

    void otherSchemesStartNothing()
    {
        QFETCH(QString, element);
        QFETCH(int, top);
        LoopbackServer site;
        site.server.Get("/links", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(linksPage),
                            "text/html; charset=utf-8");
        });
        site.server.Get("/to-smb", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("smb://host/redirected");
        });
        servePage(site, "/next", "next");
        site.start();

        m_openers->clear();
        Panel panel;
        panel.browser.Navigate(site.base() + QStringLiteral("/links"));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("links"), 20000);

        QVERIFY2(clickUntilTitle(panel.view(), QPoint(150, top + 20), QStringLiteral("clicked ") + element),
                 qPrintable(panel.view()->title()));
        // The page's own web link still goes, inside the panel.
        QVERIFY2(clickUntilTitle(panel.view(), QPoint(150, 320), QStringLiteral("clicked next")),
                 qPrintable(panel.view()->title()));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("next"), 10000);
        QCOMPARE(panel.view()->url().toString(), site.base() + QStringLiteral("/next"));

        // An opener that the panel had started would have recorded itself before one started now.
        const QString sentinel = QStringLiteral("https://sentinel.invalid/");
        QVERIFY(QDesktopServices::openUrl(QUrl(sentinel)));
        QTRY_VERIFY_WITH_TIMEOUT(!m_openers->launches().isEmpty()
                                     && m_openers->launches().constLast().endsWith(sentinel),
                                 10000);
        QCOMPARE(m_openers->launches(), QStringList{QStringLiteral("xdg-open ") + sentinel});
    }

    void framesThatPagesMakeStillShow()
    {
        // Each frame says it is there; the page counts them in its title.
        LoopbackServer site;
        servePage(site, "/frames", "frames",
                  "<script>let seen = new Set();"
                  "addEventListener('message', e => { seen.add(e.data); document.title = 'frames ' + seen.size; });"
                  "</script>"
                  "<iframe src=\"/framed\"></iframe>"
                  "<iframe srcdoc=\"<script>parent.postMessage('srcdoc', '*')</script>\"></iframe>"
                  "<iframe src=\"data:text/html,<script>parent.postMessage('data', '*')</script>\"></iframe>"
                  "<iframe id=\"blank\" src=\"about:blank\" onload=\"parent.postMessage(this.contentDocument"
                  " ? 'blank' : 'none', '*')\"></iframe>");
        servePage(site, "/framed", "framed", "<script>parent.postMessage('http', '*')</script>");
        site.start();

        Panel panel;
        panel.browser.Navigate(site.base() + QStringLiteral("/frames"));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("frames 4"), 20000);
    }

    void dialogsInQuickSuccessionStop_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("results");
        // Three answered with OK (a prompt with "typed"), then the page's further ones return at once.
        QTest::newRow("alert") << "alert('a')"
                               << "undefined,undefined,undefined,undefined,undefined,undefined";
        QTest::newRow("confirm") << "confirm('c')"
                                 << "true,true,true,false,false,false";
        QTest::newRow("prompt") << "prompt('p', 'default')"
                                << "typed,typed,typed,null,null,null";
    }

    void dialogsInQuickSuccessionStop()
    {
        QFETCH(QString, call);
        QFETCH(QString, results);
        LoopbackServer site;
        site.server.Get("/dialogs", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "no-store");
            res.set_content("<!doctype html><html><head><title>dialogs</title></head><body><script>"
                            "const results = [];"
                            "for (let i = 0; i < 6; ++i) results.push(String("
                                + req.get_param_value("call")
                                + "));"
                                  "document.title = 'done ' + results.join(',');"
                                  "</script></body></html>",
                            "text/html; charset=utf-8");
        });
        site.start();
        const QString address =
            site.base() + QStringLiteral("/dialogs?call=") + QString::fromLatin1(QUrl::toPercentEncoding(call));

        Panel panel;
        DialogWatch watch;
        panel.browser.Navigate(address);
        const QString done = QStringLiteral("done ") + results;
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), done, 20000);
        QCOMPARE(watch.answered, PanelPage::dialogsInQuickSuccession);
        QVERIFY(!watch.heldTheWindow);
        QVERIFY(pageDialogs().isEmpty());

        // Going to a page again lets it show its dialogs again.
        watch.answered = 0;
        panel.browser.Navigate(address);
        QTRY_COMPARE_WITH_TIMEOUT(watch.answered, PanelPage::dialogsInQuickSuccession, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), done, 10000);
        QCOMPARE(watch.answered, PanelPage::dialogsInQuickSuccession);
    }

    void dialogsStayHeldBackUntilAnotherPage_data()
    {
        // What the page does after each round of two alerts; a step that returns leaves the next
        // round to the document that comes (the round count lives in sessionStorage).
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<int>("answered");
        QTest::newRow("answered 204") << "location.href = '/nocontent';" << "GET /nocontent" << 3;
        QTest::newRow("answered 205") << "location.href = '/resetcontent';" << "GET /resetcontent" << 3;
        QTest::newRow("download") << "location.href = '/download';" << "GET /download" << 3;
        QTest::newRow("history.pushState") << "history.pushState({}, '', '/pushed' + round);" << "" << 3;
        QTest::newRow("fragment") << "location.hash = 'round' + round;" << "" << 3;
        QTest::newRow("reload") << "location.reload(); return;" << "" << 3;
        QTest::newRow("its own address again") << "location.href = location.href; return;" << "" << 3;
        // Another page of the same site may show its dialogs: every one of them.
        QTest::newRow("another page") << "location.href = '/rounds' + round + location.search; return;" << "" << 12;
    }

    void dialogsStayHeldBackUntilAnotherPage()
    {
        QFETCH(QString, step);
        QFETCH(QString, reached);
        QFETCH(int, answered);
        constexpr int rounds = 6;
        LoopbackServer site;
        site.server.Get(R"(/rounds\d*)", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Cache-Control", "no-store");
            res.set_content("<!doctype html><html><head><title>rounds</title></head><body><script>"
                            "let round = Number(sessionStorage.getItem('round') || 0);"
                            "function go() {"
                            "  if (round >= " + std::to_string(rounds) + ") { document.title = 'rounds done'; return; }"
                            "  sessionStorage.setItem('round', ++round);"
                            "  alert('round ' + round); alert('again ' + round);"
                                + req.get_param_value("step")
                                + "  setTimeout(go, 300);"
                                  "}"
                                  "go();"
                                  "</script></body></html>",
                            "text/html; charset=utf-8");
        });
        site.server.Get("/nocontent", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        site.server.Get("/resetcontent", [](const httplib::Request &, httplib::Response &res) { res.status = 205; });
        site.server.Get("/download", [](const httplib::Request &, httplib::Response &res) {
            res.set_header("Content-Disposition", "attachment; filename=\"song.bin\"");
            res.set_content("not a page", "application/octet-stream");
        });
        site.start();

        Panel panel;
        DialogWatch watch;
        panel.browser.Navigate(site.base() + QStringLiteral("/rounds?step=")
                               + QString::fromLatin1(QUrl::toPercentEncoding(step)));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("rounds done"), 30000);
        if (!reached.isEmpty())
            QCOMPARE(site.requests().count(reached), rounds); // each round's step did take place
        QCOMPARE(watch.answered, answered);
        QVERIFY(pageDialogs().isEmpty());
    }

    void anotherPageAnswersAnOpenDialog()
    {
        LoopbackServer site;
        servePage(site, "/alert", "alert", "<script>alert('one'); document.title = 'answered';</script>");
        servePage(site, "/other", "other");
        site.start();

        Panel panel;
        DialogWatch watch;
        bool seen = false;
        bool panelHeld = false;
        watch.whileOpen = [&](QDialog *) {
            if (seen)
                return true; // still open after the listener chose another page: answer it here
            // The dialog holds its page's area alone; the listener's choice of another page answers it.
            seen = true;
            panelHeld = !panel.view()->isEnabled();
            panel.browser.Navigate(site.base() + QStringLiteral("/other"));
            return false;
        };
        panel.browser.Navigate(site.base() + QStringLiteral("/alert"));
        QTRY_VERIFY_WITH_TIMEOUT(seen, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("other"), 10000);
        QCOMPARE(watch.answered, 0);
        QVERIFY(panelHeld);
        QVERIFY(pageDialogs().isEmpty());
        QVERIFY(!watch.heldTheWindow);
        QVERIFY(panel.view()->isEnabled());
    }

    void aPageWhoseDialogsAreHeldBackCanBeLeft()
    {
        // The page asks to be kept, and has used up its dialogs.
        LoopbackServer site;
        servePage(site, "/keep", "keep",
                  "<script>addEventListener('beforeunload', e => { e.preventDefault(); e.returnValue = 'stay'; });"
                  "addEventListener('click', () => { document.title = 'clicked'; });"
                  "for (let i = 0; i < 4; ++i) alert(i); document.title = 'ready';</script>"
                  "<div style=\"height: 400px\">keep</div>");
        servePage(site, "/other", "other");
        site.start();

        Panel panel;
        DialogWatch watch;
        panel.browser.Navigate(site.base() + QStringLiteral("/keep"));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("ready"), 20000);
        // A click, without which Chromium would not ask before the page is left.
        QVERIFY(clickUntilTitle(panel.view(), QPoint(100, 100), QStringLiteral("clicked")));
        panel.browser.Navigate(site.base() + QStringLiteral("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(panel.view()->title(), QStringLiteral("other"), 10000);
        QCOMPARE(watch.answered, PanelPage::dialogsInQuickSuccession);
    }

    void aLoopingPageLeavesTheWindowToTheListener()
    {
        LoopingBoard sites;
        Window w(sites.home, sites.guestbook);
        Form1 &form = *w.form;
        QVERIFY(form.Form_Load());
        form.showAfterLoad();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWebEngineView *view = w.browser->view();
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("announcements"), 20000);

        DialogWatch watch;
        watch.whileOpen = [&](QDialog *) {
            // With the page's dialog open, the window still takes the listener's clicks.
            if (watch.answered == 0 && w.boxes.shown.empty())
                QTest::mouseClick(form.command3, Qt::LeftButton);
            return true;
        };
        QTest::mouseClick(form.command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("loop ended"), 20000);
        QCOMPARE(watch.answered, PanelPage::dialogsInQuickSuccession);
        QVERIFY(!watch.heldTheWindow);
        QVERIFY(pageDialogs().isEmpty());
        QCOMPARE(w.boxes.shown.size(), std::size_t(1));
        QCOMPARE(w.boxes.shown.front().title, QStringLiteral("免責聲明"));

        // The discussion board again: a new visit to the page may show dialogs again.
        watch.answered = 0;
        QTest::mouseClick(form.command2, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(watch.answered, PanelPage::dialogsInQuickSuccession, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("loop ended"), 10000);
        QCOMPARE(watch.answered, PanelPage::dialogsInQuickSuccession);
        QCOMPARE(w.errors.reports.size(), std::size_t(0));
        form.close();
    }

    void closingTheWindowDuringADialogEndsTheProgram()
    {
        if (!qApp->nativeInterface<QNativeInterface::QX11Application>())
            QSKIP("needs an X server, to close the window as a window manager does");
        LoopingBoard sites;
        Window w(sites.home, sites.guestbook);
        Form1 &form = *w.form;
        QPointer<QWebEngineView> view;
        bool clicked = false;
        bool asked = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            if (!w.browser || asked)
                return;
            if (!view)
                view = w.browser->view();
            if (!clicked && view->title() == QStringLiteral("announcements")) {
                QTest::mouseClick(form.command2, Qt::LeftButton);
                clicked = true;
            } else if (clicked && !pageDialogs().isEmpty()) {
                asked = askToCloseAsTheWindowManagerDoes(form);
            }
        });
        driver.start();
        // Should the close never arrive, the program is ended from outside and the test fails.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        watchdog.start(30000);

        const int status = runProgram(form);
        QVERIFY(asked);
        QCOMPARE(status, 0);
        QVERIFY(form.ended());
        QVERIFY(form.WebBrowser1 == nullptr);
        QVERIFY(view.isNull()); // the panel went with the program's end
        QVERIFY(pageDialogs().isEmpty());
    }
};

TUNEBROOK_TEST_MAIN(TestWebPanel)
#include "test_webpanel.moc"

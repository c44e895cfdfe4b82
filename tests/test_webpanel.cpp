// The web panel on real Qt WebEngine: the pages the program asks for reach the server.

#include "platform/imagecontrol.h"
#include "platform/webenginebrowser.h"
#include "support/enginepanel.h"
#include "support/fakes.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "window/form1.h"

#include <QWebEngineView>

class TestWebPanel : public QObject {
    Q_OBJECT

    static void servePage(LoopbackServer &server, const char *path, const std::string &title)
    {
        server.server.Get(path, [title](const httplib::Request &, httplib::Response &res) {
            // no-store: every request must reach the server, so a repeated click is visible here
            res.set_header("Cache-Control", "no-store");
            res.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + title
                                + "</title></head><body>" + title + "</body></html>",
                            "text/html; charset=utf-8");
        });
    }

private slots:
    void navigationsReachTheServers()
    {
        LoopbackServer home;
        servePage(home, "/msgbar.htm", "announcements");
        home.start();
        LoopbackServer guestbook;
        servePage(guestbook, "/", "guestbook");
        guestbook.start();

        FakeMediaPlayer player;
        FakeInet inet;
        inet.body = "1.7\r\n";
        FakeShell shell;
        ScriptedMessageBoxes boxes;
        RecordingErrorReport errors;
        FakeRandomness random;
        WebEngineBrowser *browser = nullptr;
        Form1Services services{&player, &inet, &shell, &boxes, &errors, &random,
                               realWebPanel(browser),
                               {home.base(), guestbook.base(), QStringLiteral("http://127.0.0.1:9")}};
        Form1 form(services);
        QVERIFY(form.Form_Load());
        form.showAfterLoad();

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
        QCOMPARE(errors.reports.size(), std::size_t(0));

        form.close(); // the view goes while the event loop runs
        QVERIFY(form.WebBrowser1 == nullptr);
    }
};

TUNEBROOK_TEST_MAIN(TestWebPanel)
#include "test_webpanel.moc"

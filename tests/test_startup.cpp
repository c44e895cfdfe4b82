// Start-up through the real transfer control against a loopback server: either the catalogue
// arrives whole and fills the lists, or the start-up ends with the standard error report before
// the window is ever shown. Either way no temporary file is left behind. And what start-up has
// done by the time the transfer runs, seen from inside the transfer.

#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/platformerror.h"
#include "platform/qtinet.h"
#include "support/fakes.h"
#include "support/formfixture.h"
#include "support/loopbackserver.h"
#include "support/startupwatch.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <chrono>
#include <condition_variable>

using namespace std::chrono_literals;

namespace {

// Short limits, so a stalled transfer ends in seconds; their ratio is what the checks rely on.
constexpr std::chrono::milliseconds idleLimit = 1000ms;
constexpr std::chrono::milliseconds deadline = 4000ms;

// Holds a server handler back until the test lets it go.
class Gate {
public:
    ~Gate() { open(); }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    // Waits until the gate opens, at most `limit`; true when it opened.
    bool waitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, limit, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// The catalogue in code page 950: 第四首 (whose 四 ends in the byte of '|'), 清泉, and the euro sign.
const std::string catalogue = "1.7\r\n"
                              "http://h/1.mp3|\xB2\xC4\xA5\x7C\xAD\xBA\r\n"
                              "http://h/2.mp3|\xB2\x4D\xAC\x75\r\n"
                              "******\r\n"
                              "http://h/3.mp3|\xA3\xE1\r\n";

// The server compresses text types, and its compressor holds small pieces back; a type it leaves
// alone makes every piece reach the client when it is written.
constexpr char unpacked[] = "application/octet-stream";

struct Rig {
    LoopbackServer server;
    Gate gate; // declared after the server: it opens before the server stops and waits for its handlers
    FakeMediaPlayer player;
    QtInet inet{QtInet::Timeouts{idleLimit, deadline}};
    FakeShell shell;
    ScriptedMessageBoxes boxes;
    RecordingErrorReport errors;
    FakeRandomness random;
    std::unique_ptr<Form1> form;
    QString home;

    // Sets the server up to behave as `kind` says and builds the window against it.
    explicit Rig(const QString &kind)
    {
        serve(kind);
        Form1Services services{&player, &inet, &shell, &boxes, &errors, &random,
                               fakeWebPanel(),
                               {home, QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9")}};
        form = std::make_unique<Form1>(std::move(services));
    }

    void serve(const QString &kind)
    {
        httplib::Server &s = server.server;
        if (kind == QLatin1String("refused")) {
            QTcpServer probe; // a port that was free a moment ago and has nobody listening now
            probe.listen(QHostAddress::LocalHost);
            home = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
            probe.close();
            return;
        }
        if (kind == QLatin1String("plain")) {
            // The header claims UTF-8; the program reads the body as code page 950 all the same.
            s.Get("/file", [](const httplib::Request &, httplib::Response &res) {
                res.set_content(catalogue, "text/html; charset=utf-8");
            });
        } else if (kind == QLatin1String("steady trickle")) {
            // Small pieces, some of them splitting a double-byte character, never idle for long.
            s.Get("/file", [](const httplib::Request &, httplib::Response &res) {
                res.set_chunked_content_provider(unpacked, [](std::size_t offset, httplib::DataSink &sink) {
                    if (offset >= catalogue.size()) {
                        sink.done();
                        return true;
                    }
                    std::this_thread::sleep_for(150ms);
                    return sink.write(catalogue.data() + offset, std::min<std::size_t>(9, catalogue.size() - offset));
                });
            });
        } else if (kind == QLatin1String("empty")) {
            s.Get("/file", [](const httplib::Request &, httplib::Response &res) { res.set_content("", "text/plain"); });
        } else if (kind == QLatin1String("no content")) {
            s.Get("/file", [](const httplib::Request &, httplib::Response &res) { res.status = 204; });
        } else if (kind == QLatin1String("silent")) {
            s.Get("/file", [this](const httplib::Request &, httplib::Response &res) {
                gate.waitFor(20s);
                res.set_content(catalogue, "text/plain");
            });
        } else if (kind == QLatin1String("endless trickle")) {
            // A byte now and then, well within the idle limit, for longer than the deadline.
            s.Get("/file", [this](const httplib::Request &, httplib::Response &res) {
                res.set_chunked_content_provider(unpacked, [this](std::size_t offset, httplib::DataSink &sink) {
                    if (offset == 0)
                        return sink.write("1.7\r\n", 5);
                    if (gate.waitFor(200ms) || offset > 100) {
                        sink.done();
                        return true;
                    }
                    return sink.write("x", 1);
                });
            });
        } else {
            // An error status, with a body that would pass for a catalogue announcing an update.
            const int status = kind.toInt();
            s.Get("/file", [status](const httplib::Request &, httplib::Response &res) {
                res.status = status;
                res.set_content("9.9\r\nhttp://h/a.mp3|A\r\n", "text/plain");
            });
        }
        server.start();
        home = server.base();
    }
};

// The thirteen controls that start-up gives a look, with the holder each one gets.
const std::pair<const char *, const char *> startLooks[] = {
    {"Image4", "open1"},        {"musicselect1", "lastbutton7s"}, {"musicselect2", "lastbutton7"},
    {"musicselect3", "lastbutton7"}, {"command1", "lastbutton8"}, {"command2", "lastbutton9"},
    {"command3", "lastbutton10"}, {"Option1", "lastbutton4s"},  {"Option2", "lastbutton5"},
    {"Option3", "lastbutton6"}, {"Image1", "lastbutton1"},       {"Image2", "lastbutton2"},
    {"Image3", "lastbutton3"},
};

// "name holder" for each of the thirteen, as the window shows them now.
QStringList looksNow(const Form1 &form)
{
    QStringList out;
    for (const auto &[name, holder] : startLooks) {
        Q_UNUSED(holder)
        const QString look = [&] {
            if (const auto *image = form.findChild<ImageControl *>(QLatin1String(name)))
                return lookOf(form, image);
            if (const auto *option = form.findChild<PictureOption *>(QLatin1String(name)))
                return lookOf(form, option);
            return QStringLiteral("(missing)");
        }();
        out << QLatin1String(name) + u' ' + look;
    }
    return out;
}

QStringList texts(const ListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void catalogueArrives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("titles");
        const QStringList urls{"http://h/1.mp3", "http://h/2.mp3", "http://h/3.mp3"};
        const QStringList titles{"第四首", "清泉", "\u20AC"};
        QTest::newRow("whole body at once") << "plain" << urls << titles;
        QTest::newRow("slow but steady") << "steady trickle" << urls << titles;
        QTest::newRow("empty body") << "empty" << QStringList{} << QStringList{};
        QTest::newRow("204 no content") << "no content" << QStringList{} << QStringList{};
    }

    void catalogueArrives()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, titles);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        Rig rig(kind);
        const PlatformStart start = startLikeThePlatform(*rig.form);

        QCOMPARE(rig.errors.reports.size(), std::size_t(0));
        QVERIFY(start.shown);
        QCOMPARE(texts(rig.form->List2), urls);
        QCOMPARE(texts(rig.form->List1), titles);
        QCOMPARE(rig.form->songcount2.isEmpty(), urls.isEmpty());
        QCOMPARE(rig.form->Caption(), QStringLiteral("清泉琴韻Ver1.7"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.server.requests(), QStringList{"GET /file"}, 2000);
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    void transferFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named"); // what the report must name besides the address
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("underMs");
        const int idle = int(idleLimit.count());
        const int end = int(deadline.count());
        QTest::newRow("connection refused") << "refused" << QString() << 0 << idle;
        QTest::newRow("server never answers") << "silent" << QString() << idle * 9 / 10 << end * 9 / 10;
        QTest::newRow("trickle past the deadline") << "endless trickle" << QString() << end * 95 / 100 << end + 3000;
        QTest::newRow("404") << "404" << "404" << 0 << idle;
        QTest::newRow("500") << "500" << "500" << 0 << idle;
    }

    void transferFails()
    {
        QFETCH(QString, kind);
        QFETCH(QString, named);
        QFETCH(int, atLeastMs);
        QFETCH(int, underMs);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        Rig rig(kind);
        QElapsedTimer clock;
        clock.start();
        const PlatformStart start = startLikeThePlatform(*rig.form);
        const qint64 took = clock.elapsed();
        rig.gate.open();

        QVERIFY(!start.shown);
        QVERIFY(rig.form->ended());
        QVERIFY(start.status != 0);
        QCOMPARE(rig.errors.reports.size(), std::size_t(1));
        const RecordingErrorReport::Report &report = rig.errors.reports.front();
        QCOMPARE(report.number, errnum::transferFailed);
        QVERIFY2(report.description.contains(rig.home + QStringLiteral("/file")), qPrintable(report.description));
        if (!named.isEmpty())
            QVERIFY2(report.description.contains(named), qPrintable(report.description));
        QVERIFY2(took >= atLeastMs && took < underMs, qPrintable(QStringLiteral("ended after %1 ms").arg(took)));
        // Nothing of the reply was read as a catalogue: no update question, no lists filled.
        QCOMPARE(rig.boxes.shown.size(), std::size_t(0));
        QVERIFY(rig.form->songcount1.isEmpty());
        QCOMPARE(rig.form->Caption(), QStringLiteral("清泉琴韻Ver"));
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    // The start looks, the announcements page and the cleared player are all in place while the
    // catalogue downloads, whatever becomes of the download: also when the update question or a
    // failed transfer ends the start-up and the window never shows.
    void startStateIsInPlaceBeforeTheDownload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("shows");
        QTest::newRow("same version") << QByteArray("1.7\r\nhttp://h/a.wav|A\r\n") << 0 << false << true;
        QTest::newRow("update question, No") << QByteArray("9.9\r\nhttp://h/a.wav|A\r\n") << int(vb::vbNo) << false
                                             << false;
        QTest::newRow("update question, Yes") << QByteArray("9.9\r\n") << int(vb::vbYes) << false << false;
        QTest::newRow("failed transfer") << QByteArray() << 0 << true << false;
    }

    void startStateIsInPlaceBeforeTheDownload()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, answer);
        QFETCH(bool, fails);
        QFETCH(bool, shows);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FormFixture fx(body);
        if (answer)
            fx.boxes.answers.push_back(answer);
        if (fails)
            fx.inet.failure = PlatformError(errnum::transferFailed, QStringLiteral("無法連線"));
        QStringList looksDuring, navigationsDuring, playerDuring;
        bool ran = false;
        fx.inet.duringTransfer = [&] {
            ran = true;
            looksDuring = looksNow(*fx.form);
            navigationsDuring = fx.browser->navigations;
            playerDuring = fx.player.log;
        };
        QStringList expectedLooks;
        for (const auto &[name, holder] : startLooks)
            expectedLooks << QLatin1String(name) + u' ' + QLatin1String(holder);

        const PlatformStart start = startLikeThePlatform(*fx.form);

        QVERIFY(ran);
        QCOMPARE(start.shown, shows);
        QCOMPARE(fx.boxes.shown.size(), std::size_t(answer ? 1 : 0));
        QCOMPARE(fx.errors.reports.size(), std::size_t(fails ? 1 : 0));
        QCOMPARE(looksDuring, expectedLooks);
        QCOMPARE(navigationsDuring, QStringList{"http://home.test/msgbar.htm"});
        QCOMPARE(playerDuring, QStringList{"URL="});
        // Nothing of it is done a second time afterwards.
        QCOMPARE(fx.browser->navigations, navigationsDuring);
        QCOMPARE(fx.player.log, playerDuring);
    }

    // A player that notifies while the catalogue downloads must not reach the caption: the refresher
    // would write the still empty basecaption's suffix, and step 8 would append the version to it.
    void noPlayStateNotificationReachesTheCaptionDuringLoad()
    {
        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FormFixture fx(QByteArray("1.7\r\nhttp://h/a.wav|A\r\n"));
        fx.inet.duringTransfer = [&] {
            fx.player.setState(MediaPlayer::Playing);
            fx.player.setState(MediaPlayer::Ready, QStringLiteral("準備就緒"));
        };
        QSignalSpy notifications(&fx.player, &MediaPlayer::PlayStateChange);

        const PlatformStart start = startLikeThePlatform(*fx.form);

        QVERIFY(start.shown);
        QCOMPARE(notifications.count(), 2);
        QCOMPARE(fx.form->Caption(), QStringLiteral("清泉琴韻Ver1.7"));
        QCOMPARE(fx.form->basecaption, QStringLiteral("清泉琴韻Ver1.7"));
        // Once Load is done the refresher does run.
        fx.player.setState(MediaPlayer::Stopped);
        QCOMPARE(fx.form->Caption(), QStringLiteral("清泉琴韻Ver1.7  [已停止]"));
        QCOMPARE(fx.form->basecaption, QStringLiteral("清泉琴韻Ver1.7"));
    }

    // An exit request that reaches the transfer's wait must not turn what arrived so far into a
    // catalogue: the transfer fails instead of returning a partial or empty body.
    void aWaitCutShortIsAFailedTransfer()
    {
        LoopbackServer server;
        Gate gate;
        server.server.Get("/file", [&gate](const httplib::Request &, httplib::Response &res) {
            gate.waitFor(2s);
            res.set_content(catalogue, unpacked);
        });
        server.start();
        QtInet inet(QtInet::Timeouts{idleLimit, deadline});
        inet.setProtocol(Inet::icHTTP);
        inet.setURL(server.base() + QStringLiteral("/file"));
        QCoreApplication::exit(0); // pending: no event loop runs yet
        bool failed = false;
        try {
            inet.OpenURL(Inet::icByteArray);
        } catch (const PlatformError &e) {
            failed = e.number() == errnum::transferFailed;
        }
        gate.open();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); // take any request still pending
        QCoreApplication::exec();
        QVERIFY(failed);
    }
};

TUNEBROOK_TEST_MAIN(TestStartup)
#include "test_startup.moc"

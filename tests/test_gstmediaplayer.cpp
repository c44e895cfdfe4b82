// The GStreamer player on its own: the play-state codes and texts the window relies on, tracks that
// cannot be played, and a UI thread that never waits on the network. Real playbin, a fakesink that
// keeps real time, tracks from a loopback server.

#include "platform/gstmediaplayer.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "support/wavtone.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QUrl>
#include <QSignalSpy>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

GstMediaPlayer::Options testOptions()
{
    return {QStringLiteral("fakesink sync=true"), 1s, 3s};
}

// Every code the player went through, as PlayStateChange gave it, checked against playState().
struct StateLog {
    QList<int> codes;
    bool consistent = true;
    explicit StateLog(GstMediaPlayer &player)
    {
        QObject::connect(&player, &MediaPlayer::PlayStateChange, &player, [this, &player](int code) {
            codes << code;
            consistent = consistent && code == player.playState();
        });
    }
};

// A server whose handlers can be held until the test lets go, so a hung connection can be shown.
struct TrackServer {
    LoopbackServer server;
    std::atomic<bool> release{false};

    TrackServer()
    {
        const std::string tone = wavTone(1.0, 440.0);
        server.server.Get("/tone.wav", [tone](const httplib::Request &, httplib::Response &res) {
            res.set_content(tone, "audio/wav");
        });
        server.server.Get("/empty.wav", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(wavTone(0.0, 440.0), "audio/wav");
        });
        server.server.Get("/page.wav", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<!doctype html><html><body>not a sound</body></html>", "text/html");
        });
        server.server.Get("/silent.wav", [this](const httplib::Request &, httplib::Response &) {
            while (!release)
                std::this_thread::sleep_for(10ms);
        });
        // Sends the start of a track, then nothing more.
        server.server.Get("/stalls.wav", [this, tone](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(tone.size(), "audio/wav",
                                     [this, tone](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (offset == 0)
                                             return sink.write(tone.data(), 8000);
                                         while (!release)
                                             std::this_thread::sleep_for(10ms);
                                         return false;
                                     });
        });
        server.start();
    }
    ~TrackServer()
    {
        release = true;
        server.stop();
    }
    QString url(const char *path) const { return server.base() + QLatin1String(path); }
};

} // namespace

class TestGstMediaPlayer : public QObject {
    Q_OBJECT

private slots:
    void nothingLoadedIgnoresEveryCall()
    {
        GstMediaPlayer player(testOptions());
        StateLog log(player);
        player.setURL(QString());
        player.pause();
        player.play();
        player.stop();
        player.setVolume(30);
        player.setMode(QStringLiteral("loop"), true);
        player.setEnableContextMenu(false);
        QTest::qWait(100);
        QCOMPARE(player.playState(), int(MediaPlayer::Undefined));
        QVERIFY(player.URL().isEmpty());
        QVERIFY(log.codes.isEmpty());
    }

    void playPauseResumeStopUnload()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        StateLog log(player);

        player.setURL(tracks.url("/tone.wav"));
        QCOMPARE(player.URL(), tracks.url("/tone.wav"));
        QVERIFY(player.playState() != MediaPlayer::Playing); // it cannot have opened the stream yet
        QCOMPARE(player.status(), QStringLiteral("正在連線..."));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        QCOMPARE(player.status(), QStringLiteral("播放中"));
        QTest::qWait(200);
        // Opening and buffering, then playing once and for good: no playing told too early.
        QCOMPARE(log.codes.count(MediaPlayer::Playing), 1);
        QCOMPARE(log.codes.last(), int(MediaPlayer::Playing));
        for (int c : log.codes)
            QVERIFY(c == MediaPlayer::Transitioning || c == MediaPlayer::Buffering || c == MediaPlayer::Playing);

        player.pause();
        const qsizetype atPause = log.codes.size();
        QCOMPARE(player.playState(), int(MediaPlayer::Paused));
        QCOMPARE(player.status(), QStringLiteral("已暫停"));
        player.pause(); // no effect while paused
        QCOMPARE(player.playState(), int(MediaPlayer::Paused));
        QTest::qWait(1200); // longer than the track: a paused track must not run on to its end
        QCOMPARE(player.playState(), int(MediaPlayer::Paused));

        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        // Playing is told only once the pipeline plays again.
        QCOMPARE(log.codes.mid(atPause - 1),
                 (QList<int>{MediaPlayer::Paused, MediaPlayer::Transitioning, MediaPlayer::Playing}));
        player.stop();
        QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
        QCOMPARE(player.status(), QStringLiteral("已停止"));
        QCOMPARE(player.URL(), tracks.url("/tone.wav")); // still loaded

        player.setURL(QString());
        QCOMPARE(player.playState(), int(MediaPlayer::Ready));
        QVERIFY(player.URL().isEmpty());
        const qsizetype changes = log.codes.size();
        player.setURL(QString()); // holds nothing: no change, no notification
        QCOMPARE(log.codes.size(), changes);

        QVERIFY(log.consistent);
        QVERIFY(!log.codes.contains(MediaPlayer::Undefined));
        QCOMPARE(log.codes.last(), int(MediaPlayer::Ready));
        // Every change is notified once: no code repeats its predecessor.
        for (int i = 1; i < log.codes.size(); ++i)
            QVERIFY2(log.codes[i] != log.codes[i - 1], qPrintable(QString::number(log.codes[i])));
    }

    void aStoppedTrackPlaysAgainFromTheStart()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        QSignalSpy starts(&player, &GstMediaPlayer::audioStarted);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(starts.size(), 1, 5000);
        player.stop();
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(starts.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
    }

    void anEndingTrackFollowsTheLoopSetting()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        QSignalSpy starts(&player, &GstMediaPlayer::audioStarted);

        player.setMode(QStringLiteral("loop"), true); // given before the track, holds for it
        player.setURL(tracks.url("/tone.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 3, 10000);
        QCOMPARE(player.URL(), tracks.url("/tone.wav"));

        player.setMode(QStringLiteral("loop"), false);
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
        QCOMPARE(player.status(), QStringLiteral("已停止"));
        const qsizetype settled = starts.size();
        QTest::qWait(1500);
        QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
        QCOMPARE(starts.size(), settled);
    }

    void aTrackThatEndsAtOnceIsNotLoopedForEver()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        player.setMode(QStringLiteral("loop"), true);
        player.setURL(tracks.url("/empty.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
        QTest::qWait(1000);
        QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
        QCOMPARE(tracks.server.requests().count(QStringLiteral("GET /empty.wav")), 1);
    }

    // A pipeline stuck inside a state change (here a source that blocks opening a pipe nobody
    // writes to) strands only itself: the next track plays, and the player's end does not hang.
    void aStuckPipelineDoesNotHoldUpTheNextTrack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        TrackServer tracks;
        QElapsedTimer clock;
        {
            GstMediaPlayer player(testOptions());
            player.setURL(QUrl::fromLocalFile(QFile::decodeName(fifo)).toString());
            QTest::qWait(300);
            player.setURL(tracks.url("/tone.wav"));
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // Let the stuck source go, so its thread ends before the test does.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }

    // Only the HTTP source's time-out is set: other sources' "timeout" properties have other units,
    // and a live UDP source given the HTTP figure would spin reporting time-outs.
    void aLiveSourceIsLeftAtItsOwnTimeout()
    {
        QUdpSocket port;
        QVERIFY(port.bind(QHostAddress::LocalHost, 0));
        const quint16 free = port.localPort();
        port.close();
        GstMediaPlayer player(testOptions());
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        player.setURL(QStringLiteral("udp://127.0.0.1:%1").arg(free));
        QTest::qWait(1500);
        ::getrusage(RUSAGE_SELF, &after);
        const auto cpuMs = [](const rusage &r) {
            return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
        };
        QVERIFY2(cpuMs(after) - cpuMs(before) < 500, qPrintable(QString::number(cpuMs(after) - cpuMs(before))));
    }

    void unplayableTracksEndInAnErrorStatus_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("withinMs");
        QTest::newRow("not found") << "/missing.wav" << QStringLiteral("找不到曲目") << 5000;
        QTest::newRow("not audio") << "/page.wav" << QStringLiteral("不是可播放的音訊") << 5000;
        QTest::newRow("refused") << "refused" << QStringLiteral("無法連線") << 5000;
        QTest::newRow("never answers") << "/silent.wav" << QString() << 8000;
        QTest::newRow("stalls mid-track") << "/stalls.wav" << QString() << 10000;
        QTest::newRow("not a URL") << "no such thing" << QString() << 5000;
    }

    void unplayableTracksEndInAnErrorStatus()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QFETCH(int, withinMs);
        TrackServer tracks;
        QString url = path.startsWith(u'/') ? tracks.url(path.toLatin1().constData()) : path;
        if (path == QLatin1String("refused")) {
            LoopbackServer closed; // a port that was just free: nothing listens on it
            closed.start();
            url = closed.base() + QStringLiteral("/tone.wav");
        }

        GstMediaPlayer player(testOptions());
        StateLog log(player);
        QElapsedTimer clock;
        clock.start();
        player.setURL(url);
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), withinMs);
        QVERIFY2(player.status().startsWith(QStringLiteral("無法播放：")), qPrintable(player.status()));
        if (!reason.isEmpty())
            QCOMPARE(player.status(), QStringLiteral("無法播放：") + reason);
        QVERIFY(!log.codes.contains(MediaPlayer::Playing) || path == QLatin1String("/stalls.wav"));
        QCOMPARE(player.URL(), url); // what was put stays, only its failure is told

        // The failed track can be replaced by a good one.
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        qInfo("settled at the error status after %lld ms", static_cast<long long>(clock.elapsed()));
    }

    void theUiThreadNeverWaitsOnAHungConnection()
    {
        TrackServer tracks;
        QElapsedTimer clock;
        qint64 longest = 0;
        {
            GstMediaPlayer player({QStringLiteral("fakesink sync=true"), 30s, 30s});
            auto timed = [&](auto &&call) {
                clock.start();
                call();
                longest = std::max(longest, clock.elapsed());
            };
            timed([&] { player.setURL(tracks.url("/silent.wav")); });
            QTest::qWait(300);
            timed([&] { player.setURL(tracks.url("/stalls.wav")); });
            QTest::qWait(300);
            timed([&] { player.stop(); });
            timed([&] { player.play(); });
            QTest::qWait(300);
            timed([&] { player.setURL(QString()); });
            QCOMPARE(player.playState(), int(MediaPlayer::Ready));
            clock.start();
        }
        const qint64 teardown = clock.elapsed();
        QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
        QVERIFY2(teardown < 4000, qPrintable(QString::number(teardown))); // bounded even if a pipeline hangs
    }

    void settingsHoldAcrossTracks()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        QSignalSpy starts(&player, &GstMediaPlayer::audioStarted);
        player.setMode(QStringLiteral("loop"), true);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(starts.size(), 1, 5000);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 3, 10000); // the second track loops as well
    }
};

TUNEBROOK_TEST_MAIN(TestGstMediaPlayer)
#include "test_gstmediaplayer.moc"

// The GStreamer player on its own: the play-state codes and texts the window relies on, tracks that
// cannot be played, addresses that are not opened at all, pipelines that go with their tracks, the
// volume in the samples, and a UI thread that never waits on the network. Real playbin, a fakesink
// that keeps real time, tracks from a loopback server.

#include "platform/gstmediaplayer.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "support/wavtone.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QSignalSpy>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gst/gst.h>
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

// Every pipeline the player makes, and every element that ever joined one, followed through weak
// references: how many pipelines were made, how many pipelines and elements are still alive, and
// the newest pipeline.
struct PipelineWatch {
    struct Counts {
        std::atomic<int> created{0};
        std::atomic<int> alive{0};
        std::atomic<int> elementsAlive{0};
    };
    // Shared with the weak references, which may fire on a pipeline's own thread after the test.
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    GWeakRef newest;

    explicit PipelineWatch(GstMediaPlayer &player, std::function<void(GstElement *)> also = {})
    {
        g_weak_ref_init(&newest, nullptr);
        player.watchPipelines([this, also](GstElement *pipeline) {
            ++counts->created;
            ++counts->alive;
            g_object_weak_ref(
                G_OBJECT(pipeline),
                [](gpointer data, GObject *) {
                    auto *held = static_cast<std::shared_ptr<Counts> *>(data);
                    --(*held)->alive;
                    delete held;
                },
                new std::shared_ptr<Counts>(counts));
            g_signal_connect_data(
                pipeline, "deep-element-added",
                G_CALLBACK(+[](GstBin *, GstBin *, GstElement *element, gpointer data) {
                    auto counted = *static_cast<std::shared_ptr<Counts> *>(data);
                    ++counted->elementsAlive;
                    g_object_weak_ref(
                        G_OBJECT(element),
                        [](gpointer held, GObject *) {
                            auto *c = static_cast<std::shared_ptr<Counts> *>(held);
                            --(*c)->elementsAlive;
                            delete c;
                        },
                        new std::shared_ptr<Counts>(counted));
                }),
                new std::shared_ptr<Counts>(counts),
                [](gpointer data, GClosure *) { delete static_cast<std::shared_ptr<Counts> *>(data); },
                GConnectFlags(0));
            g_weak_ref_set(&newest, pipeline);
            if (also)
                also(pipeline);
        });
    }
    ~PipelineWatch() { g_weak_ref_clear(&newest); }
    int created() const { return counts->created; }
    int alive() const { return counts->alive; }
    int elementsAlive() const { return counts->elementsAlive; }
    // Posts on the newest pipeline's bus as if the pipeline itself had.
    void post(GstMessage *(*make)(GstObject *, gint), int percent)
    {
        auto *pipeline = static_cast<GstElement *>(g_weak_ref_get(&newest));
        QVERIFY(pipeline);
        GstBus *bus = gst_element_get_bus(pipeline);
        gst_bus_post(bus, make(GST_OBJECT(pipeline), percent));
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
};

// The peak sample of each buffer that reaches the sink named "tap" in the player's audio sink.
struct SampleTap {
    std::atomic<int> latest{-1};
    std::atomic<int> loudest{-1}; // since the last reset
    std::atomic<int> buffers{0};

    static QString sinkDescription()
    {
        return QStringLiteral("audioconvert ! audio/x-raw,format=S16LE ! fakesink name=tap sync=true");
    }
    void attach(GstElement *pipeline)
    {
        GstElement *sinkBin = nullptr;
        g_object_get(pipeline, "audio-sink", &sinkBin, nullptr);
        QVERIFY(sinkBin);
        GstElement *tap = gst_bin_get_by_name(GST_BIN(sinkBin), "tap");
        QVERIFY(tap);
        GstPad *pad = gst_element_get_static_pad(tap, "sink");
        gst_pad_add_probe(
            pad, GST_PAD_PROBE_TYPE_BUFFER,
            [](GstPad *, GstPadProbeInfo *info, gpointer data) {
                auto *self = static_cast<SampleTap *>(data);
                GstMapInfo map;
                if (gst_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), &map, GST_MAP_READ)) {
                    int peak = 0;
                    const auto *samples = reinterpret_cast<const qint16 *>(map.data);
                    for (gsize i = 0; i < map.size / 2; ++i)
                        peak = std::max(peak, std::abs(int(samples[i])));
                    gst_buffer_unmap(GST_PAD_PROBE_INFO_BUFFER(info), &map);
                    self->latest = peak;
                    self->loudest = std::max(self->loudest.load(), peak);
                    ++self->buffers;
                }
                return GST_PAD_PROBE_OK;
            },
            this, nullptr);
        gst_object_unref(pad);
        gst_object_unref(tap);
        gst_object_unref(sinkBin);
    }
    void reset()
    {
        latest = -1;
        loudest = -1;
    }
};

// A server whose handlers can be held until the test lets go, so a hung connection can be shown.
struct TrackServer {
    LoopbackServer server;
    std::atomic<bool> release{false};

    QTemporaryDir dir;
    QString localTrack; // a playable file on this machine

    TrackServer()
    {
        const std::string tone = wavTone(1.0, 440.0);
        localTrack = dir.filePath(QStringLiteral("tone.wav"));
        QFile file(localTrack);
        if (file.open(QIODevice::WriteOnly))
            file.write(tone.data(), qint64(tone.size()));
        const std::string local = QUrl::fromLocalFile(localTrack).toString().toStdString();
        server.server.Get("/to-file.wav", [local](const httplib::Request &, httplib::Response &res) {
            res.set_redirect(local);
        });
        server.server.Get("/tone.wav", [tone](const httplib::Request &, httplib::Response &res) {
            res.set_content(tone, "audio/wav");
        });
        const std::string longTone = wavTone(10.0, 440.0);
        server.server.Get("/long.wav", [longTone](const httplib::Request &, httplib::Response &res) {
            res.set_content(longTone, "audio/wav");
        });
        server.server.Get("/empty.wav", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(wavTone(0.0, 440.0), "audio/wav");
        });
        // A playlist that names a pipe in this folder; the test makes the pipe.
        const std::string pipe = QUrl::fromLocalFile(dir.filePath(QStringLiteral("pipe"))).toString().toStdString();
        server.server.Get("/list.m3u8", [pipe](const httplib::Request &, httplib::Response &res) {
            res.set_content("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + pipe + "\n#EXT-X-ENDLIST\n",
                            "application/vnd.apple.mpegurl");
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

// An HLS demuxer that works as the adaptive demuxers do: on its first data it makes a source for
// the first address its playlist names, adds it to itself and starts it itself, on the streaming
// thread, whatever its parent bins allow. One is registered for each class it may claim, all
// without rank; a test gives one of them a rank above every real element for HLS while it runs.
class PlaylistFetcher {
public:
    static inline std::atomic<int> fed{0}; // fetchers that got data since one was last ranked

    // Ranks the fetcher of this class, for as long as the object lives.
    explicit PlaylistFetcher(const char *klass) : factory(find(klass))
    {
        fed = 0;
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_PRIMARY + 10);
    }
    ~PlaylistFetcher()
    {
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), GST_RANK_NONE);
        gst_object_unref(factory);
    }
    PlaylistFetcher(const PlaylistFetcher &) = delete;
    PlaylistFetcher &operator=(const PlaylistFetcher &) = delete;

private:
    struct Instance {
        GstBin bin;
        bool fetched;
        GstElement *source; // what it started, and so stops itself
    };
    GstElementFactory *factory;

    static GstElementFactory *find(const char *klass)
    {
        static const char *const classes[] = {"Codec/Demuxer/Adaptive", "Codec/Demuxer/Network/RTP", "Codec/Demuxer"};
        static const bool registered = [] {
            gst_init(nullptr, nullptr);
            for (const char *c : classes)
                gst_element_register(nullptr, nameFor(c).constData(), GST_RANK_NONE, typeFor(c));
            return true;
        }();
        Q_UNUSED(registered);
        return gst_element_factory_find(nameFor(klass).constData());
    }
    static QByteArray nameFor(const char *klass)
    {
        return "testfetcher_" + QByteArray(klass).replace('/', '_').toLower();
    }
    static GType typeFor(const char *klass)
    {
        GTypeInfo info{};
        info.class_size = sizeof(GstBinClass);
        info.class_init = [](gpointer cls, gpointer data) {
            static GstStaticPadTemplate sink =
                GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS("application/x-hls"));
            // Its streams come later, once it has fetched them, so decodebin waits for its pads.
            static GstStaticPadTemplate streams =
                GST_STATIC_PAD_TEMPLATE("src_%u", GST_PAD_SRC, GST_PAD_SOMETIMES, GST_STATIC_CAPS_ANY);
            gst_element_class_set_static_metadata(GST_ELEMENT_CLASS(cls), "Playlist fetcher",
                                                  static_cast<const char *>(data),
                                                  "Fetches the addresses its playlist names", "tunebrook tests");
            gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(cls), &sink);
            gst_element_class_add_static_pad_template(GST_ELEMENT_CLASS(cls), &streams);
            GST_ELEMENT_CLASS(cls)->change_state = [](GstElement *element, GstStateChange transition) {
                auto *self = reinterpret_cast<Instance *>(element);
                if (transition == GST_STATE_CHANGE_PAUSED_TO_READY && self->source)
                    gst_element_set_state(self->source, GST_STATE_NULL);
                return GST_ELEMENT_CLASS(g_type_class_peek(GST_TYPE_BIN))->change_state(element, transition);
            };
        };
        info.class_data = klass;
        info.instance_size = sizeof(Instance);
        info.instance_init = [](GTypeInstance *instance, gpointer cls) {
            GstPad *pad = gst_pad_new_from_template(gst_element_class_get_pad_template(GST_ELEMENT_CLASS(cls), "sink"),
                                                    "sink");
            gst_pad_set_chain_function(pad, chain);
            gst_element_add_pad(GST_ELEMENT(instance), pad);
        };
        return g_type_register_static(GST_TYPE_BIN, ("TestFetcher" + nameFor(klass)).constData(), &info,
                                      GTypeFlags(0));
    }
    static GstFlowReturn chain(GstPad *, GstObject *parent, GstBuffer *buffer)
    {
        auto *self = reinterpret_cast<Instance *>(parent);
        QByteArray playlist;
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            playlist = QByteArray(reinterpret_cast<const char *>(map.data), qsizetype(map.size));
            gst_buffer_unmap(buffer, &map);
        }
        gst_buffer_unref(buffer);
        if (std::exchange(self->fetched, true))
            return GST_FLOW_OK;
        ++fed;
        for (const QByteArray &line : playlist.split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (GstElement *source = gst_element_make_from_uri(GST_URI_SRC, line.constData(), nullptr, nullptr)) {
                gst_bin_add(GST_BIN(parent), source);
                self->source = source;
                gst_element_set_state(source, GST_STATE_PLAYING);
            }
            break;
        }
        return GST_FLOW_OK;
    }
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

    // A pipeline stuck inside a state change (here a sink that blocks opening a pipe nobody reads)
    // strands only itself: the next track plays, and the player's end does not hang.
    void aStuckPipelineDoesNotHoldUpTheNextTrack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("out"));
        const QByteArray stuck = QFile::encodeName(dir.filePath(QStringLiteral("stuck")));
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
        std::signal(SIGPIPE, SIG_IGN); // in case the released sink writes to a pipe already closed
        TrackServer tracks;
        QElapsedTimer clock;
        {
            GstMediaPlayer player({QStringLiteral("filesink sync=true location=") + out, 1s, 3s});
            player.setURL(tracks.url("/tone.wav"));
            QTest::qWait(300);
            // The stuck sink goes on waiting on the pipe; the next track's sink writes a plain file.
            QCOMPARE(::rename(QFile::encodeName(out).constData(), stuck.constData()), 0);
            player.setURL(tracks.url("/tone.wav"));
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() >= 2500, "the sink was not stuck"); // the end waited its limit for it
        // Let the stuck sink go, so its thread ends before the test does.
        const int reader = ::open(stuck.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QTest::qWait(200);
        ::close(reader);
    }

    // Tracks are web addresses: anything else fails at once, before any pipeline exists, and tells
    // the listener so, also when the player already stood at Stopped.
    void onlyWebAddressesAreOpened_data()
    {
        QTest::addColumn<QString>("address"); // {host}: the server's host and port; {dir}: a local folder
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("plays");
        QTest::newRow("local file") << "file://{dir}/tone.wav" << false << false;
        QTest::newRow("local file, upper-case scheme") << "FILE://{dir}/tone.wav" << false << false;
        QTest::newRow("local path") << "{dir}/tone.wav" << false << false;
        QTest::newRow("FIFO") << "file://{dir}/pipe" << false << false;
        QTest::newRow("host without scheme") << "{host}/tone.wav" << false << false;
        QTest::newRow("udp") << "udp://127.0.0.1:1234" << false << false;
        QTest::newRow("fd") << "fd://0" << false << false;
        QTest::newRow("mms") << "mms://{host}/tone.wav" << false << false;
        QTest::newRow("rtsp") << "rtsp://{host}/tone.wav" << false << false;
        QTest::newRow("http with an empty host") << "http:///tone.wav" << false << false;
        QTest::newRow("http without slashes") << "http:{host}/tone.wav" << false << false;
        QTest::newRow("not a URL") << "no such thing" << false << false;
        QTest::newRow("upper-case HTTP") << "HTTP://{host}/tone.wav" << true << true;
        QTest::newRow("http") << "http://{host}/tone.wav" << true << true;
        QTest::newRow("https") << "https://{host}/tone.wav" << true << false; // opened, but the server speaks no TLS
    }

    void onlyWebAddressesAreOpened()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QFETCH(bool, plays);
        TrackServer tracks;
        const QDir dir(tracks.dir.path());
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        const QString host = tracks.server.base().mid(int(qstrlen("http://")));
        const QString url =
            QString(address).replace(QLatin1String("{host}"), host).replace(QLatin1String("{dir}"), dir.path());
        const QString refusal = QStringLiteral("無法播放：不支援的位址");

        GstMediaPlayer player(testOptions());
        PipelineWatch watch(player);
        StateLog log(player);
        player.setURL(url);
        QCOMPARE(player.URL(), url);
        if (!opened) {
            QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
            QCOMPARE(player.status(), refusal);
            QCOMPARE(log.codes, QList<int>{MediaPlayer::Stopped});
            player.play(); // tried again: the same answer, and nothing new to tell
            QCOMPARE(player.playState(), int(MediaPlayer::Stopped));
            QCOMPARE(log.codes.size(), 1);
        } else if (plays) {
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
            QVERIFY2(player.status().startsWith(QStringLiteral("無法播放：")), qPrintable(player.status()));
            QVERIFY(player.status() != refusal);
        }
        QCOMPARE(watch.created(), opened ? 1 : 0);

        // The next track plays, and after it stopped, the address is refused again with a notification.
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        player.stop();
        const qsizetype changes = log.codes.size();
        player.setURL(url);
        if (!opened) {
            QCOMPARE(log.codes.size(), changes + 1);
            QCOMPARE(player.status(), refusal);
        }
        QVERIFY(log.consistent);
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), opened && plays ? 1 : 0, 5000);
    }

    // Whatever brings another source into a track's pipeline (a redirect, a playlist entry), the
    // source never starts: a pipe given to it is never opened, and the track fails.
    void noSourceButHttpJoinsATrack()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        PipelineWatch watch(player, [&](GstElement *pipeline) {
            GstElement *source = gst_element_factory_make("filesrc", nullptr);
            g_object_set(source, "location", fifo.constData(), nullptr);
            gst_bin_add(GST_BIN(pipeline), source);
        });
        StateLog log(player);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
        QTest::qWait(300);
        // A writer opens without waiting only where a reader is: nothing must be reading.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        const int error = errno;
        if (writer >= 0)
            ::close(writer);
        QCOMPARE(writer, -1);
        QCOMPARE(error, ENXIO);
        QCOMPARE(player.status(), QStringLiteral("無法播放：不支援的位址"));
        QVERIFY(!log.codes.contains(MediaPlayer::Playing));
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), 0, 5000);
    }

    // An element that fetches the addresses a stream names starts its own sources, past any lock a
    // bin keeps, so it must never be plugged in: a playlist naming a pipe fails the track as an
    // unsupported address, and nothing opens the pipe. The same element classed a plain demuxer is
    // plugged in and opens it: the class is what refuses it, and the probe sees an opened pipe.
    void noElementFetchesTheAddressesAStreamNames_data()
    {
        QTest::addColumn<QByteArray>("klass");
        QTest::addColumn<bool>("refused");
        QTest::newRow("adaptive demuxer (HLS, DASH, Smooth Streaming)") << QByteArray("Codec/Demuxer/Adaptive") << true;
        QTest::newRow("network demuxer (SDP)") << QByteArray("Codec/Demuxer/Network/RTP") << true;
        QTest::newRow("plain demuxer") << QByteArray("Codec/Demuxer") << false;
    }

    void noElementFetchesTheAddressesAStreamNames()
    {
        QFETCH(QByteArray, klass);
        QFETCH(bool, refused);
        TrackServer tracks;
        const QByteArray fifo = QFile::encodeName(tracks.dir.filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // A writer opens without waiting only where a reader is.
        const auto pipeOpened = [&] {
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            const int error = errno;
            if (writer >= 0)
                ::close(writer);
            return writer >= 0 || error != ENXIO;
        };
        const PlaylistFetcher fetcher(klass.constData());
        GstMediaPlayer player(testOptions());
        PipelineWatch watch(player);
        StateLog log(player);
        QElapsedTimer clock;
        clock.start();
        player.setURL(tracks.url("/list.m3u8"));
        if (refused) {
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 3000);
            qInfo("failed after %lld ms", static_cast<long long>(clock.elapsed()));
            QTest::qWait(300);
            QVERIFY2(!pipeOpened(), "the pipe the playlist names was opened");
            QCOMPARE(PlaylistFetcher::fed.load(), 0);
            QCOMPARE(player.status(), QStringLiteral("無法播放：不支援的位址"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(pipeOpened(), 3000);
            QCOMPARE(PlaylistFetcher::fed.load(), 1);
            // The source it started still fails the track at once, though it was not kept closed.
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 3000);
            QCOMPARE(player.status(), QStringLiteral("無法播放：不支援的位址"));
        }
        QVERIFY(!log.codes.contains(MediaPlayer::Playing));
        QVERIFY(log.consistent);
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), 0, 5000);
    }

    // With USE_PLAYBIN3 set, "playbin" is playbin3, whose urisourcebin plugs an adaptive demuxer
    // without asking anyone: the same refusals must hold there. GStreamer reads the variable when it
    // loads its playback plugin, so the cases run again in a process of their own.
    void noElementFetchesTheAddressesAStreamNamesUnderPlaybin3_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("adaptive demuxer") << "adaptive demuxer (HLS, DASH, Smooth Streaming)";
        QTest::newRow("network demuxer") << "network demuxer (SDP)";
    }

    void noElementFetchesTheAddressesAStreamNamesUnderPlaybin3()
    {
        QFETCH(QString, row);
        if (qEnvironmentVariableIsSet("USE_PLAYBIN3"))
            QSKIP("already under playbin3");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("USE_PLAYBIN3"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("noElementFetchesTheAddressesAStreamNames:") + row});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestGstMediaPlayer::noElementFetchesTheAddressesAStreamNames("),
                 output.constData());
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
        QTest::newRow("redirected to a local file") << "/to-file.wav" << QString() << 5000;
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

    // Looped, replaced, stopped, failed and unloaded tracks all let their pipelines go; a player
    // left in list play for an evening must not gather them.
    void noPipelineOutlivesItsTrack()
    {
        TrackServer tracks;
        GstMediaPlayer player(testOptions());
        PipelineWatch watch(player);
        QSignalSpy starts(&player, &GstMediaPlayer::audioStarted);
        const auto atMostTheCurrentOne = [&] {
            QTRY_VERIFY2_WITH_TIMEOUT(watch.alive() <= 1, qPrintable(QString::number(watch.alive())), 5000);
        };

        player.setMode(QStringLiteral("loop"), true);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_VERIFY_WITH_TIMEOUT(starts.size() >= 4, 15000);
        atMostTheCurrentOne();
        player.setMode(QStringLiteral("loop"), false);

        for (int i = 0; i < 6; ++i) {
            const qsizetype before = starts.size();
            player.setURL(tracks.url("/tone.wav"));
            QTRY_VERIFY_WITH_TIMEOUT(starts.size() > before, 5000);
            atMostTheCurrentOne();
        }
        player.setURL(tracks.url("/silent.wav")); // replaced while still opening
        QTest::qWait(100);
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        player.pause();
        player.stop();
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000); // ends
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), 0, 5000);
        for (const char *failing : {"/missing.wav", "/page.wav"}) {
            player.setURL(tracks.url(failing));
            QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Stopped), 5000);
            QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), 0, 5000);
        }
        player.setURL(tracks.url("/tone.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        player.setURL(QString());
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive(), 0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(watch.elementsAlive(), 0, 5000); // nothing of them is left behind either
        QVERIFY2(watch.created() >= 15, qPrintable(QString::number(watch.created())));
    }

    // A dip in the buffer and its recovery, or a pause and a play, handled in one go leave the
    // pipeline playing: the track plays on and is not failed once the stall time is over.
    void aPauseUndoneAtOnceKeepsTheTrackPlaying()
    {
        TrackServer tracks;
        GstMediaPlayer player({QStringLiteral("fakesink sync=true"), 1s, 500ms});
        PipelineWatch watch(player);
        player.setURL(tracks.url("/long.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        StateLog log(player);
        for (int i = 0; i < 5; ++i) {
            watch.post(gst_message_new_buffering, 50);
            watch.post(gst_message_new_buffering, 100);
            QTest::qWait(50);
        }
        for (int i = 0; i < 5; ++i) {
            player.pause();
            player.play();
            QTest::qWait(50);
        }
        QTest::qWait(1000); // twice the stall time
        QCOMPARE(player.playState(), int(MediaPlayer::Playing));
        QCOMPARE(player.status(), QStringLiteral("播放中"));
        QVERIFY(!log.codes.contains(MediaPlayer::Stopped));
        QVERIFY(log.consistent);
        QCOMPARE(watch.created(), 1);
    }

    // The volume reaches the samples: set before the track loads, changed while it plays, and 0
    // silences it while the track goes on playing.
    void theVolumeReachesTheAudio()
    {
        TrackServer tracks;
        SampleTap tap;
        GstMediaPlayer player({SampleTap::sinkDescription(), 1s, 3s});
        PipelineWatch watch(player, [&](GstElement *pipeline) { tap.attach(pipeline); });
        player.setVolume(20);
        player.setURL(tracks.url("/long.wav"));
        QTRY_COMPARE_WITH_TIMEOUT(player.playState(), int(MediaPlayer::Playing), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(tap.buffers >= 5, 5000);
        const int quiet = tap.loudest; // from the very first buffer on
        QVERIFY2(quiet > 0 && quiet < wavTonePeak / 4, qPrintable(QString::number(quiet)));

        player.setVolume(100);
        QTRY_VERIFY_WITH_TIMEOUT(tap.latest >= wavTonePeak * 95 / 100, 2000);
        tap.reset();
        const int fullFrom = tap.buffers;
        QTRY_VERIFY_WITH_TIMEOUT(tap.buffers >= fullFrom + 5, 5000);
        QVERIFY2(tap.loudest <= wavTonePeak + 2, qPrintable(QString::number(tap.loudest)));

        player.setVolume(50);
        QTRY_VERIFY_WITH_TIMEOUT(tap.latest > quiet && tap.latest < wavTonePeak * 9 / 10, 2000);

        StateLog log(player);
        player.setVolume(0);
        QTRY_COMPARE_WITH_TIMEOUT(tap.latest.load(), 0, 2000);
        tap.reset();
        const int silentFrom = tap.buffers;
        QTest::qWait(1000);
        QVERIFY(tap.buffers >= silentFrom + 5); // the track goes on, silent
        QCOMPARE(tap.loudest.load(), 0);
        QCOMPARE(player.playState(), int(MediaPlayer::Playing));
        QCOMPARE(player.status(), QStringLiteral("播放中"));
        QVERIFY(log.codes.isEmpty());
        QCOMPARE(watch.created(), 1);
    }
};

TUNEBROOK_TEST_MAIN(TestGstMediaPlayer)
#include "test_gstmediaplayer.moc"

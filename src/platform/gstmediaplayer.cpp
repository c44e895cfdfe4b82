#include "platform/gstmediaplayer.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>
#include <QUrl>

#include <gst/audio/streamvolume.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// playbin's GstPlayFlags (the enum is not in a public header).
constexpr int playFlagAudio = 1 << 1;
constexpr int playFlagSoftVolume = 1 << 4;

// decodebin's GstAutoplugSelectResult (the enum is not in a public header either).
constexpr int autoplugTry = 0;
constexpr int autoplugSkip = 2;

// A track that ends sooner than this after it started is not looped: it would only spin.
constexpr qint64 shortestLoopMs = 500;

// The pipelines still being torn down, so that the player's end can wait for them, but not for ever.
struct Teardowns {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;

    void begin()
    {
        std::lock_guard lock(mutex);
        ++running;
    }
    void end()
    {
        {
            std::lock_guard lock(mutex);
            --running;
        }
        done.notify_all();
    }
    bool waitAll(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return done.wait_for(lock, limit, [this] { return running == 0; });
    }
};

bool hasFlag(GstObject *object, GstElementFlags flag)
{
    return object && GST_IS_ELEMENT(object) && GST_OBJECT_FLAG_IS_SET(object, flag);
}

// The only source a track may use: the catalogue is remote input, and any other source GStreamer
// knows would open local files, devices or sockets.
constexpr const char *trackSource = "souphttpsrc";

// The address playbin is given, or empty for one that is not an http(s) address with a host.
QByteArray trackAddress(const QString &url)
{
    const qsizetype colon = url.indexOf(u':');
    if (colon < 0)
        return {};
    const QString scheme = url.left(colon).toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || !url.mid(colon).startsWith(u"://"))
        return {};
    const QUrl parsed(url);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    // The rest goes as it was written; only the scheme is put in the case every source expects.
    return (scheme + url.mid(colon)).toUtf8();
}

// Elements that fetch further addresses named in the stream: the adaptive streaming demuxers (HLS,
// DASH, Smooth Streaming) with their playlists and manifests, the SDP demuxer with its RTP sessions.
// They make and start their own sources on their own threads, so nothing the pipeline does to those
// sources can stop them in time; such an element must never be plugged in. They class themselves
// Adaptive or Network; the RTP depayloaders, also classed Network, fetch nothing, but no web track
// needs them.
bool fetchesAddresses(GstElementFactory *factory)
{
    const QList<QByteArray> klass =
        QByteArray(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS)).split('/');
    return klass.contains("Adaptive") || klass.contains("Network");
}

// What the listener reads when a track cannot be played, from the error and the element that raised
// it; fetcherRefused: an element that fetches addresses was refused for the stream.
QString failureText(GstObject *origin, const GError *error, bool fetcherRefused)
{
    if ((error->domain == GST_STREAM_ERROR
         && (error->code == GST_STREAM_ERROR_TYPE_NOT_FOUND || error->code == GST_STREAM_ERROR_WRONG_TYPE
             || error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND || error->code == GST_STREAM_ERROR_DECODE
             || error->code == GST_STREAM_ERROR_DEMUX || error->code == GST_STREAM_ERROR_FORMAT))
        || (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN))
        // Refused a fetcher and found nothing else: the stream is a playlist or manifest of addresses.
        return fetcherRefused ? QStringLiteral("不支援的位址") : QStringLiteral("不是可播放的音訊");
    if (hasFlag(origin, GST_ELEMENT_FLAG_SINK))
        return QStringLiteral("音效裝置無法使用");
    if (error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NOT_FOUND)
        return QStringLiteral("找不到曲目");
    if (error->domain == GST_RESOURCE_ERROR && error->code == GST_RESOURCE_ERROR_NOT_AUTHORIZED)
        return QStringLiteral("沒有權限");
    // Whatever else the source itself reports (refused, reset, no answer) is the connection's fault;
    // bins that merely hold a source carry its flag too, so they do not count.
    if (error->domain == GST_RESOURCE_ERROR || (hasFlag(origin, GST_ELEMENT_FLAG_SOURCE) && !GST_IS_BIN(origin)))
        return QStringLiteral("無法連線");
    return QStringLiteral("播放失敗");
}

// Drives one pipeline from a thread of its own: only the latest wanted state and volume are applied,
// and the NULL transition at the end runs there too, so a pipeline that hangs strands only itself.
class PipelineDriver {
public:
    using Report = std::function<void(GstStateChangeReturn)>;

    // Takes a reference to each of pipeline and volume (what the volume is set on).
    PipelineDriver(GstElement *pipeline, GstElement *volume, std::shared_ptr<Teardowns> teardowns, Report report)
        : m_shared(std::make_shared<Shared>())
    {
        m_shared->pipeline = pipeline;
        m_shared->volumeControl = volume;
        m_shared->report = std::move(report);
        teardowns->begin();
        std::thread([s = m_shared, teardowns] {
            run(*s);
            teardowns->end();
        }).detach();
    }
    PipelineDriver(const PipelineDriver &) = delete;
    PipelineDriver &operator=(const PipelineDriver &) = delete;
    ~PipelineDriver() { retire(); }

    void want(GstState state) { change([&](Shared &s) { s.wanted = state; }); }
    void setVolume(double cubic) { change([&](Shared &s) { s.volume = cubic; }); }
    // A lost clock is found again by pausing and playing; the two must not coalesce into nothing.
    void recoverClock() { change([](Shared &s) { s.recoverClock = true; }); }
    void retire() { change([](Shared &s) { s.retiring = true; }); }
    // True while a state change is under way on the pipeline's thread.
    bool busy() const { return m_shared->busy; }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        GstElement *pipeline = nullptr;
        GstElement *volumeControl = nullptr;
        Report report;
        GstState wanted = GST_STATE_NULL;
        GstState applied = GST_STATE_NULL;
        double volume = -1;
        double appliedVolume = -1;
        bool recoverClock = false;
        bool retiring = false;
        std::atomic<bool> busy{false};
    };

    template<typename F>
    void change(F f)
    {
        {
            std::lock_guard lock(m_shared->mutex);
            f(*m_shared);
        }
        m_shared->wake.notify_one();
    }

    static void run(Shared &s)
    {
        std::unique_lock lock(s.mutex);
        for (;;) {
            s.wake.wait(lock, [&] {
                return s.retiring || s.wanted != s.applied || s.volume != s.appliedVolume || s.recoverClock;
            });
            if (s.retiring)
                break;
            if (s.volume != s.appliedVolume) {
                const double volume = s.appliedVolume = s.volume;
                lock.unlock();
                // On playbin, playsink takes a lock here that its streaming thread holds while a device opens.
                gst_stream_volume_set_volume(GST_STREAM_VOLUME(s.volumeControl), GST_STREAM_VOLUME_FORMAT_CUBIC,
                                             volume);
                lock.lock();
                continue;
            }
            const bool recover = std::exchange(s.recoverClock, false);
            const GstState target = s.applied = s.wanted;
            lock.unlock();
            s.busy = true;
            if (recover && target == GST_STATE_PLAYING)
                gst_element_set_state(s.pipeline, GST_STATE_PAUSED);
            const GstStateChangeReturn result = gst_element_set_state(s.pipeline, target);
            s.busy = false;
            if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_NO_PREROLL)
                s.report(result);
            lock.lock();
        }
        lock.unlock();
        gst_element_set_state(s.pipeline, GST_STATE_NULL);
        gst_object_unref(s.volumeControl);
        gst_object_unref(s.pipeline);
        s.report = nullptr;
    }

    std::shared_ptr<Shared> m_shared;
};

} // namespace

// Hands work from GStreamer's threads to the player on the UI thread, for as long as the player lives.
struct PlayerLink {
    std::mutex mutex;
    GstMediaPlayer *player = nullptr;

    // f runs later on the UI thread with the player's internals, unless the player is gone by then.
    template<typename F>
    void toPlayer(F f);
};

struct GstMediaPlayer::Private {
    GstMediaPlayer *q;
    Options options;
    bool gstReady = false;
    std::shared_ptr<PlayerLink> link = std::make_shared<PlayerLink>();
    std::shared_ptr<Teardowns> teardowns = std::make_shared<Teardowns>();

    // The loaded track; url stays set after the track stopped, ended or failed.
    QString url;
    bool everLoaded = false;
    bool loop = false;
    int volume = 100;

    // The running pipeline of the loaded track, if any, and what is known of it.
    GstElement *pipeline = nullptr;
    std::unique_ptr<PipelineDriver> driver;
    quint64 generation = 0;
    GstState reached = GST_STATE_NULL; // the last state the pipeline settled in
    bool prerolled = false;
    bool live = false;
    int buffering = 100;
    bool wantPlaying = false;
    bool bufferSeen = false;
    bool audioAnnounced = false;
    QElapsedTimer playingFor; // valid once the track reached PLAYING

    QString endStatus; // why a loaded track is not running: stopped, or the failure
    int code = Undefined;
    QString statusText;

    QTimer stallTimer;
    std::function<void(GstElement *)> pipelineCreated;

    explicit Private(GstMediaPlayer *owner, Options o) : q(owner), options(std::move(o))
    {
        GError *error = nullptr;
        gstReady = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
        stallTimer.setSingleShot(true);
        stallTimer.setInterval(options.stallTimeout);
        QObject::connect(&stallTimer, &QTimer::timeout, q, [this] {
            // A state change that never returns is the pipeline's own fault, not the network's.
            fail(driver && driver->busy() ? QStringLiteral("播放失敗") : QStringLiteral("連線逾時"));
        });
    }

    // The one place where the pipeline's condition becomes the program's code and text.
    void refresh()
    {
        int newCode;
        QString text;
        if (!pipeline) {
            if (!url.isEmpty()) {
                newCode = Stopped;
                text = endStatus;
            } else if (everLoaded) {
                newCode = Ready;
                text = QStringLiteral("準備就緒");
            } else {
                newCode = Undefined;
            }
        } else if (!wantPlaying) {
            newCode = Paused;
            text = QStringLiteral("已暫停");
        } else if (buffering < 100) {
            newCode = Buffering;
            text = QStringLiteral("緩衝處理中 (%1%)").arg(buffering);
        } else if (reached == GST_STATE_PLAYING) {
            newCode = Playing;
            text = QStringLiteral("播放中");
        } else {
            newCode = Transitioning;
            text = playingFor.isValid() ? QStringLiteral("繼續播放...") : QStringLiteral("正在連線...");
        }

        // A track that fails at once stays at Stopped, but the listener is told its new reason.
        const bool changed = newCode != code || (newCode == Stopped && text != statusText);
        statusText = text;
        // A track that neither plays nor pauses must not stay busy for ever.
        if (newCode == Buffering || newCode == Transitioning) {
            if (!stallTimer.isActive() || code != newCode)
                stallTimer.start();
        } else {
            stallTimer.stop();
        }
        code = newCode;
        if (changed)
            emit q->PlayStateChange(code);
    }

    GstElement *makeAudioSink()
    {
        if (!options.audioSink.isEmpty()) {
            GError *error = nullptr;
            GstElement *sink = gst_parse_bin_from_description(options.audioSink.toUtf8().constData(), TRUE, &error);
            if (sink) {
                g_clear_error(&error); // a warning only
                return sink;
            }
            std::fprintf(stderr, "tunebrook: audio sink \"%s\": %s\n", qPrintable(options.audioSink),
                         error ? error->message : "unknown error");
            g_clear_error(&error);
        }
        return gst_element_factory_make("autoaudiosink", nullptr);
    }

    // The device sink with the player's own volume in front of it. playbin's soft volume leaves
    // its volume element behind with every pipeline it ends (GStreamer 1.22), and on a sink with a
    // volume of its own it sets the sound server's volume instead of the samples'.
    // Null, and the device sink left as it was, if the volume element cannot be made.
    static GstElement *makeOutput(GstElement *device, GstElement **volumeElement)
    {
        *volumeElement = nullptr;
        GstElement *volume = gst_element_factory_make("volume", nullptr);
        GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
        if (!volume || !convert) {
            if (volume)
                gst_object_unref(gst_object_ref_sink(volume));
            if (convert)
                gst_object_unref(gst_object_ref_sink(convert));
            return nullptr;
        }
        GstElement *output = gst_bin_new(nullptr);
        gst_bin_add_many(GST_BIN(output), volume, convert, device, nullptr);
        if (!gst_element_link_many(volume, convert, device, nullptr)) {
            gst_object_unref(gst_object_ref_sink(output));
            return nullptr;
        }
        GstPad *pad = gst_element_get_static_pad(volume, "sink");
        gst_element_add_pad(output, gst_ghost_pad_new("sink", pad));
        gst_object_unref(pad);
        *volumeElement = GST_ELEMENT(gst_object_ref(volume));
        return output;
    }

    // What a callback from one of GStreamer's threads needs to reach the player about its pipeline.
    struct BusData {
        std::shared_ptr<PlayerLink> link;
        quint64 generation;
        GstElement *pipeline; // not a reference: the callbacks go with the pipeline
        // Set once an element that fetches addresses was refused for this pipeline's stream.
        std::shared_ptr<std::atomic<bool>> fetcherRefused;
    };

    static void onSourceSetup(GstElement *, GstElement *source, gpointer data)
    {
        // The HTTP source reads its time-out (in seconds) only before it starts, so it is set here.
        // Other sources have "timeout" properties of other types and units and are left alone.
        GstElementFactory *factory = gst_element_get_factory(source);
        if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "souphttpsrc") != 0)
            return;
        GParamSpec *spec = g_object_class_find_property(G_OBJECT_GET_CLASS(source), "timeout");
        if (spec && spec->value_type == G_TYPE_UINT)
            g_object_set(source, "timeout", *static_cast<guint *>(data), nullptr);
    }

    // Asked for each element an autoplugging bin would plug in for the stream. Handlers run in the
    // order they were connected until one answers anything but "try"; playbin connects its own to
    // its uridecodebin only after adding it, so ours comes first there, and the decodebin inside
    // passes each question on to the uridecodebin first.
    static int onAutoplugSelect(GstElement *, GstPad *, GstCaps *, GstElementFactory *factory, gpointer data)
    {
        if (!fetchesAddresses(factory))
            return autoplugTry;
        (*static_cast<std::shared_ptr<std::atomic<bool>> *>(data))->store(true);
        return autoplugSkip;
    }

    // Every element that joins the pipeline, at any depth, passes here as it is added.
    // An autoplugging bin (playbin's uridecodebin, the decodebin in it) is told to refuse elements
    // that fetch addresses, before it plugs anything in. A URI source other than the HTTP one that
    // still joins fails the track at once and is locked, so no bin starts it; an element that starts
    // its own source is not held back by the lock, which is why those elements are refused, or,
    // plugged in by a bin that does not ask, kept from the stream.
    static void onElementAdded(GstBin *, GstBin *, GstElement *element, gpointer data)
    {
        const auto *b = static_cast<const BusData *>(data);
        if (g_signal_lookup("autoplug-select", G_OBJECT_TYPE(element)) != 0) {
            g_signal_connect_data(element, "autoplug-select", G_CALLBACK(onAutoplugSelect),
                                  new std::shared_ptr<std::atomic<bool>>(b->fetcherRefused),
                                  [](gpointer flag, GClosure *) {
                                      delete static_cast<std::shared_ptr<std::atomic<bool>> *>(flag);
                                  },
                                  GConnectFlags(0));
            return;
        }
        GstElementFactory *factory = gst_element_get_factory(element);
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), trackSource) == 0)
            return;
        const bool uriSource =
            GST_IS_URI_HANDLER(element) && gst_uri_handler_get_uri_type(GST_URI_HANDLER(element)) == GST_URI_SRC;
        if (!uriSource) {
            // A bin that plugs such an element without asking (playbin3's urisourcebin does, for
            // adaptive streams) gets it anyway: it never sees the stream, so it fetches nothing.
            if (!factory || !fetchesAddresses(factory))
                return;
            b->fetcherRefused->store(true);
            GstIterator *pads = gst_element_iterate_sink_pads(element);
            gst_iterator_foreach(
                pads,
                [](const GValue *item, gpointer) {
                    gst_pad_add_probe(GST_PAD(g_value_get_object(item)), GST_PAD_PROBE_TYPE_DATA_DOWNSTREAM,
                                      [](GstPad *, GstPadProbeInfo *, gpointer) { return GST_PAD_PROBE_DROP; },
                                      nullptr, nullptr);
                },
                nullptr);
            gst_iterator_free(pads);
        }
        gst_element_set_locked_state(element, TRUE);
        const quint64 gen = b->generation;
        b->link->toPlayer([gen](Private *d) {
            if (d->current(gen))
                d->fail(QStringLiteral("不支援的位址"));
        });
    }

    // Bus messages are taken where they are posted and handed to the UI thread, already read, so
    // the player works under any event dispatcher and nothing piles up on the bus.
    static GstBusSyncReply onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        const auto *b = static_cast<const BusData *>(data);
        const quint64 gen = b->generation;
        const bool fromPipeline = GST_MESSAGE_SRC(message) == GST_OBJECT(b->pipeline);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED:
            if (fromPipeline) {
                GstState newState, pending;
                gst_message_parse_state_changed(message, nullptr, &newState, &pending);
                b->link->toPlayer([gen, newState, pending](Private *d) { d->stateChanged(gen, newState, pending); });
            }
            break;
        case GST_MESSAGE_BUFFERING: {
            int percent = 100;
            gst_message_parse_buffering(message, &percent);
            b->link->toPlayer([gen, percent](Private *d) { d->bufferingAt(gen, percent); });
            break;
        }
        case GST_MESSAGE_CLOCK_LOST:
            b->link->toPlayer([gen](Private *d) {
                if (d->current(gen) && d->reached == GST_STATE_PLAYING)
                    d->driver->recoverClock();
            });
            break;
        case GST_MESSAGE_EOS:
            b->link->toPlayer([gen](Private *d) { d->ended(gen); });
            break;
        case GST_MESSAGE_ERROR: {
            GError *error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString reason = failureText(GST_MESSAGE_SRC(message), error, b->fetcherRefused->load());
            g_clear_error(&error);
            b->link->toPlayer([gen, reason](Private *d) {
                if (d->current(gen))
                    d->fail(reason);
            });
            break;
        }
        default:
            break;
        }
        // A dropped message is ours to release; it holds its source, and so the whole pipeline.
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    bool current(quint64 gen) const { return pipeline && gen == generation; }

    void load()
    {
        retire();
        ++generation;
        const quint64 gen = generation;
        everLoaded = true;
        endStatus.clear();

        const QByteArray uri = trackAddress(url);
        if (uri.isEmpty()) {
            endStatus = QStringLiteral("無法播放：不支援的位址");
            refresh();
            return;
        }
        GstElement *bin = gstReady ? gst_element_factory_make("playbin", nullptr) : nullptr;
        if (!bin) {
            endStatus = QStringLiteral("無法播放：播放元件不存在");
            refresh();
            return;
        }
        pipeline = GST_ELEMENT(gst_object_ref_sink(bin));
        const auto fetcherRefused = std::make_shared<std::atomic<bool>>(false);
        reached = GST_STATE_NULL;
        prerolled = false;
        live = false;
        buffering = 100;
        wantPlaying = true;
        playingFor.invalidate();
        bufferSeen = false;
        audioAnnounced = false;

        g_object_set(pipeline, "uri", uri.constData(), "flags", playFlagAudio, nullptr);
        GstElement *volumeControl = nullptr;
        if (GstElement *sink = makeAudioSink()) {
            if (GstPad *pad = gst_element_get_static_pad(sink, "sink")) {
                gst_pad_add_probe(
                    pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                    [](GstPad *, GstPadProbeInfo *, gpointer data) -> GstPadProbeReturn {
                        const auto *b = static_cast<const BusData *>(data);
                        const quint64 g = b->generation;
                        b->link->toPlayer([g](Private *d) { d->audioArrived(g); });
                        return GST_PAD_PROBE_REMOVE;
                    },
                    new BusData{link, gen, pipeline, fetcherRefused}, [](gpointer data) { delete static_cast<BusData *>(data); });
                gst_object_unref(pad);
            }
            gst_object_ref_sink(sink);
            GstElement *output = makeOutput(sink, &volumeControl);
            g_object_set(pipeline, "audio-sink", output ? output : sink, nullptr);
            gst_object_unref(sink);
        }
        if (!volumeControl) {
            g_object_set(pipeline, "flags", playFlagAudio | playFlagSoftVolume, nullptr);
            volumeControl = GST_ELEMENT(gst_object_ref(pipeline));
        }
        // Not running yet, so playsink's lock is free.
        gst_stream_volume_set_volume(GST_STREAM_VOLUME(volumeControl), GST_STREAM_VOLUME_FORMAT_CUBIC, volume / 100.0);
        auto *timeout = new guint(static_cast<guint>(std::max<qint64>(1, (options.networkTimeout.count() + 999) / 1000)));
        g_signal_connect_data(pipeline, "source-setup", G_CALLBACK(onSourceSetup), timeout,
                              [](gpointer data, GClosure *) { delete static_cast<guint *>(data); }, GConnectFlags(0));
        g_signal_connect_data(pipeline, "deep-element-added", G_CALLBACK(onElementAdded),
                              new BusData{link, gen, pipeline, fetcherRefused},
                              [](gpointer data, GClosure *) { delete static_cast<BusData *>(data); }, GConnectFlags(0));

        GstBus *bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, onBusMessage, new BusData{link, gen, pipeline, fetcherRefused},
                                 [](gpointer data) { delete static_cast<BusData *>(data); });
        gst_object_unref(bus);

        if (pipelineCreated)
            pipelineCreated(pipeline);
        driver = std::make_unique<PipelineDriver>(
            GST_ELEMENT(gst_object_ref(pipeline)), volumeControl, teardowns,
            [l = link, gen](GstStateChangeReturn result) {
                l->toPlayer([gen, result](Private *d) { d->stateChangeReturned(gen, result); });
            });
        // Preroll first, and play once the stream is prerolled and buffered.
        driver->want(GST_STATE_PAUSED);
        refresh();
    }

    // Stops listening to the running pipeline and lets its own thread tear it down.
    void retire()
    {
        if (!pipeline)
            return;
        ++generation;
        GstBus *bus = gst_element_get_bus(pipeline);
        gst_bus_set_flushing(bus, TRUE);
        gst_object_unref(bus);
        driver.reset(); // retires it; the thread holds its own reference
        gst_object_unref(pipeline);
        pipeline = nullptr;
        stallTimer.stop();
    }

    void playIfReady()
    {
        if (wantPlaying && (live || (prerolled && buffering >= 100)))
            driver->want(GST_STATE_PLAYING);
    }

    void fail(const QString &reason)
    {
        if (!pipeline)
            return;
        retire();
        endStatus = QStringLiteral("無法播放：") + reason;
        refresh();
    }

    void stateChanged(quint64 gen, GstState newState, GstState pending)
    {
        if (!current(gen) || pending != GST_STATE_VOID_PENDING)
            return;
        reached = newState;
        if (newState == GST_STATE_PAUSED) {
            prerolled = true;
            playIfReady();
        } else if (newState == GST_STATE_PLAYING && !playingFor.isValid()) {
            playingFor.start();
        }
        announceAudio();
        refresh();
    }

    void bufferingAt(quint64 gen, int percent)
    {
        if (!current(gen) || live)
            return;
        const bool wasFull = buffering >= 100;
        buffering = percent;
        if (percent < 100) {
            // Hold the clock while the queue fills, so the track does not stutter.
            // What the pipeline reached is left to its own report: the wish may be taken back
            // before the pipeline's thread sees it, and then the pipeline never leaves PLAYING.
            if (wasFull && reached == GST_STATE_PLAYING && wantPlaying)
                driver->want(GST_STATE_PAUSED);
            stallTimer.start(); // progress
        } else if (!wasFull) {
            playIfReady();
        }
        refresh();
    }

    void stateChangeReturned(quint64 gen, GstStateChangeReturn result)
    {
        if (!current(gen))
            return;
        if (result == GST_STATE_CHANGE_NO_PREROLL) {
            // A live stream neither prerolls nor buffers: it plays as it comes.
            live = true;
            prerolled = true;
            buffering = 100;
            playIfReady();
            refresh();
        } else {
            // The element that refused posts its reason first, and that has been handled already.
            fail(QStringLiteral("播放失敗"));
        }
    }

    void ended(quint64 gen)
    {
        if (!current(gen))
            return;
        if (loop && playingFor.isValid() && playingFor.elapsed() >= shortestLoopMs) {
            load();
            return;
        }
        retire();
        endStatus = QStringLiteral("已停止");
        refresh();
    }

    void audioArrived(quint64 gen)
    {
        if (!current(gen))
            return;
        bufferSeen = true;
        announceAudio();
    }

    // The first buffer reaches the sink while prerolling; it is heard once the pipeline plays.
    void announceAudio()
    {
        if (bufferSeen && reached == GST_STATE_PLAYING && !audioAnnounced) {
            audioAnnounced = true;
            emit q->audioStarted();
        }
    }
};

template<typename F>
void PlayerLink::toPlayer(F f)
{
    std::lock_guard lock(mutex);
    if (player) {
        GstMediaPlayer *p = player;
        QMetaObject::invokeMethod(p, [p, f] { f(p->d.get()); }, Qt::QueuedConnection);
    }
}

GstMediaPlayer::GstMediaPlayer() : GstMediaPlayer(Options{}) {}

GstMediaPlayer::GstMediaPlayer(Options options, QObject *parent) : MediaPlayer(parent)
{
    d = std::make_unique<Private>(this, std::move(options));
    d->link->player = this;
}

GstMediaPlayer::~GstMediaPlayer()
{
    {
        std::lock_guard lock(d->link->mutex);
        d->link->player = nullptr;
    }
    d->retire();
    // A NULL transition stuck on a dead connection must not hold the program open at exit.
    using namespace std::chrono_literals;
    d->teardowns->waitAll(3s);
}

void GstMediaPlayer::setURL(const QString &url)
{
    if (url.isEmpty()) {
        if (d->url.isEmpty())
            return;
        d->retire();
        d->url.clear();
        d->endStatus.clear();
        d->refresh();
        return;
    }
    d->url = url;
    d->load();
}

QString GstMediaPlayer::URL() const
{
    return d->url;
}

int GstMediaPlayer::playState() const
{
    return d->code;
}

QString GstMediaPlayer::status() const
{
    return d->statusText;
}

void GstMediaPlayer::setEnableContextMenu(bool)
{
    // The player is never shown, so it has no menu to offer.
}

void GstMediaPlayer::play()
{
    if (d->url.isEmpty())
        return;
    if (!d->pipeline) {
        // Stopped, ended or failed: start the track again from its beginning.
        d->load();
        return;
    }
    if (d->wantPlaying)
        return;
    d->wantPlaying = true;
    d->playIfReady();
    d->refresh();
}

void GstMediaPlayer::pause()
{
    if (d->code != Playing)
        return;
    d->wantPlaying = false;
    d->driver->want(GST_STATE_PAUSED);
    d->refresh();
}

void GstMediaPlayer::stop()
{
    if (d->url.isEmpty() || (!d->pipeline && d->code == Stopped))
        return;
    d->retire();
    d->endStatus = QStringLiteral("已停止");
    d->refresh();
}

void GstMediaPlayer::setVolume(int volume)
{
    d->volume = std::clamp(volume, 0, 100);
    if (d->driver)
        d->driver->setVolume(d->volume / 100.0);
}

void GstMediaPlayer::setMode(const QString &mode, bool on)
{
    if (mode == QLatin1String("loop"))
        d->loop = on;
}

void GstMediaPlayer::watchPipelines(std::function<void(GstElement *pipeline)> created)
{
    d->pipelineCreated = std::move(created);
}

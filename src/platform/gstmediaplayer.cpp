#include "platform/gstmediaplayer.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <gst/audio/streamvolume.h>
#include <gst/gst.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// playbin's GstPlayFlags (the enum is not in a public header).
constexpr int playFlagAudio = 1 << 1;
constexpr int playFlagSoftVolume = 1 << 4;

// One thread that runs jobs in the order they were posted. Its state is shared with the thread, so
// a thread that is stuck inside GStreamer at exit can be left behind without touching freed memory.
class SerialThread {
public:
    SerialThread() : m_shared(std::make_shared<Shared>())
    {
        m_thread = std::thread([s = m_shared] {
            std::unique_lock lock(s->mutex);
            for (;;) {
                s->wake.wait(lock, [&] { return s->stopping || !s->jobs.empty(); });
                if (s->jobs.empty())
                    break;
                auto job = std::move(s->jobs.front());
                s->jobs.pop_front();
                lock.unlock();
                job();
                lock.lock();
            }
            s->finished = true;
            s->done.notify_all();
        });
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->jobs.push_back(std::move(job));
        }
        m_shared->wake.notify_one();
    }

    // Runs what is queued, then ends. Returns false (and leaves the thread behind) when that takes
    // longer than the limit.
    bool finish(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->wake.notify_one();
        const bool finished = m_shared->done.wait_for(lock, limit, [&] { return m_shared->finished; });
        lock.unlock();
        if (finished)
            m_thread.join();
        else
            m_thread.detach();
        return finished;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable done;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
        bool finished = false;
    };
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

// What the listener reads when a track cannot be played.
QString failureText(const GError *error)
{
    if (error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
        case GST_RESOURCE_ERROR_NOT_FOUND:
            return QStringLiteral("找不到曲目");
        case GST_RESOURCE_ERROR_NOT_AUTHORIZED:
            return QStringLiteral("沒有權限");
        case GST_RESOURCE_ERROR_OPEN_READ:
        case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
        case GST_RESOURCE_ERROR_READ:
            return QStringLiteral("無法連線");
        case GST_RESOURCE_ERROR_OPEN_WRITE:
        case GST_RESOURCE_ERROR_WRITE:
        case GST_RESOURCE_ERROR_BUSY:
            return QStringLiteral("音效裝置無法使用");
        default:
            break;
        }
    } else if (error->domain == GST_STREAM_ERROR) {
        switch (error->code) {
        case GST_STREAM_ERROR_TYPE_NOT_FOUND:
        case GST_STREAM_ERROR_WRONG_TYPE:
        case GST_STREAM_ERROR_CODEC_NOT_FOUND:
        case GST_STREAM_ERROR_DECODE:
        case GST_STREAM_ERROR_DEMUX:
        case GST_STREAM_ERROR_FORMAT:
            return QStringLiteral("不是可播放的音訊");
        default:
            break;
        }
    } else if (error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN) {
        return QStringLiteral("不是可播放的音訊");
    }
    return QStringLiteral("播放失敗");
}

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
    std::shared_ptr<PlayerLink> link = std::make_shared<PlayerLink>();
    SerialThread stateThread; // every state change of a live pipeline, in order
    // NULL transitions, which can hang on a dead connection; shared with jobs that may outlive the player.
    std::shared_ptr<SerialThread> reaper = std::make_shared<SerialThread>();

    // The loaded track; url stays set after the track stopped, ended or failed.
    QString url;
    bool everLoaded = false;
    bool loop = false;
    int volume = 100;

    // The pipeline of the loaded track, when one is running.
    GstElement *pipeline = nullptr;
    guint busWatch = 0;
    quint64 generation = 0;
    GstState reached = GST_STATE_NULL;
    int buffering = 100;
    bool wantPlaying = false;
    bool started = false; // reached PLAYING at least once

    QString endStatus; // why a loaded track is not running: stopped, or the failure
    int code = Undefined;
    QString statusText;

    QTimer stallTimer;

    explicit Private(GstMediaPlayer *owner, Options o) : q(owner), options(std::move(o))
    {
        stallTimer.setSingleShot(true);
        stallTimer.setInterval(options.stallTimeout);
        QObject::connect(&stallTimer, &QTimer::timeout, q, [this] { fail(QStringLiteral("連線逾時")); });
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
            text = started ? QStringLiteral("繼續播放...") : QStringLiteral("正在連線...");
        }

        statusText = text;
        // A track that neither plays nor pauses must not stay busy for ever.
        if (newCode == Buffering || newCode == Transitioning) {
            if (!stallTimer.isActive() || code != newCode)
                stallTimer.start();
        } else {
            stallTimer.stop();
        }
        if (newCode != code) {
            code = newCode;
            emit q->PlayStateChange(code);
        }
    }

    GstElement *makeAudioSink()
    {
        if (!options.audioSink.isEmpty()) {
            GError *error = nullptr;
            GstElement *sink = gst_parse_bin_from_description(options.audioSink.toUtf8().constData(), TRUE, &error);
            if (sink)
                return sink;
            std::fprintf(stderr, "tunebrook: audio sink \"%s\": %s\n", qPrintable(options.audioSink),
                         error ? error->message : "unknown error");
            g_clear_error(&error);
        }
        return gst_element_factory_make("autoaudiosink", nullptr);
    }

    static void onSourceSetup(GstElement *, GstElement *source, gpointer data)
    {
        // The HTTP source reads its time-out only before it starts, so it is set here.
        auto *timeout = static_cast<guint *>(data);
        if (g_object_class_find_property(G_OBJECT_GET_CLASS(source), "timeout"))
            g_object_set(source, "timeout", *timeout, nullptr);
    }

    struct WatchData {
        Private *d;
        quint64 generation;
    };

    static gboolean onBusMessage(GstBus *, GstMessage *message, gpointer data)
    {
        auto *w = static_cast<WatchData *>(data);
        if (w->generation == w->d->generation)
            w->d->handle(message);
        return G_SOURCE_CONTINUE;
    }

    void load()
    {
        retire();
        ++generation;
        const quint64 gen = generation;

        GstElement *bin = gst_element_factory_make("playbin", nullptr);
        if (!bin) {
            endStatus = QStringLiteral("無法播放：播放元件不存在");
            refresh();
            return;
        }
        pipeline = GST_ELEMENT(gst_object_ref_sink(bin));
        reached = GST_STATE_NULL;
        buffering = 100;
        wantPlaying = true;
        started = false;

        const QByteArray uri = url.toUtf8();
        g_object_set(pipeline, "uri", uri.constData(), "flags", playFlagAudio | playFlagSoftVolume, nullptr);
        if (GstElement *sink = makeAudioSink()) {
            if (GstPad *pad = gst_element_get_static_pad(sink, "sink")) {
                auto *probeLink = new std::pair<std::shared_ptr<PlayerLink>, quint64>(link, gen);
                gst_pad_add_probe(
                    pad, GST_PAD_PROBE_TYPE_BUFFER,
                    [](GstPad *, GstPadProbeInfo *, gpointer data) -> GstPadProbeReturn {
                        auto *p = static_cast<std::pair<std::shared_ptr<PlayerLink>, quint64> *>(data);
                        const quint64 g = p->second;
                        p->first->toPlayer([g](Private *d) { d->audioArrived(g); });
                        return GST_PAD_PROBE_REMOVE;
                    },
                    probeLink, [](gpointer data) { delete static_cast<std::pair<std::shared_ptr<PlayerLink>, quint64> *>(data); });
                gst_object_unref(pad);
            }
            g_object_set(pipeline, "audio-sink", sink, nullptr);
        }
        applyVolume();
        static_assert(sizeof(guint) >= sizeof(int));
        auto *timeout = new guint(static_cast<guint>(std::max<qint64>(1, (options.networkTimeout.count() + 999) / 1000)));
        g_signal_connect_data(pipeline, "source-setup", G_CALLBACK(onSourceSetup), timeout,
                              [](gpointer data, GClosure *) { delete static_cast<guint *>(data); }, GConnectFlags(0));

        GstBus *bus = gst_element_get_bus(pipeline);
        busWatch = gst_bus_add_watch_full(bus, G_PRIORITY_DEFAULT, onBusMessage, new WatchData{this, gen},
                                          [](gpointer data) { delete static_cast<WatchData *>(data); });
        gst_object_unref(bus);

        everLoaded = true;
        endStatus.clear();
        setPipelineState(GST_STATE_PLAYING);
        refresh();
    }

    // Stops watching the running pipeline and has it torn down behind any state change still queued.
    void retire()
    {
        if (!pipeline)
            return;
        if (busWatch)
            g_source_remove(busWatch);
        busWatch = 0;
        ++generation;
        GstElement *old = pipeline;
        pipeline = nullptr;
        stallTimer.stop();
        stateThread.post([r = reaper, old] {
            r->post([old] {
                gst_element_set_state(old, GST_STATE_NULL);
                gst_object_unref(old);
            });
        });
    }

    void setPipelineState(GstState state)
    {
        GstElement *p = GST_ELEMENT(gst_object_ref(pipeline));
        const quint64 gen = generation;
        auto l = link;
        stateThread.post([l, p, state, gen] {
            const GstStateChangeReturn result = gst_element_set_state(p, state);
            gst_object_unref(p);
            if (result == GST_STATE_CHANGE_FAILURE)
                l->toPlayer([gen](Private *d) { d->stateChangeFailed(gen); });
        });
    }

    void applyVolume()
    {
        if (pipeline)
            gst_stream_volume_set_volume(GST_STREAM_VOLUME(pipeline), GST_STREAM_VOLUME_FORMAT_CUBIC, volume / 100.0);
    }

    void fail(const QString &reason)
    {
        if (!pipeline)
            return;
        retire();
        endStatus = QStringLiteral("無法播放：") + reason;
        refresh();
    }

    void failWith(GstMessage *message)
    {
        GError *error = nullptr;
        gchar *debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        std::fprintf(stderr, "tunebrook: %s: %s\n", qPrintable(url), error->message);
        const QString reason = failureText(error);
        g_clear_error(&error);
        g_free(debug);
        fail(reason);
    }

    void stateChangeFailed(quint64 gen)
    {
        if (gen != generation || !pipeline)
            return;
        // The element that refused usually posted the reason just before; prefer it to a bare failure.
        GstBus *bus = gst_element_get_bus(pipeline);
        GstMessage *message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        gst_object_unref(bus);
        if (message) {
            failWith(message);
            gst_message_unref(message);
        } else {
            fail(QStringLiteral("播放失敗"));
        }
    }

    void audioArrived(quint64 gen)
    {
        if (gen == generation)
            emit q->audioStarted();
    }

    void handle(GstMessage *message)
    {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_STATE_CHANGED:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline)) {
                GstState newState;
                gst_message_parse_state_changed(message, nullptr, &newState, nullptr);
                reached = newState;
                if (newState == GST_STATE_PLAYING)
                    started = true;
                refresh();
            }
            break;
        case GST_MESSAGE_BUFFERING: {
            int percent = 100;
            gst_message_parse_buffering(message, &percent);
            const bool wasFull = buffering >= 100;
            buffering = percent;
            // Hold the clock while the queue fills, so the track does not stutter at the start.
            if (wantPlaying && percent < 100 && wasFull)
                setPipelineState(GST_STATE_PAUSED);
            else if (wantPlaying && percent >= 100 && !wasFull)
                setPipelineState(GST_STATE_PLAYING);
            if (percent < 100)
                stallTimer.start(); // progress
            refresh();
            break;
        }
        case GST_MESSAGE_EOS:
            if (loop) {
                load();
            } else {
                retire();
                endStatus = QStringLiteral("已停止");
                refresh();
            }
            break;
        case GST_MESSAGE_ERROR:
            failWith(message);
            break;
        default:
            break;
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
    gst_init(nullptr, nullptr);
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
    const bool settled = d->stateThread.finish(3s);
    d->reaper->finish(settled ? 3000ms : 0ms);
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
    if (d->buffering >= 100)
        d->setPipelineState(GST_STATE_PLAYING);
    d->refresh();
}

void GstMediaPlayer::pause()
{
    if (d->code != Playing)
        return;
    d->wantPlaying = false;
    d->setPipelineState(GST_STATE_PAUSED);
    d->refresh();
}

void GstMediaPlayer::stop()
{
    if (!d->pipeline && d->code == Stopped)
        return;
    if (d->url.isEmpty())
        return;
    d->retire();
    d->endStatus = QStringLiteral("已停止");
    d->refresh();
}

void GstMediaPlayer::setVolume(int volume)
{
    d->volume = std::clamp(volume, 0, 100);
    d->applyVolume();
}

void GstMediaPlayer::setMode(const QString &mode, bool on)
{
    if (mode == QLatin1String("loop"))
        d->loop = on;
}

#pragma once

#include "platform/mediaplayer.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

typedef struct _GstElement GstElement;

// The media player component on GStreamer's playbin. The UI thread never waits on GStreamer:
// state changes run on a worker thread, replaced pipelines are torn down off the UI thread, and bus
// messages are read where they are posted and handed to the UI thread as queued calls.
// Tracks are web addresses: only http and https are opened, and anything else fails at once. No
// element that fetches further addresses named in the stream (the adaptive streaming demuxers of
// HLS, DASH and Smooth Streaming, the SDP demuxer) is ever plugged in: a track that needs one fails
// as an unsupported address. Any other source but HTTP that joins a pipeline fails its track at
// once and is locked so no bin starts it.
class GstMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    struct Options {
        // A gst-launch description of the audio sink ("fakesink sync=true" in tests); empty: autoaudiosink.
        QString audioSink;
        // The HTTP source's own time-out for a server that accepts but never answers.
        std::chrono::milliseconds networkTimeout{10000};
        // A track that makes no progress while opening or buffering this long counts as failed.
        std::chrono::milliseconds stallTimeout{15000};
    };

    GstMediaPlayer();
    explicit GstMediaPlayer(Options options, QObject *parent = nullptr);
    ~GstMediaPlayer() override;

    void setURL(const QString &url) override;
    QString URL() const override;
    int playState() const override;
    QString status() const override;
    void setEnableContextMenu(bool enabled) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(int volume) override;
    void setMode(const QString &mode, bool on) override;

    // For tests: called on the UI thread with each new pipeline before it starts; the player keeps
    // its own reference.
    void watchPipelines(std::function<void(GstElement *pipeline)> created);

signals:
    // The first audio buffer of a newly loaded track reached the sink (for measurements).
    void audioStarted();

private:
    friend struct PlayerLink;
    struct Private;
    std::unique_ptr<Private> d;
};

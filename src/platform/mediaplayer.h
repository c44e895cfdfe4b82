#pragma once

#include <QObject>
#include <QString>

// The media player component as the program uses it. Settings (volume, loop, context menu) may be
// given while nothing is loaded and hold for every later track.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // Play-state codes. The program tests 0, 1, 2, 3 and 10; every other code is busy.
    enum State : int {
        Undefined = 0,
        Stopped = 1,
        Paused = 2,
        Playing = 3,
        Buffering = 6,
        Transitioning = 9,
        Ready = 10,
    };

    using QObject::QObject;

    // A non-empty URL loads the track and starts it without play(); "" unloads (then Ready, or
    // Undefined if nothing was ever loaded); a player that holds nothing ignores "".
    virtual void setURL(const QString &url) = 0;
    virtual QString URL() const = 0;
    virtual int playState() const = 0;
    virtual QString status() const = 0;
    virtual void setEnableContextMenu(bool enabled) = 0;

    // IWMPControls
    virtual void play() = 0;   // resumes a paused track; a track that is starting or playing goes on
    virtual void pause() = 0;  // a playing track becomes Paused; otherwise nothing
    virtual void stop() = 0;   // Stopped, the track still loaded

    // IWMPSettings
    virtual void setVolume(int volume) = 0;              // 0..100
    virtual void setMode(const QString &mode, bool on) = 0; // "loop": an ending track starts again

signals:
    // After every change of the play-state code.
    void PlayStateChange(int newState);
};

#pragma once

// Test doubles for the components and platform services the window talks to. Each records what
// it was asked, so a test can compare calls and their order with what a handler must do.

#include "platform/errorreport.h"
#include "platform/inet.h"
#include "platform/mediaplayer.h"
#include "platform/messagebox.h"
#include "platform/platformerror.h"
#include "platform/randomness.h"
#include "platform/shell.h"
#include "platform/webbrowser.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

// A media player whose state the test sets. Every call is written to log() in order, e.g.
// "URL=http://x/1.wav", "play", "pause", "stop", "loop=1", "volume=40", "contextmenu=0".
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    using MediaPlayer::MediaPlayer;

    // What a non-empty URL put does to the state; by default the track starts (3), as the real
    // player's autoStart does. Empty: state 10 if something was ever loaded, else unchanged.
    int stateAfterLoad = Playing;

    void setURL(const QString &url) override
    {
        log << QStringLiteral("URL=") + url;
        const bool held = !m_url.isEmpty() || m_everLoaded;
        m_url = url;
        if (!url.isEmpty()) {
            m_everLoaded = true;
            setState(stateAfterLoad);
        } else if (held) {
            setState(Ready);
        }
    }
    QString URL() const override
    {
        ++urlReads;
        return m_url;
    }
    int playState() const override
    {
        ++stateReads;
        return m_state;
    }
    QString status() const override { return m_status; }
    void setEnableContextMenu(bool enabled) override
    {
        log << QStringLiteral("contextmenu=%1").arg(enabled ? 1 : 0);
        contextMenu = enabled;
    }
    void play() override
    {
        log << QStringLiteral("play");
        if (m_state == Paused || (m_state == Stopped && !m_url.isEmpty()))
            setState(Playing);
    }
    void pause() override
    {
        log << QStringLiteral("pause");
        if (m_state == Playing)
            setState(Paused);
    }
    void stop() override
    {
        log << QStringLiteral("stop");
        setState(Stopped);
    }
    void setVolume(int value) override
    {
        log << QStringLiteral("volume=%1").arg(value);
        volume = value;
    }
    void setMode(const QString &mode, bool on) override
    {
        log << QStringLiteral("%1=%2").arg(mode).arg(on ? 1 : 0);
        if (mode == QLatin1String("loop"))
            loop = on;
    }

    // Sets the state as the player would and raises the notification when the code changes.
    void setState(int state, const QString &statusText = QString())
    {
        m_status = statusText.isEmpty() ? defaultStatus(state) : statusText;
        if (state == m_state)
            return;
        m_state = state;
        emit PlayStateChange(state);
    }
    // Puts the player in a state without any notification (the state the test starts from).
    void presetState(int state, const QString &url = QString())
    {
        m_state = state;
        m_url = url;
        m_everLoaded = m_everLoaded || !url.isEmpty();
        m_status = defaultStatus(state);
    }
    void setStatusText(const QString &text) { m_status = text; }

    static QString defaultStatus(int state)
    {
        switch (state) {
        case Stopped: return QStringLiteral("已停止");
        case Paused: return QStringLiteral("已暫停");
        case Playing: return QStringLiteral("播放中");
        case Buffering: return QStringLiteral("緩衝處理中 (45%)");
        case Transitioning: return QStringLiteral("正在連線...");
        case Ready: return QStringLiteral("準備就緒");
        default: return QString();
        }
    }

    QStringList log;
    mutable int urlReads = 0;
    mutable int stateReads = 0;
    int volume = 100;
    bool loop = false;
    bool contextMenu = true;

private:
    QString m_url;
    int m_state = Undefined;
    QString m_status;
    bool m_everLoaded = false;
};

class FakeInet : public Inet {
public:
    QByteArray body;
    std::optional<PlatformError> failure;
    QStringList log;
    std::function<void()> duringTransfer; // runs inside OpenURL, as events may during the wait

    void Cancel() override { log << QStringLiteral("Cancel"); }
    void setProtocol(int protocol) override { log << QStringLiteral("Protocol=%1").arg(protocol); }
    void setURL(const QString &url) override { log << QStringLiteral("URL=") + url; }
    QByteArray OpenURL(int dataType) override
    {
        log << QStringLiteral("OpenURL(%1)").arg(dataType);
        if (duringTransfer)
            duringTransfer();
        if (failure)
            throw *failure;
        return body;
    }
};

class FakeShell : public Shell {
public:
    struct Call {
        QString address;
        int windowStyle;
    };
    std::vector<Call> calls;
    bool fail = false;

    void Explorer(const QString &address, int windowStyle) override
    {
        calls.push_back({address, windowStyle});
        if (fail)
            throw PlatformError(errnum::shellFailed, QStringLiteral("找不到檔案"));
    }
};

// Answers boxes from a queue (OK for OK boxes, then the queued answers for Yes/No boxes; No when
// the queue is empty) and records every box shown.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    struct Box {
        QString prompt;
        int buttons;
        QString title;
    };
    std::vector<Box> shown;
    std::deque<int> answers;
    std::function<void()> whileOpen; // runs while the box is "open"

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        shown.push_back({prompt, buttons, title});
        if (whileOpen)
            whileOpen();
        if (buttons != vb::vbYesNo)
            return vb::vbOK;
        if (answers.empty())
            return vb::vbNo;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class RecordingErrorReport : public ErrorReport {
public:
    struct Report {
        int number;
        QString description;
    };
    std::vector<Report> reports;
    void show(int number, const QString &description) override { reports.push_back({number, description}); }
};

// Draws come from a list (cycling); every Randomize is counted.
class FakeRandomness : public Randomness {
public:
    std::vector<double> draws{0.0};
    int randomizeCount = 0;
    int drawCount = 0;
    void Randomize() override { ++randomizeCount; }
    double Rnd() override { return draws[static_cast<std::size_t>(drawCount++) % draws.size()]; }
};

class FakeWebBrowser : public WebBrowser {
public:
    explicit FakeWebBrowser(QWidget *parent) : m_widget(new QWidget(parent)) {}
    QStringList navigations;
    void Navigate(const QString &address) override { navigations << address; }
    QWidget *widget() override { return m_widget; }

private:
    QWidget *m_widget;
};

// The web panel factory of a window whose panel is a fake that nobody looks at.
inline auto fakeWebPanel()
{
    return [](QWidget *parent) { return std::make_unique<FakeWebBrowser>(parent); };
}

#pragma once

#include <QObject>
#include <QTimer>

// A timer control: raises Timer every Interval milliseconds while Enabled.
class TimerControl : public QObject {
    Q_OBJECT
public:
    explicit TimerControl(QObject *parent = nullptr);

    bool Enabled() const { return m_timer.isActive(); }
    // Enabling a running timer leaves its count as it is.
    void setEnabled(bool enabled);
    int Interval() const { return m_timer.interval(); }
    void setInterval(int ms) { m_timer.setInterval(ms); }

signals:
    void Timer();

private:
    QTimer m_timer;
};

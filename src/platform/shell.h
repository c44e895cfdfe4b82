#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class ErrorReport;

// The shell's "Explorer " + address: opens the address in the system web browser and returns at once.
// Raises PlatformError when the browser cannot be started at all. No command string is ever built.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void Explorer(const QString &address, int windowStyle) = 0;
};

// On a Linux desktop the system's opener is xdg-open, given the address as its one argument and not
// waited for. No xdg-open to start raises at once. An xdg-open that gives up soon after it started
// (no browser set up, say) would leave the listener clicking with nothing happening and nobody told,
// so that is reported afterwards to the report given here; the program goes on either way.
class DesktopShell : public Shell {
public:
    explicit DesktopShell(std::chrono::milliseconds watchFor = std::chrono::seconds(5));
    ~DesktopShell() override;

    void reportLateFailuresTo(ErrorReport *report) { m_lateFailures = report; }
    void Explorer(const QString &address, int windowStyle) override;

    // How many openers started here are still being waited for.
    int running() const;

private:
    std::chrono::milliseconds m_watchFor;
    ErrorReport *m_lateFailures = nullptr;
    QObject m_openers; // parent of the processes still running
};

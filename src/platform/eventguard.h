#pragma once

#include <functional>

class ErrorReport;

// Every event handler runs through here. A failure that escapes a handler gets the standard error
// report and ends the program, as the platform does; Qt never sees an exception cross its event loop.
class EventGuard {
public:
    using EndProgram = std::function<void(int exitCode)>;

    EventGuard(ErrorReport &report, EndProgram endProgram);

    // Returns false when the handler failed (and the program is ending) or the program has ended.
    bool run(const std::function<void()> &handler) noexcept;
    // Reports a failure but lets the program go on.
    bool runReportOnly(const std::function<void()> &handler) noexcept;
    bool ended() const { return m_ended; }

private:
    bool invoke(const std::function<void()> &handler, bool fatal) noexcept;

    ErrorReport &m_report;
    EndProgram m_endProgram;
    bool m_ended = false;
};

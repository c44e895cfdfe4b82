/*
 * Runs event handlers and turns an escaping exception into an error report. run() treats a failure
 * as fatal, runReportOnly() does not, and both go through invoke(). Once a fatal failure has set
 * m_ended, later handlers are skipped.
 */
#include "platform/eventguard.h"

#include "platform/errorreport.h"
#include "platform/platformerror.h"

#include <QString>
#include <exception>

EventGuard::EventGuard(ErrorReport &report, EndProgram endProgram)
    : m_report(report), m_endProgram(std::move(endProgram))
{
}

bool EventGuard::run(const std::function<void()> &handler) noexcept
{
    return invoke(handler, true);
}

bool EventGuard::runReportOnly(const std::function<void()> &handler) noexcept
{
    return invoke(handler, false);
}

bool EventGuard::invoke(const std::function<void()> &handler, bool fatal) noexcept
{
    if (m_ended)
        return false;
    int number = 0;
    QString description;
    try {
        handler();
        // A handler that opens a nested event loop can return normally after another one has
        // failed fatally inside it.
        return !m_ended;
    } catch (const PlatformError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::exception &e) {
        number = errnum::componentFailed;
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        number = errnum::componentFailed;
        description = QStringLiteral("未知的錯誤");
    }
    if (fatal)
        m_ended = true; // before the box: nothing else may run while it is open
    // The function is noexcept, so an exception from the report itself would terminate the process
    // before m_endProgram runs.
    try {
        m_report.show(number, description);
    } catch (...) {
    }
    if (fatal && m_endProgram)
        m_endProgram(1);
    return false;
}

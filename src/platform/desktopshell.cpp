#include "platform/errorreport.h"
#include "platform/platformerror.h"
#include "platform/shell.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <unistd.h>

namespace {

// xdg-open runs as a background child of a small sh that only waits for it, so its exit status
// still reaches us, while ending the program (and that sh with it) never takes xdg-open or the
// browser it starts along. The address goes as an argument, never into the script.
const QString waitForOpener = QStringLiteral("\"$0\" \"$1\" & wait $!");

constexpr char startedAt[] = "startedAt"; // its QElapsedTimer reference time
constexpr std::chrono::milliseconds startGrace{1000};

QString cannotStart(const QString &address)
{
    return QStringLiteral("找不到檔案：無法啟動系統的網頁瀏覽器開啟 %1").arg(address);
}

} // namespace

DesktopShell::DesktopShell(std::chrono::milliseconds watchFor) : m_watchFor(watchFor) {}

// The program is ending: nothing is reported any more. An opener started a moment ago (the update
// question's Yes ends the program right after the call) gets a little time for its sh to start
// xdg-open; ending the sh after that leaves xdg-open running.
DesktopShell::~DesktopShell()
{
    QElapsedTimer now;
    now.start();
    for (QProcess *process : m_openers.findChildren<QProcess *>()) {
        process->disconnect();
        if (process->state() == QProcess::NotRunning)
            continue;
        const qint64 age = now.msecsSinceReference() - process->property(startedAt).toLongLong();
        process->waitForFinished(int(std::clamp<qint64>(startGrace.count() - age, 0, startGrace.count())));
        process->kill();
        process->waitForFinished(1000);
    }
}

void DesktopShell::Explorer(const QString &address, int windowStyle)
{
    Q_UNUSED(windowStyle) // the system browser decides how its window comes up
    const QUrl url(address, QUrl::StrictMode);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!url.isValid() || opener.isEmpty())
        throw PlatformError(errnum::shellFailed, cannotStart(address));

    auto *process = new QProcess(&m_openers);
    process->setProgram(QStringLiteral("/bin/sh"));
    process->setArguments({QStringLiteral("-c"), waitForOpener, opener, QString::fromUtf8(url.toEncoded())});
    // Nothing ties the browser to our terminal or to pipes that close when the program ends.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setChildProcessModifier([] { ::setsid(); });

    QElapsedTimer clock;
    clock.start();
    process->setProperty(startedAt, clock.msecsSinceReference());
    QObject::connect(process, &QProcess::finished, process,
                     [this, process, clock, address](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         // Much later it is the browser that ended, run in the foreground by xdg-open.
                         if (clock.elapsed() >= m_watchFor.count() || !m_lateFailures)
                             return;
                         m_lateFailures->show(errnum::shellFailed,
                                              QStringLiteral("系統的網頁瀏覽器無法開啟 %1（xdg-open 結束碼 %2）")
                                                  .arg(address)
                                                  .arg(status == QProcess::NormalExit ? exitCode : -1));
                     });
    process->start();
    // Returns as soon as the sh has been started (or could not be).
    if (!process->waitForStarted()) {
        delete process;
        throw PlatformError(errnum::shellFailed, cannotStart(address));
    }
}

int DesktopShell::running() const
{
    int count = 0;
    for (const QProcess *process : m_openers.findChildren<QProcess *>())
        count += process->state() != QProcess::NotRunning ? 1 : 0;
    return count;
}

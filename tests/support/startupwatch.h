#pragma once

// What a start-up test watches besides the window: the folder for temporary files, and whether the
// platform ever showed the window.

#include "window/form1.h"
#include "window/program.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

// Points the system's folder for temporary files at a fresh, empty folder for the life of the
// object, so a test sees exactly the files the program leaves behind.
class ScratchTempFolder {
public:
    ScratchTempFolder() : m_hadOld(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR"))
    {
        if (m_dir.isValid())
            qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~ScratchTempFolder()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }
    ScratchTempFolder(const ScratchTempFolder &) = delete;
    ScratchTempFolder &operator=(const ScratchTempFolder &) = delete;

    QString path() const { return m_dir.path(); }
    // The folder exists and the program's idea of the temporary folder is this one.
    bool active() const
    {
        return m_dir.isValid() && QDir(QDir::tempPath()).canonicalPath() == QDir(m_dir.path()).canonicalPath();
    }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // This process's open descriptors on files in the folder, as /proc/self/fd/N paths. A temporary
    // file may have no name at all (Linux's O_TMPFILE, which QTemporaryFile uses where it can): it
    // is in the folder but shows only here.
    QStringList openFiles() const
    {
        const QString inside = QDir(m_dir.path()).canonicalPath() + QLatin1Char('/');
        QStringList out;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QString link = fds.filePath(fd);
            if (QFileInfo(link).symLinkTarget().startsWith(inside))
                out << link;
        }
        return out;
    }

    // What the folder still holds afterwards: its entries and any descriptor kept open on one.
    QStringList leftovers() const { return entries() + openFiles(); }

private:
    QTemporaryDir m_dir; // made in the real temporary folder, before TMPDIR changes
    bool m_hadOld;
    QByteArray m_old;
};

// Runs the window as the platform does (Load, then show and the event loop unless Load ended the
// program) and records whether it was ever shown. A shown window ends the event loop at once, so a
// start-up that should have ended but did not still returns here instead of waiting for a user.
struct PlatformStart {
    int status = -1;
    bool shown = false;
};

class ShowWatch : public QObject {
public:
    explicit ShowWatch(QWidget *window) { window->installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }
};

inline PlatformStart startLikeThePlatform(Form1 &form)
{
    ShowWatch watch(&form);
    PlatformStart result;
    result.status = runProgram(form);
    result.shown = watch.shown;
    if (!result.shown) {
        // The program ended in Load, outside the event loop: its exit request stays pending and would
        // cut short every later local event loop (transfers, boxes). The real process ends here; a
        // test goes on, so one pass of the event loop takes the request.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return result;
}

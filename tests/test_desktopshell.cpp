// The real shell behind the external-site button: xdg-open found on PATH, started without waiting for
// it, and what the listener is told when there is none or it gives up. A stand-in xdg-open on PATH
// records what it was given.

#include "platform/picturebutton.h"
#include "platform/shell.h"
#include "support/fakes.h"
#include "support/testmain.h"
#include "window/form1.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

using namespace std::chrono_literals;

namespace {

const QString external = QStringLiteral("http://external.test/fable/");

// A folder that stands in for PATH for the life of the object.
class ScratchPath {
public:
    ScratchPath() : m_old(qgetenv("PATH")) { qputenv("PATH", QFile::encodeName(m_dir.path())); }
    ~ScratchPath() { qputenv("PATH", m_old); }
    ScratchPath(const ScratchPath &) = delete;
    ScratchPath &operator=(const ScratchPath &) = delete;

    bool valid() const { return m_dir.isValid(); }
    // What the stand-in wrote: its argument count, then each argument on a line.
    QString argsFile() const { return m_dir.filePath(QStringLiteral("args")); }
    QString args() const
    {
        QFile f(argsFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // An xdg-open that records its arguments, then runs `then` (shell commands; PATH holds nothing else).
    bool installOpener(const QByteArray &then, bool executable = true)
    {
        QFile f(m_dir.filePath(QStringLiteral("xdg-open")));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + QFile::encodeName(argsFile()) + "'\n" + then + "\n");
        f.close();
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            p |= QFileDevice::ExeOwner;
        return f.setPermissions(p);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The window with the real shell; every other service is a fake.
struct Rig {
    DesktopShell shell;
    FakeMediaPlayer player;
    FakeInet inet;
    ScriptedMessageBoxes boxes;
    RecordingErrorReport errors;
    FakeRandomness random;
    std::unique_ptr<Form1> form;

    explicit Rig(std::chrono::milliseconds watchFor = 5s) : shell(watchFor)
    {
        inet.body = "1.7\r\n";
        shell.reportLateFailuresTo(&errors);
        Form1Services services{&player, &inet, &shell, &boxes, &errors, &random,
                               fakeWebPanel(),
                               {QStringLiteral("http://home.test"), QStringLiteral("http://guestbook.test"),
                                QStringLiteral("http://external.test")}};
        form = std::make_unique<Form1>(std::move(services));
        if (form->Form_Load())
            form->showAfterLoad();
    }

    // Clicks the external-site button; how long the click held the window's thread.
    qint64 clickCommand4()
    {
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(form->Command4, Qt::LeftButton);
        return clock.elapsed();
    }
};

} // namespace

class TestDesktopShell : public QObject {
    Q_OBJECT

private slots:
    // No xdg-open to start, or one that gives up at once: the error report names the address, and
    // the window stays. Every click tries anew.
    void noOpenerOrAFailingOneIsReported_data()
    {
        QTest::addColumn<QByteArray>("opener"); // empty: none on PATH
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("named"); // besides the address
        QTest::newRow("none on PATH") << QByteArray() << true << "找不到檔案";
        QTest::newRow("not executable") << QByteArray("exit 0") << false << "找不到檔案";
        QTest::newRow("no browser set up") << QByteArray("echo \"xdg-open: no method available\" >&2; exit 3") << true
                                           << "結束碼 3";
        QTest::newRow("browser failed") << QByteArray("exit 4") << true << "結束碼 4";
        QTest::newRow("killed") << QByteArray("kill -9 $$") << true << "xdg-open";
    }

    void noOpenerOrAFailingOneIsReported()
    {
        QFETCH(QByteArray, opener);
        QFETCH(bool, executable);
        QFETCH(QString, named);

        ScratchPath path;
        QVERIFY(path.valid());
        if (!opener.isEmpty())
            QVERIFY(path.installOpener(opener, executable));
        Rig rig;
        QVERIFY(rig.form->isVisible());

        for (std::size_t click = 1; click <= 2; ++click) {
            rig.clickCommand4();
            QTRY_COMPARE_WITH_TIMEOUT(rig.errors.reports.size(), click, 3000);
            const RecordingErrorReport::Report &report = rig.errors.reports.back();
            QCOMPARE(report.number, errnum::shellFailed);
            QVERIFY2(report.description.contains(external), qPrintable(report.description));
            QVERIFY2(report.description.contains(named), qPrintable(report.description));
            QVERIFY(!rig.form->ended());
            QVERIFY(rig.form->isVisible());
        }
        QTRY_COMPARE(rig.shell.running(), 0);
        QCOMPARE(rig.errors.reports.size(), std::size_t(2));
    }

    // The address is xdg-open's one argument, exactly; a successful start is no news.
    void aWorkingOpenerGetsTheAddressAlone()
    {
        ScratchPath path;
        QVERIFY(path.valid());
        QVERIFY(path.installOpener("exit 0"));
        Rig rig;
        rig.clickCommand4();
        QTRY_COMPARE_WITH_TIMEOUT(rig.shell.running(), 0, 3000);
        QCOMPARE(path.args(), QStringLiteral("1\n") + external + u'\n');
        QCOMPARE(rig.errors.reports.size(), std::size_t(0));
        QVERIFY(!rig.form->ended());
    }

    // The click does not wait for xdg-open, and an xdg-open that ends in an error only after the
    // short watch is the browser it ran ending, not a failure to open.
    void theClickDoesNotWaitAndLateEndsAreNoFailure()
    {
        ScratchPath path;
        QVERIFY(path.valid());
        QVERIFY(path.installOpener("/bin/sleep 1.5; exit 1"));
        Rig rig(300ms);
        const qint64 held = rig.clickCommand4();
        QVERIFY2(held < 500, qPrintable(QStringLiteral("the click held the window for %1 ms").arg(held)));
        QCOMPARE(rig.shell.running(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(rig.shell.running(), 0, 5000);
        QCOMPARE(path.args(), QStringLiteral("1\n") + external + u'\n');
        QCOMPARE(rig.errors.reports.size(), std::size_t(0));
    }

    // The update question's Yes ends the program right after the shell call: xdg-open must live on
    // and open the address all the same, also when it takes longer than the end of the program waits.
    void theOpenerOutlivesTheShell_data()
    {
        QTest::addColumn<QByteArray>("delay");
        QTest::newRow("quick") << QByteArray("0.3");
        QTest::newRow("slow") << QByteArray("2");
    }

    void theOpenerOutlivesTheShell()
    {
        QFETCH(QByteArray, delay);
        ScratchPath path;
        QVERIFY(path.valid());
        const QString done = path.argsFile() + QStringLiteral(".done");
        QVERIFY(path.installOpener("/bin/sleep " + delay + "; : > '" + QFile::encodeName(done) + "'"));
        QElapsedTimer clock;
        {
            DesktopShell shell;
            shell.Explorer(external, 2);
            QCOMPARE(shell.running(), 1);
            clock.start();
        }
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QStringLiteral("the end waited %1 ms").arg(clock.elapsed())));
        if (delay == "2")
            QVERIFY(!QFile::exists(done)); // it was still running when the shell went
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 4000);
        QCOMPARE(path.args(), QStringLiteral("1\n") + external + u'\n');
    }
};

TUNEBROOK_TEST_MAIN(TestDesktopShell)
#include "test_desktopshell.moc"

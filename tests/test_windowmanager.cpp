// The window and its boxes as a window manager frames them: the window centred with its frame, the
// narrow/wide toggle giving exact client widths whatever the frame, and the real boxes placed and
// answered on a real desktop. Run by run-under-wm.sh on Xvfb with openbox.

#include "platform/errorreport.h"
#include "platform/imagecontrol.h"
#include "platform/messagebox.h"
#include "platform/platformerror.h"
#include "support/formfixture.h"
#include "support/startupwatch.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>
#include <functional>

namespace {

bool framed(const QWidget &w)
{
    return w.frameGeometry().size() != w.size();
}

QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4, middle %5,%6")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(r.center().x())
        .arg(r.center().y());
}

// The window's client area as the X server holds it, not as Qt last asked for it: a resize goes
// through the window manager, which may move or refuse it.
QRect serverGeometry(const QWidget &w)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.winId())});
    if (!info.waitForFinished(5000))
        return {};
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    auto field = [&out](const char *name) {
        const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(out).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// Waits for the window to be shown, framed and centred with its frame.
bool settled(Form1 &w)
{
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (framed(w) && (w.frameGeometry().center() - screenCentre()).manhattanLength() <= 1)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// A box comes up inside a handler or Load, in an event loop of its own; a timer finds it among
// the top-level windows, waits until the window manager has framed it and it stands at `target`
// (or 3 s have passed), records where it stands and answers it.
class BoxWatch : public QObject {
public:
    BoxWatch(std::function<QPoint()> target, std::function<void(QMessageBox *)> answer)
        : m_target(std::move(target)), m_answer(std::move(answer))
    {
        connect(&m_poll, &QTimer::timeout, this, &BoxWatch::poll);
        m_poll.start(20);
    }

    bool seen = false;
    bool ownerVisible = false;
    QRect frame;
    QPoint expected;
    QString title;

    QString report() const
    {
        return QStringLiteral("box at %1, target %2,%3").arg(describe(frame)).arg(expected.x()).arg(expected.y());
    }

private:
    void poll()
    {
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        if (!box)
            return;
        if (!m_clock.isValid())
            m_clock.start();
        expected = m_target();
        frame = box->frameGeometry();
        const bool placed = framed(*box) && (frame.center() - expected).manhattanLength() <= 2;
        if (!placed && m_clock.elapsed() < 3000)
            return;
        m_poll.stop();
        seen = true;
        ownerVisible = box->parentWidget() && box->parentWidget()->isVisible();
        title = box->windowTitle();
        m_answer(box);
    }

    std::function<QPoint()> m_target;
    std::function<void(QMessageBox *)> m_answer;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

// The window with the real boxes and the real error report; every component else a fake.
struct RealBoxesWindow {
    FakeMediaPlayer player;
    FakeInet inet;
    FakeShell shell;
    QtMessageBoxes boxes;
    QtErrorReport errors;
    FakeRandomness random;
    std::unique_ptr<Form1> form;

    explicit RealBoxesWindow(const QByteArray &catalogue)
    {
        inet.body = catalogue;
        form = std::make_unique<Form1>(Form1Services{
            &player, &inet, &shell, &boxes, &errors, &random,
            fakeWebPanel(), FormFixture::testAddresses()});
        boxes.setParent(form.get());
        errors.setParent(form.get());
    }
};

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void centredWithItsFrame()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(framed(w), 5000);
        QTRY_VERIFY2_WITH_TIMEOUT((w.frameGeometry().center() - screenCentre()).manhattanLength() <= 1,
                                  qPrintable(describe(w.frameGeometry())), 3000);
    }

    // The outer width follows the designed frame, not openbox's: the start width is the wide one,
    // the first release leaves exactly the player part and the next one exactly the whole client
    // area. The frame's top-left corner and the height stay where they are.
    void toggleGivesExactClientWidths()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QVERIFY2(settled(w), qPrintable(describe(w.frameGeometry())));
        const QRect start = serverGeometry(w);
        const QPoint frameTopLeft = w.frameGeometry().topLeft();
        QCOMPARE(start.size(), QSize(939, 504));
        QCOMPARE(w.outerWidth(), 14175.0);

        for (const int client : {288, 939, 288, 939}) {
            QTest::mouseClick(w.Image4, Qt::LeftButton);
            QCOMPARE(w.outerWidth(), client == 288 ? 4410.0 : 14175.0);
            QTRY_COMPARE_WITH_TIMEOUT(serverGeometry(w).width(), client, 3000);
            QCOMPARE(serverGeometry(w).topLeft(), start.topLeft());
            QCOMPARE(serverGeometry(w).height(), 504);
            QTRY_COMPARE(w.width(), client);
            QCOMPARE(w.frameGeometry().topLeft(), frameTopLeft);
        }
    }

    // The update question and the error report of a failed start come up before the window shows:
    // they stand in the middle of the screen, frame included.
    void boxesBeforeTheWindowShows_data()
    {
        QTest::addColumn<bool>("transferRefused");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("status");
        QTest::newRow("update question") << false << QStringLiteral("是否更新1.7") << 0;
        QTest::newRow("error report of a refused transfer") << true << QStringLiteral("清泉琴韻") << 1;
    }

    void boxesBeforeTheWindowShows()
    {
        QFETCH(bool, transferRefused);
        QFETCH(QString, title);
        QFETCH(int, status);
        RealBoxesWindow r("9\r\n");
        if (transferRefused)
            r.inet.failure = PlatformError(errnum::transferFailed, QStringLiteral("連線遭拒"));
        BoxWatch watch(screenCentre, [](QMessageBox *box) {
            QAbstractButton *no = box->button(QMessageBox::No);
            (no ? no : box->button(QMessageBox::Ok))->click();
        });
        const PlatformStart start = startLikeThePlatform(*r.form);

        QVERIFY(watch.seen);
        QCOMPARE(watch.title, title);
        QVERIFY(!watch.ownerVisible);
        QVERIFY2((watch.frame.center() - screenCentre()).manhattanLength() <= 2, qPrintable(watch.report()));
        QVERIFY(!start.shown);
        QCOMPARE(start.status, status);
        QVERIFY(r.shell.calls.empty());
    }

    // A box of the shown window stands centred over the window.
    void boxOfTheShownWindow()
    {
        RealBoxesWindow r("1.7\r\n");
        QVERIFY(r.form->Form_Load());
        r.form->showAfterLoad();
        Form1 &w = *r.form;
        QVERIFY2(settled(w), qPrintable(describe(w.frameGeometry())));
        // Somewhere else than the middle of the screen, so that the two placements differ.
        w.move(w.pos() - QPoint(200, 150));
        QTRY_COMPARE(w.frameGeometry().center(), screenCentre() - QPoint(200, 150));

        BoxWatch watch([&w] { return w.frameGeometry().center(); },
                       [](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QTest::mouseClick(w.command3, Qt::LeftButton); // the disclaimer
        QVERIFY(watch.seen);
        QCOMPARE(watch.title, QStringLiteral("免責聲明"));
        QVERIFY(watch.ownerVisible);
        QVERIFY2((watch.frame.center() - w.frameGeometry().center()).manhattanLength() <= 2, qPrintable(watch.report()));
        QVERIFY(!w.ended());
        w.close();
    }

    // Escape, or the close box, answers the update question No: nothing is opened and the program
    // ends with status 0 without showing its window.
    void updateQuestionDismissed_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }

    void updateQuestionDismissed()
    {
        QFETCH(bool, escape);
        RealBoxesWindow r("9\r\n");
        BoxWatch watch(screenCentre, [escape](QMessageBox *box) {
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->windowHandle()->close(); // what a WM_DELETE_WINDOW from the close box does
        });
        const PlatformStart start = startLikeThePlatform(*r.form);

        QVERIFY(watch.seen);
        QCOMPARE(watch.title, QStringLiteral("是否更新1.7"));
        QVERIFY(r.shell.calls.empty());
        QVERIFY(!start.shown);
        QCOMPARE(start.status, 0);
        QVERIFY(r.form->ended());
    }
};

TUNEBROOK_TEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"

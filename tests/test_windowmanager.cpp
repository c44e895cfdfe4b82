// The window as a window manager frames it: centred with its frame, and the narrow/wide toggle
// reading the outer width. Run by run-under-wm.sh on Xvfb with openbox.

#include "platform/imagecontrol.h"
#include "platform/twips.h"
#include "support/formfixture.h"
#include "support/testmain.h"

#include <QScreen>

namespace {

bool framed(const QWidget &w)
{
    return w.frameGeometry().size() != w.size();
}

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
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        QTRY_VERIFY2_WITH_TIMEOUT((w.frameGeometry().center() - centre).manhattanLength() <= 1,
                                  qPrintable(QStringLiteral("frame at %1,%2, %3x%4")
                                                 .arg(w.frameGeometry().x())
                                                 .arg(w.frameGeometry().y())
                                                 .arg(w.frameGeometry().width())
                                                 .arg(w.frameGeometry().height())),
                                  3000);
    }

    // The toggle compares the outer width, frame included, with 14175 twips exactly.
    void toggleReadsTheFramedWidth()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(framed(w), 5000);
        const int border = w.frameGeometry().width() - w.width();
        const QPoint topLeft = w.frameGeometry().topLeft();

        QTest::mouseClick(w.Image4, Qt::LeftButton);
        if (twipsToPixels(14085) + border != twipsToPixels(14175)) {
            // Not the width of "wide" yet: the first click makes it exactly that.
            QTRY_COMPARE(w.frameGeometry().width(), twipsToPixels(14175));
            QTest::mouseClick(w.Image4, Qt::LeftButton);
        }
        QTRY_COMPARE(w.frameGeometry().width(), twipsToPixels(4410));
        QCOMPARE(w.frameGeometry().topLeft(), topLeft);
        QTest::mouseClick(w.Image4, Qt::LeftButton);
        QTRY_COMPARE(w.frameGeometry().width(), twipsToPixels(14175));
        QCOMPARE(w.frameGeometry().topLeft(), topLeft);
    }
};

TUNEBROOK_TEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"

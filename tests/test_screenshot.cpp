// The start window as a listener sees it, saved as PNG in both widths: the demo site's catalogue
// and announcements through the real transfer and the real web panel. Run offscreen and on a bare
// X server (run-under-wm.sh --no-wm).

#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/qtinet.h"
#include "platform/webenginebrowser.h"
#include "support/enginepanel.h"
#include "support/fakes.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "window/form1.h"

#include <QDir>
#include <QWebEngineView>
#include <set>

class TestScreenshot : public QObject {
    Q_OBJECT

    static QString artifacts()
    {
        const QString dir = qEnvironmentVariable("TUNEBROOK_TEST_ARTIFACTS", QDir::tempPath());
        QDir().mkpath(dir);
        return dir;
    }

    // Run offscreen and on a bare X server: the pictures of each keep their own names.
    static QString platformSuffix()
    {
        const QString platform = QGuiApplication::platformName();
        return platform == QLatin1String("offscreen") ? QString() : QLatin1Char('-') + platform;
    }

    static int distinctColours(const QImage &image, const QRect &area)
    {
        std::set<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); y += 3)
            for (int x = area.left(); x <= area.right(); x += 3)
                colours.insert(image.pixel(x, y));
        return int(colours.size());
    }

private slots:
    void startWindowInBothWidths()
    {
        LoopbackServer home;
        QVERIFY(home.server.set_mount_point("/", QStringLiteral(TUNEBROOK_SOURCE_DIR "/demo/site").toStdString()));
        home.start();

        FakeMediaPlayer player;
        QtInet inet;
        FakeShell shell;
        ScriptedMessageBoxes boxes;
        RecordingErrorReport errors;
        FakeRandomness random;
        WebEngineBrowser *browser = nullptr;
        Form1Services services{&player, &inet, &shell, &boxes, &errors, &random,
                               realWebPanel(browser),
                               {home.base(), home.base(), home.base()}};
        Form1 form(services);
        QSignalSpy loaded(browser->view(), &QWebEngineView::loadFinished);
        QVERIFY(form.Form_Load());
        form.showAfterLoad();
        QVERIFY(form.List1->ListCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 20000);
        QVERIFY(loaded.first().first().toBool());

        // The page has been painted once the panel shows more than a flat ground.
        const QRect panel(300, 70, 600, 380);
        QImage wide;
        QTRY_VERIFY_WITH_TIMEOUT((wide = form.grab().toImage(), distinctColours(wide, panel) > 12), 15000);
        QCOMPARE(wide.size(), QSize(939, 504));
        QVERIFY(wide.save(artifacts() + QStringLiteral("/start-window-wide%1.png").arg(platformSuffix())));

        // The start width is the wide width: the first release leaves exactly the player part, the
        // second exactly the whole client area, with or without a window frame.
        QCOMPARE(form.outerWidth(), 14175.0);
        QTest::mouseClick(form.Image4, Qt::LeftButton);
        QCOMPARE(form.width(), 288);
        QCOMPARE(form.outerWidth(), 4410.0);
        const QImage narrow = form.grab().toImage();
        QVERIFY(narrow.save(artifacts() + QStringLiteral("/start-window-narrow%1.png").arg(platformSuffix())));
        QCOMPARE(narrow.size(), QSize(288, 504));
        // Nothing moves: the player part is the same picture in both widths.
        QCOMPARE(narrow, wide.copy(0, 0, 288, 504));

        QTest::mouseClick(form.Image4, Qt::LeftButton);
        QCOMPARE(form.width(), 939);
        QCOMPARE(form.outerWidth(), 14175.0);
        QCOMPARE(errors.reports.size(), std::size_t(0));
        form.close();
    }
};

TUNEBROOK_TEST_MAIN(TestScreenshot)
#include "test_screenshot.moc"

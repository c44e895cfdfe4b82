// The volume slider and the caption that follows the player's state.

#include "platform/hscrollbar.h"
#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Playing has this fixed text; in the other rows the brackets hold the player's own status text.
const QString playingSuffix = QStringLiteral("  [音樂播放中...]");

// Returns where the style puts one part of the bar, in the bar's own coordinates, so that a test
// can click it. The option is filled by hand because QScrollBar's initStyleOption is protected.
// From range, position and page step the style works out the place and length of the thumb, and so
// what is left of the track on both sides.
QRect sliderPart(const HScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = Qt::Horizontal;
    opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

} // namespace

// The caption tests set the fake player's state directly or click the transport buttons. The
// slider tests send mouse and key events to HScroll1 and read the outcome from the player's log.
class TestVolumeCaption : public QObject {
    Q_OBJECT

private slots:
    // In each row "from" differs from "state", so that setState() is a real change.
    void captionFollowsTheState_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("playing") << 0 << 3 << "播放中" << playingSuffix;
        // State 3 wins over the text: the status says stopped, and the caption still gets the
        // playing suffix.
        QTest::newRow("playing, whatever the status says") << 1 << 3 << "已停止" << playingSuffix;
        QTest::newRow("stopped") << 3 << 1 << "已停止" << "  [已停止]";
        QTest::newRow("paused") << 3 << 2 << "已暫停" << "  [已暫停]";
        QTest::newRow("buffering") << 9 << 6 << "緩衝處理中 (45%)" << "  [緩衝處理中 (45%)]";
        QTest::newRow("transitioning") << 1 << 9 << "正在連線..." << "  [正在連線...]";
        QTest::newRow("ready") << 1 << 10 << "準備就緒" << "  [準備就緒]";
        QTest::newRow("undefined") << 10 << 0 << "" << "  []";
        QTest::newRow("another busy code") << 3 << 7 << "等待中" << "  [等待中]";
    }

    void captionFollowsTheState()
    {
        QFETCH(int, from);
        QFETCH(int, state);
        QFETCH(QString, status);
        QFETCH(QString, suffix);
        FormFixture f;
        QVERIFY(f.load());
        f.player.presetState(from);
        f.player.log.clear();
        f.player.setState(state, status);
        QCOMPARE(f.form->Caption(), QStringLiteral("清泉琴韻Ver1.7") + suffix);
        // The suffix goes behind basecaption, which must stay bare. Were it added to the current
        // caption instead, the second notification in the "stopped" row would end in "  [已停止]
        // [已停止]".
        QCOMPARE(f.form->basecaption, QStringLiteral("清泉琴韻Ver1.7"));
        QCOMPARE(f.player.log, QStringList{}); // the refresher only reads the player
        // A second notification with the same state gives the same caption: nothing piles up.
        emit f.player.PlayStateChange(state);
        QCOMPARE(f.form->Caption(), QStringLiteral("清泉琴韻Ver1.7") + suffix);
    }

    // A new status text without a change of state shows only at the next notification.
    void statusReachesTheCaptionAtTheNextNotification()
    {
        FormFixture f;
        QVERIFY(f.load());
        f.player.presetState(MediaPlayer::Playing);
        f.player.setState(MediaPlayer::Buffering, QStringLiteral("緩衝處理中 (10%)"));
        f.player.setStatusText(QStringLiteral("緩衝處理中 (80%)"));
        // A new status text sends no notification by itself, so the caption keeps the 10% that was
        // read when buffering began.
        QCOMPARE(f.form->Caption(), QStringLiteral("清泉琴韻Ver1.7  [緩衝處理中 (10%)]"));
        emit f.player.PlayStateChange(MediaPlayer::Buffering);
        QCOMPARE(f.form->Caption(), QStringLiteral("清泉琴韻Ver1.7  [緩衝處理中 (80%)]"));
    }

    // The player may notify inside the call that changes its state or after the call has returned;
    // the caption comes out the same.
    void captionInsideOrAfterTheCall_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("suffix");
        // Makes eight rows, four click sequences in both timings. Each sequence starts with Image1
        // because pausing, resuming and stopping need a loaded track; a second Image1 after the
        // pause resumes that track instead of loading it again.
        for (bool late : {false, true}) {
            const char *when = late ? "after the call" : "inside the call";
            QTest::addRow("play, %s", when) << late << QStringList{"Image1"} << playingSuffix;
            QTest::addRow("pause, %s", when) << late << QStringList{"Image1", "Image2"} << "  [已暫停]";
            QTest::addRow("resume, %s", when) << late << QStringList{"Image1", "Image2", "Image1"} << playingSuffix;
            QTest::addRow("stop, %s", when) << late << QStringList{"Image1", "Image3"} << "  [準備就緒]";
        }
    }

    // In the late rows each click runs with the player's signals blocked, and one notification
    // with the state reached follows. A stop, which otherwise notifies twice, is then reported
    // once, and the caption must still come out the same.
    void captionInsideOrAfterTheCall()
    {
        QFETCH(bool, late);
        QFETCH(QStringList, clicks);
        QFETCH(QString, suffix);
        FormFixture f(catalogueOf({{"http://t/0.wav", "Zero"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.List1->setListIndex(0);
        for (const QString &name : clicks) {
            if (late) {
                const QString before = w.Caption();
                {
                    // A blocked signal is dropped, not queued, which is why the notification is
                    // emitted by hand below. The inner braces must end the block first, or that
                    // emit would be dropped too.
                    const QSignalBlocker held(f.player);
                    QTest::mouseClick(w.findChild<ImageControl *>(name), Qt::LeftButton);
                }
                // The click handlers must not write the caption themselves: it may change when
                // PlayStateChange arrives, not before.
                QCOMPARE(w.Caption(), before);
                emit f.player.PlayStateChange(f.player.playState());
            } else {
                QTest::mouseClick(w.findChild<ImageControl *>(name), Qt::LeftButton);
            }
        }
        QCOMPARE(w.Caption(), w.basecaption + suffix);
    }

    // Line and page steps are both 1: a click on the track takes 100 to 99 just as the left arrow
    // does. A step that would leave the range 0 to 100 changes nothing and so gives no volume
    // call. Up and Page Up lower the value, Down and Page Down raise it, as is usual for Qt scroll
    // bars.
    void volumeFollowsTheSlider_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("track left of the thumb") << 100 << "subpage" << 99 << QStringList{"volume=99"};
        QTest::newRow("track right of the thumb") << 40 << "addpage" << 41 << QStringList{"volume=41"};
        QTest::newRow("left arrow") << 100 << "subline" << 99 << QStringList{"volume=99"};
        QTest::newRow("right arrow") << 0 << "addline" << 1 << QStringList{"volume=1"};
        QTest::newRow("right arrow at the end") << 100 << "addline" << 100 << QStringList{};
        QTest::newRow("left arrow at 0") << 0 << "subline" << 0 << QStringList{};
        QTest::newRow("Home key") << 57 << "home" << 0 << QStringList{"volume=0"};
        QTest::newRow("End key") << 57 << "end" << 100 << QStringList{"volume=100"};
        QTest::newRow("Page Down key") << 57 << "pagedown" << 58 << QStringList{"volume=58"};
        QTest::newRow("Left key") << 57 << "left" << 56 << QStringList{"volume=56"};
        QTest::newRow("Right key") << 57 << "right" << 58 << QStringList{"volume=58"};
        QTest::newRow("Up key") << 57 << "up" << 56 << QStringList{"volume=56"};
        QTest::newRow("Down key") << 57 << "down" << 58 << QStringList{"volume=58"};
        QTest::newRow("Page Up key") << 57 << "pageup" << 56 << QStringList{"volume=56"};
    }

    void volumeFollowsTheSlider()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, value);
        QFETCH(QStringList, calls);
        FormFixture f(catalogueOf({{"http://t/0.wav", "Zero"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        HScrollBar *bar = w.HScroll1;
        {
            // With the bar's signals blocked the form does not hear of the start value, so the
            // slider is placed without a volume call.
            const QSignalBlocker quiet(bar);
            bar->setValue(start);
        }
        w.List1->setListIndex(0);
        // Starts a track, which the check of the play state at the end relies on. The calls this
        // makes are then cleared from the log.
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        f.player.log.clear();

        // The action column picks one entry from these two tables. A new action needs an entry in
        // one of them: a name found in neither sends no input, and a row that expects no change
        // could not tell the difference.
        const std::pair<const char *, QStyle::SubControl> parts[] = {{"subpage", QStyle::SC_ScrollBarSubPage},
                                                                     {"addpage", QStyle::SC_ScrollBarAddPage},
                                                                     {"subline", QStyle::SC_ScrollBarSubLine},
                                                                     {"addline", QStyle::SC_ScrollBarAddLine}};
        const std::pair<const char *, Qt::Key> keys[] = {
            {"home", Qt::Key_Home}, {"end", Qt::Key_End}, {"pagedown", Qt::Key_PageDown}, {"left", Qt::Key_Left},
            {"right", Qt::Key_Right}, {"up", Qt::Key_Up}, {"down", Qt::Key_Down}, {"pageup", Qt::Key_PageUp}};
        for (const auto &[name, part] : parts) {
            if (action == QLatin1String(name)) {
                const QRect r = sliderPart(bar, part);
                // The thumb's place decides which parts exist. At 100 no track is left on its
                // right, so a click there needs a lower start, such as the 40 in its row.
                QVERIFY2(r.isValid(), name);
                QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
            }
        }
        for (const auto &[name, key] : keys) {
            if (action == QLatin1String(name)) {
                bar->setFocus();
                QTest::keyClick(bar, key);
            }
        }
        QCOMPARE(bar->Value(), value);
        QCOMPARE(f.player.log, calls);
        QCOMPARE(f.player.playState(), int(MediaPlayer::Playing)); // silent at 0, still playing
    }

    // While the thumb is dragged the volume stays; the release gives the final value.
    void dragSetsTheVolumeOnRelease()
    {
        FormFixture f;
        QVERIFY(f.load());
        HScrollBar *bar = f.form->HScroll1;
        f.player.log.clear();
        // The slider stands at 100 after load(), with the thumb at the right end, so the drag has
        // to go left.
        const QPoint grip = sliderPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip - QPoint(30, 0));
        QTest::mouseMove(bar, grip - QPoint(60, 0));
        QCOMPARE(f.player.log, QStringList{});
        QCOMPARE(bar->Value(), 100);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(60, 0));
        // How many steps 60 pixels make depends on the style's measures, so the test asks for less
        // than 100 and builds the expected entry from the value reached. The list of one entry
        // also shows that the release gives a single volume call.
        QVERIFY(bar->Value() < 100);
        QCOMPARE(f.player.log, QStringList{QStringLiteral("volume=%1").arg(bar->Value())});
    }
};

TUNEBROOK_TEST_MAIN(TestVolumeCaption)
#include "test_volumecaption.moc"

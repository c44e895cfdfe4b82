// The play-mode options and the repeat switch: looks, the switch's visibility, repeatflag, and the
// timer that every choice arms.

#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/pictureoption.h"
#include "platform/timercontrol.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

// Clicks go to the real window's controls. One test runs sequences of choices and compares the end
// state; the other checks that hiding the switch also takes it out of reach of the mouse.
class TestSelectors : public QObject {
    Q_OBJECT

private slots:
    void choices_data()
    {
        // The entries are object names, looked up with findChild() and clicked in this order.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("optionLooks"); // Option1 Option2 Option3
        QTest::addColumn<QString>("switchLooks"); // go nogo; "(own)" is the design picture
        QTest::addColumn<bool>("switchVisible");
        QTest::addColumn<int>("repeatflag");

        QTest::newRow("single again") << QStringList{"Option1"} << "4s 5 6" << "(own) (own)" << true << 1;
        QTest::newRow("list") << QStringList{"Option2"} << "4 5s 6" << "(own) (own)" << true << 1;
        // Only the visibility changes: the flag stays 1 although the switch is gone.
        QTest::newRow("random hides the switch") << QStringList{"Option3"} << "4 5 6s" << "(own) (own)" << false << 1;
        QTest::newRow("repeat at start") << QStringList{"go"} << "4s 5 6" << "7s 7" << true << 1;
        QTest::newRow("no repeat") << QStringList{"nogo"} << "4s 5 6" << "7 7s" << true << 0;
        // Each half of the switch sets its own state and does not toggle, so a second click
        // changes nothing.
        QTest::newRow("no repeat twice") << QStringList{"nogo", "nogo"} << "4s 5 6" << "7 7s" << true << 0;
        QTest::newRow("repeat after no repeat") << QStringList{"nogo", "go"} << "4s 5 6" << "7s 7" << true << 1;
        QTest::newRow("random keeps no repeat") << QStringList{"nogo", "Option3"} << "4 5 6s" << "7 7s" << false << 0;
        // The flag and both pictures outlast the time the switch was hidden.
        QTest::newRow("list after random shows the switch as it was")
            << QStringList{"nogo", "Option3", "Option2"} << "4 5s 6" << "7 7s" << true << 0;
        QTest::newRow("single after random shows the switch as it was")
            << QStringList{"go", "Option3", "Option1"} << "4s 5 6" << "7s 7" << true << 1;
        QTest::newRow("random to list") << QStringList{"Option3", "Option2"} << "4 5s 6" << "(own) (own)" << true << 1;
        QTest::newRow("list to single") << QStringList{"Option2", "Option1"} << "4s 5 6" << "(own) (own)" << true << 1;
    }

    void choices()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, optionLooks);
        QFETCH(QString, switchLooks);
        QFETCH(bool, switchVisible);
        QFETCH(int, repeatflag);

        FormFixture f(catalogueOf({{"http://t/0.wav", "Zero"}, {"http://t/1.wav", "One"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        // The second entry is selected so that a choice that reset the selection to 0 would be
        // noticed at the end.
        w.List1->setListIndex(1);
        for (const QString &name : clicks) {
            // The supervisor may have switched the timer off since: every choice arms it again.
            w.Timer1->setEnabled(false);
            QTest::mouseClick(w.findChild<QWidget *>(name), Qt::LeftButton);
            QVERIFY2(w.Timer1->Enabled(), qPrintable(name));
        }

        // Shortens a picture name to the form used in the rows, so "lastbutton4s" becomes "4s";
        // "(own)" passes through unchanged.
        auto shortLook = [&w](const auto *control) { return lookOf(w, control).remove(QStringLiteral("lastbutton")); };
        QCOMPARE(shortLook(w.Option1) + u' ' + shortLook(w.Option2) + u' ' + shortLook(w.Option3), optionLooks);
        QCOMPARE(shortLook(w.go) + u' ' + shortLook(w.nogo), switchLooks);
        QCOMPARE(w.go->isVisible(), switchVisible);
        QCOMPARE(w.nogo->isVisible(), switchVisible);
        QCOMPARE(int(w.repeatflag), repeatflag);
        // The chosen option is the one the user clicked last.
        const QString lastOption = [&] {
            // Searches from the last click back and skips go and nogo. For nogo, Option3, Option2
            // it finds Option2; for nogo alone it falls through to Option1, the choice at start.
            for (auto it = clicks.crbegin(); it != clicks.crend(); ++it)
                if (it->startsWith(QLatin1String("Option")))
                    return *it;
            return QStringLiteral("Option1");
        }();
        QVERIFY(w.findChild<PictureOption *>(lastOption)->Value());
        // The choices reach neither the player nor the lists.
        QCOMPARE(f.player.log, QStringList{"URL="});
        QCOMPARE(w.List1->ListIndex(), std::int16_t(1));
    }

    // The hidden switch takes no clicks: a click where nogo stands does not change repeatflag.
    void hiddenSwitchCannotBeClicked()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QTest::mouseClick(w.Option3, Qt::LeftButton);
        // The click on Option3 has just armed the timer. Switched off here, it can show below
        // whether the next click reached a handler.
        w.Timer1->setEnabled(false);
        // Sent to the window and not to nogo itself, so that Qt decides which widget lies under
        // the point, as with a real mouse.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.nogo->geometry().center());
        QCOMPARE(w.repeatflag, std::int16_t(1));
        QVERIFY(!w.Timer1->Enabled());
        QCOMPARE(lookOf(w, w.nogo), QStringLiteral("(own)"));

        // Shown again, the same place reaches it.
        QTest::mouseClick(w.Option2, Qt::LeftButton);
        // The same point now sets the flag to 0, which proves that the first click missed because
        // the switch was hidden and not because the position was wrong.
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, w.nogo->geometry().center());
        QCOMPARE(w.repeatflag, std::int16_t(0));
    }
};

TUNEBROOK_TEST_MAIN(TestSelectors)
#include "test_selectors.moc"

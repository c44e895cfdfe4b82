// The one-second supervisor: what a tick asks of the player, where it leaves the selection and
// whether it leaves the timer running, for every mode, repeat value, play state and list.

#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/pictureoption.h"
#include "platform/timercontrol.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

#include <QElapsedTimer>

namespace {

Entries tracks(int n)
{
    Entries e;
    for (int i = 0; i < n; ++i)
        e.push_back({QStringLiteral("http://t/%1.wav").arg(i), QStringLiteral("Track %1").arg(i)});
    return e;
}

// One tick as the platform raises it: only while the timer is enabled.
void tick(Form1 &w)
{
    QVERIFY(w.Timer1->Enabled());
    emit w.Timer1->Timer();
}

// Notes the selection whenever the player's state changes, so the log shows whether a tick
// selected the title before or after giving its URL.
void noteSelectionOnNotification(FormFixture &f)
{
    QObject::connect(&f.player, &MediaPlayer::PlayStateChange, f.form.get(),
                     [&f] { f.player.log << QStringLiteral("@sel=%1").arg(f.form->List1->ListIndex()); });
}

} // namespace

class TestSupervisor : public QObject {
    Q_OBJECT

private slots:
    void ticks_data()
    {
        QTest::addColumn<int>("mode");        // 1 single, 2 list, 3 random
        QTest::addColumn<int>("repeatflag");
        QTest::addColumn<int>("state");       // play state at the tick
        QTest::addColumn<int>("count");       // titles in the list
        QTest::addColumn<int>("selected");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<bool>("timerAfter");
        QTest::addColumn<int>("drawsMade");

        const QList<double> none;
        auto url = [](int i) { return QStringLiteral("URL=http://t/%1.wav").arg(i); };

        // Single track: loop from repeatflag once, then the timer goes off; state and lists unread.
        QTest::newRow("single, repeat") << 1 << 1 << 3 << 3 << 0 << none << QStringList{"loop=1"} << 0 << false << 0;
        QTest::newRow("single, no repeat") << 1 << 0 << 1 << 3 << 2 << none << QStringList{"loop=0"} << 2 << false << 0;
        QTest::newRow("single, repeatflag neither") << 1 << 2 << 1 << 3 << 0 << none << QStringList{} << 0 << true << 0;

        // List with repeat.
        QTest::newRow("list, playing") << 2 << 1 << 3 << 3 << 0 << none << QStringList{"loop=0"} << 0 << true << 0;
        QTest::newRow("list, advance") << 2 << 1 << 1 << 3 << 0 << none
                                       << QStringList{"loop=0", url(1), "@sel=1"} << 1 << true << 0;
        QTest::newRow("list, advance from no selection")
            << 2 << 1 << 1 << 3 << -1 << none << QStringList{"loop=0", url(0), "@sel=0"} << 0 << true << 0;
        QTest::newRow("list, wrap after the last")
            << 2 << 1 << 1 << 3 << 2 << none << QStringList{"loop=0", url(0), "@sel=2"} << 0 << true << 0;
        QTest::newRow("list, one title wraps to itself")
            << 2 << 1 << 1 << 1 << 0 << none << QStringList{"loop=0", url(0), "@sel=0"} << 0 << true << 0;
        QTest::newRow("list, paused at the last") << 2 << 1 << 2 << 3 << 2 << none << QStringList{"loop=0"} << 2 << true << 0;
        QTest::newRow("list, ready after stop") << 2 << 1 << 10 << 3 << 1 << none << QStringList{"loop=0"} << 1 << true << 0;
        QTest::newRow("list, undefined") << 2 << 1 << 0 << 3 << -1 << none << QStringList{"loop=0"} << -1 << true << 0;
        QTest::newRow("list, busy") << 2 << 1 << 6 << 3 << 0 << none << QStringList{"loop=0"} << 0 << true << 0;

        // List without repeat.
        QTest::newRow("list no repeat, advance")
            << 2 << 0 << 1 << 3 << 1 << none << QStringList{"loop=0", url(2), "@sel=2"} << 2 << true << 0;
        QTest::newRow("list no repeat, advance from no selection")
            << 2 << 0 << 1 << 3 << -1 << none << QStringList{"loop=0", url(0), "@sel=0"} << 0 << true << 0;
        QTest::newRow("list no repeat, halt after the last")
            << 2 << 0 << 1 << 3 << 2 << none << QStringList{"loop=0"} << 2 << false << 0;
        QTest::newRow("list no repeat, playing the last")
            << 2 << 0 << 3 << 3 << 2 << none << QStringList{"loop=0"} << 2 << true << 0;
        QTest::newRow("list no repeat, one title halts")
            << 2 << 0 << 1 << 1 << 0 << none << QStringList{"loop=0"} << 0 << false << 0;
        QTest::newRow("list no repeat, empty list halts")
            << 2 << 0 << 1 << 0 << -1 << none << QStringList{"loop=0"} << -1 << false << 0;
        QTest::newRow("list no repeat, paused") << 2 << 0 << 2 << 3 << 0 << none << QStringList{"loop=0"} << 0 << true << 0;
        // No row of the table applies: nothing at all.
        QTest::newRow("list, repeatflag neither") << 2 << 2 << 1 << 3 << 0 << none << QStringList{} << 0 << true << 0;

        // Random: the URL first, then the selection; k is the integer part of r times n.
        QTest::newRow("random, playing") << 3 << 1 << 3 << 3 << 0 << QList<double>{0.5} << QStringList{"loop=0"} << 0
                                         << true << 0;
        QTest::newRow("random, paused") << 3 << 0 << 2 << 3 << 0 << QList<double>{0.5} << QStringList{"loop=0"} << 0
                                        << true << 0;
        QTest::newRow("random, middle draw") << 3 << 1 << 1 << 3 << 0 << QList<double>{0.5}
                                             << QStringList{"loop=0", url(1), "@sel=0"} << 1 << true << 1;
        QTest::newRow("random, lowest draw") << 3 << 1 << 1 << 3 << 2 << QList<double>{0.0}
                                             << QStringList{"loop=0", url(0), "@sel=2"} << 0 << true << 1;
        QTest::newRow("random, highest draw") << 3 << 0 << 1 << 3 << 0 << QList<double>{0.99999}
                                              << QStringList{"loop=0", url(2), "@sel=0"} << 2 << true << 1;
        QTest::newRow("random, just above a third") << 3 << 0 << 1 << 3 << -1 << QList<double>{0.34}
                                                    << QStringList{"loop=0", url(1), "@sel=-1"} << 1 << true << 1;
        QTest::newRow("random, the same title again") << 3 << 1 << 1 << 3 << 1 << QList<double>{0.4}
                                                      << QStringList{"loop=0", url(1), "@sel=1"} << 1 << true << 1;
        QTest::newRow("random, one title") << 3 << 1 << 1 << 1 << 0 << QList<double>{0.99}
                                           << QStringList{"loop=0", url(0), "@sel=0"} << 0 << true << 1;
        QTest::newRow("random, empty list") << 3 << 1 << 1 << 0 << -1 << QList<double>{0.7}
                                            << QStringList{"loop=0", "URL=", "@sel=-1"} << -1 << true << 1;
        QTest::newRow("random ignores repeatflag") << 3 << 2 << 1 << 3 << 0 << QList<double>{0.7}
                                                   << QStringList{"loop=0", url(2), "@sel=0"} << 2 << true << 1;
    }

    void ticks()
    {
        QFETCH(int, mode);
        QFETCH(int, repeatflag);
        QFETCH(int, state);
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(QList<double>, draws);
        QFETCH(QStringList, calls);
        QFETCH(int, selectedAfter);
        QFETCH(bool, timerAfter);
        QFETCH(int, drawsMade);

        FormFixture f(catalogueOf(tracks(count)));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        PictureOption *options[] = {w.Option1, w.Option2, w.Option3};
        options[mode - 1]->setChecked(true);
        w.repeatflag = std::int16_t(repeatflag);
        w.List1->setListIndex(selected);
        // The player holds the track that was playing, whatever its state.
        f.player.presetState(state, state == 0 || state == 10 ? QString() : QStringLiteral("http://t/x.wav"));
        if (!draws.isEmpty())
            f.random.draws.assign(draws.begin(), draws.end());
        w.Timer1->setEnabled(true);
        f.player.log.clear();
        noteSelectionOnNotification(f);
        const int stateReads = f.player.stateReads;

        tick(w);

        QCOMPARE(f.player.log, calls);
        QCOMPARE(int(w.List1->ListIndex()), selectedAfter);
        QCOMPARE(w.Timer1->Enabled(), timerAfter);
        QCOMPARE(f.random.drawCount, drawsMade);
        QCOMPARE(f.random.randomizeCount, mode == 3 ? 1 : 0); // reseeded at every random tick
        if (mode == 1)
            QCOMPARE(f.player.stateReads, stateReads);
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
        QVERIFY(!w.ended());
    }

    // List mode with repeat over an empty list meets the end-of-list test; the wrap has no first
    // title to give, and the tick must stay within the list's limits.
    void wrapOverAnEmptyListStaysWithinTheList()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.Option2->setChecked(true);
        f.player.presetState(MediaPlayer::Stopped, QStringLiteral("http://t/x.wav"));
        w.Timer1->setEnabled(true);
        f.player.log.clear();
        tick(w);
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
        QVERIFY(!w.ended());
        QCOMPARE(w.List1->ListIndex(), std::int16_t(-1));
        QCOMPARE(f.player.log.value(0), QStringLiteral("loop=0"));
    }

    // List play through three titles without repeat: it halts after the last; go brings it back
    // and the next tick wraps to the first. A tick that starts a title leaves the transport looks.
    void listPlayHaltsAndGoResumesIt()
    {
        FormFixture f(catalogueOf(tracks(3)));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QTest::mouseClick(w.nogo, Qt::LeftButton);
        QTest::mouseClick(w.Option2, Qt::LeftButton);
        w.List1->setListIndex(0);
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        QCOMPARE(lookOf(w, w.Image1), QStringLiteral("lastbutton1s"));

        QStringList played{f.player.URL()};
        for (int i = 0; i < 2; ++i) {
            tick(w); // playing: only the loop
            f.player.setState(MediaPlayer::Stopped);
            tick(w);
            played << f.player.URL();
        }
        QCOMPARE(played, (QStringList{"http://t/0.wav", "http://t/1.wav", "http://t/2.wav"}));
        QCOMPARE(lookOf(w, w.Image1), QStringLiteral("lastbutton1s"));
        QCOMPARE(lookOf(w, w.Image3), QStringLiteral("lastbutton3"));

        f.player.setState(MediaPlayer::Stopped);
        tick(w);
        QVERIFY(!w.Timer1->Enabled());
        QCOMPARE(w.List1->ListIndex(), std::int16_t(2));

        QTest::mouseClick(w.go, Qt::LeftButton);
        tick(w);
        QCOMPARE(f.player.URL(), QStringLiteral("http://t/0.wav"));
        QCOMPARE(w.List1->ListIndex(), std::int16_t(0));
        QVERIFY(w.Timer1->Enabled());
    }

    // Single track: the first tick applies the repeat switch and stops the supervisor; a click on
    // the switch arms it again so that the new value reaches the player. From single track with
    // repeat to list mode the loop goes off, so the playing track ends and the next can follow.
    void singleTrackTakesANewRepeatValue()
    {
        FormFixture f(catalogueOf(tracks(2)));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        w.List1->setListIndex(1);
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        f.player.log.clear();
        tick(w);
        QVERIFY(!w.Timer1->Enabled());
        QTest::mouseClick(w.nogo, Qt::LeftButton);
        tick(w);
        QVERIFY(!w.Timer1->Enabled());
        QTest::mouseClick(w.go, Qt::LeftButton);
        tick(w);
        QVERIFY(!w.Timer1->Enabled());
        QTest::mouseClick(w.Option2, Qt::LeftButton);
        tick(w);
        QCOMPARE(f.player.log, (QStringList{"loop=1", "loop=0", "loop=1", "loop=0"}));
        QVERIFY(w.Timer1->Enabled());
    }

    // A collection switch leaves no title selected; list play goes on with the new list's first.
    void listPlayAfterACollectionSwitch()
    {
        FormFixture f(catalogueOf(tracks(2), {{"http://t/second.wav", "Second"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QTest::mouseClick(w.Option2, Qt::LeftButton);
        w.List1->setListIndex(0);
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        f.player.setState(MediaPlayer::Stopped); // the track ended
        QTest::mouseClick(w.musicselect3, Qt::LeftButton);
        QCOMPARE(w.List1->ListIndex(), std::int16_t(-1));
        tick(w);
        QCOMPARE(f.player.URL(), QStringLiteral("http://t/second.wav"));
        QCOMPARE(w.List1->ListIndex(), std::int16_t(0));
    }

    // The timer really ticks about once a second while enabled.
    void timerTicksEverySecond()
    {
        FormFixture f;
        QVERIFY(f.load());
        Form1 &w = *f.form;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w.go, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(f.player.log.contains(QStringLiteral("loop=1")), 3000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 900 && elapsed < 2000, qPrintable(QString::number(elapsed)));
        QVERIFY(!w.Timer1->Enabled());
    }
};

TUNEBROOK_TEST_MAIN(TestSupervisor)
#include "test_supervisor.moc"

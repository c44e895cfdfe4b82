// Play, pause and stop: the looks they give, what they ask of the player and in which order, and
// the no-track box.

#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/messagebox.h"
#include "platform/timercontrol.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

namespace {

// The three transport looks in short: "1s 2 3" is lastbutton1s, lastbutton2, lastbutton3.
QString transportLooks(const Form1 &w)
{
    // The position in the text tells the button and the word there its look, so "1 2s 3" means
    // that Image2 shows lastbutton2s.
    QStringList parts;
    for (const ImageControl *button : {w.Image1, w.Image2, w.Image3})
        parts << lookOf(w, button).remove(QStringLiteral("lastbutton"));
    return parts.join(u' ');
}

// The reverse of transportLooks: with "1 2s 3" Image2 gets the look of lastbutton2s. The text
// needs three words split by single spaces, because the loop reads parts[0] to parts[2], and each
// word must complete the name of a control on the form.
void giveTransportLooks(Form1 &w, const QString &looks)
{
    const QStringList parts = looks.split(u' ');
    ImageControl *buttons[] = {w.Image1, w.Image2, w.Image3};
    for (int i = 0; i < 3; ++i)
        Form1::look(buttons[i], w.findChild<ImageControl *>(QStringLiteral("lastbutton") + parts[i]));
}

} // namespace

// Qt Test pairs the two slots by name: clicks_data() fills a table, and clicks() runs once for
// each row with a form and player of its own, so no row sees what another left behind.
class TestTransport : public QObject {
    Q_OBJECT

private slots:
    // Values are streamed in the order of the columns, and clicks() fetches them by name and type,
    // so a new column needs a value in each row and a matching QFETCH.
    void clicks_data()
    {
        QTest::addColumn<QString>("button");    // Image1, Image2 or Image3
        QTest::addColumn<int>("state");         // play state at the click
        QTest::addColumn<QString>("held");      // URL the player holds
        QTest::addColumn<int>("selected");      // List1's index; entry 2 has an empty URL
        QTest::addColumn<bool>("emptyLists");
        QTest::addColumn<QString>("looksBefore");
        QTest::addColumn<bool>("timerBefore");
        QTest::addColumn<QStringList>("calls"); // "@looks timer" is a notification and what showed then
        QTest::addColumn<QString>("looksAfter");
        QTest::addColumn<bool>("timerAfter");
        QTest::addColumn<bool>("noTrackBox");
        QTest::addColumn<QString>("urlAfter");

        // These must match entries 0 and 1 of the catalogue that clicks() builds, since List1's
        // index chooses the entry and the log holds its URL.
        const QString u0 = QStringLiteral("http://t/0.wav");
        const QString u1 = QStringLiteral("http://t/1.wav");
        const QString none;

        // Play resumes a paused track: play first, then the look; lists and timer untouched.
        QTest::newRow("play, paused, other title chosen")
            << "Image1" << 2 << u0 << 1 << false << "1 2s 3" << false
            << QStringList{"play", "@1 2s 3 off"} << "1s 2 3" << false << false << u0;
        // A paused track resumes without a chosen title and without the box. The timer is on here
        // and off in the row above, and keeps its setting both times.
        QTest::newRow("play, paused, nothing chosen")
            << "Image1" << 2 << u0 << -1 << false << "1 2s 3" << true
            << QStringList{"play", "@1 2s 3 on"} << "1s 2 3" << true << false << u0;
        // In every other state play loads the chosen title: URL, look, context menu, timer, play.
        QTest::newRow("play, undefined")
            << "Image1" << 0 << none << 0 << false << "1 2 3" << false
            << QStringList{"URL=" + u0, "@1 2 3 off", "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true
            << false << u0;
        // The player is already in the state that loading leads to in this test (1, stopped), so
        // putting the URL changes no state and there is no "@" entry before contextmenu=0.
        QTest::newRow("play, stopped, the same URL again")
            << "Image1" << 1 << u0 << 0 << false << "1 2 3s" << false
            << QStringList{"URL=" + u0, "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true << false << u0;
        QTest::newRow("play, playing, another title")
            << "Image1" << 3 << u0 << 1 << false << "1s 2 3" << true
            << QStringList{"URL=" + u1, "@1s 2 3 on", "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true
            << false << u1;
        // Looks and timer start out at odds with state 3, so the closing "1s 2 3" and "on" must
        // come from the click. The first notification still shows the old ones, which pins the URL
        // ahead of both.
        QTest::newRow("play, playing, the same title anew")
            << "Image1" << 3 << u0 << 0 << false << "1 2 3s" << false
            << QStringList{"URL=" + u0, "@1 2 3s off", "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true
            << false << u0;
        QTest::newRow("play, ready after a stop")
            << "Image1" << 10 << none << 1 << false << "1 2 3s" << true
            << QStringList{"URL=" + u1, "@1 2 3s on", "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true
            << false << u1;
        QTest::newRow("play, busy")
            << "Image1" << 6 << u0 << 1 << false << "1s 2 3" << false
            << QStringList{"URL=" + u1, "@1s 2 3 off", "contextmenu=0", "play", "@1s 2 3 on"} << "1s 2 3" << true
            << false << u1;
        // No URL after the put: the box, and nothing else but the URL already given.
        QTest::newRow("play, nothing chosen")
            << "Image1" << 0 << none << -1 << false << "1 2 3" << false
            << QStringList{"URL="} << "1 2 3" << false << true << none;
        // Here a track is held, so taking its URL away makes the player notify, unlike in the row
        // above. Look and timer stay as they were.
        QTest::newRow("play, nothing chosen drops the ended track")
            << "Image1" << 1 << u0 << -1 << false << "1 2s 3" << true
            << QStringList{"URL=", "@1 2s 3 on"} << "1 2s 3" << true << true << none;
        QTest::newRow("play, chosen entry without URL")
            << "Image1" << 0 << none << 2 << false << "1 2 3s" << false
            << QStringList{"URL="} << "1 2 3s" << false << true << none;
        QTest::newRow("play, empty lists")
            << "Image1" << 10 << none << -1 << true << "1 2 3s" << false
            << QStringList{"URL="} << "1 2 3s" << false << true << none;

        // Pause: the look first, then pause, in every state.
        QTest::newRow("pause, playing")
            << "Image2" << 3 << u0 << 0 << false << "1s 2 3" << true
            << QStringList{"pause", "@1 2s 3 on"} << "1 2s 3" << true << false << u0;
        // The pause look does not wait for a change of state: the player gets the call, sends no
        // notification, and Image2 still turns to 2s.
        QTest::newRow("pause, nothing loaded")
            << "Image2" << 0 << none << -1 << false << "1 2 3" << false
            << QStringList{"pause"} << "1 2s 3" << false << false << none;
        QTest::newRow("pause, stopped")
            << "Image2" << 1 << u0 << 0 << false << "1 2 3s" << true
            << QStringList{"pause"} << "1 2s 3" << true << false << u0;
        QTest::newRow("pause, paused")
            << "Image2" << 2 << u0 << 0 << false << "1 2s 3" << false
            << QStringList{"pause"} << "1 2s 3" << false << false << u0;

        // Stop: the look first; a held URL is stopped and cleared.
        QTest::newRow("stop, nothing loaded")
            << "Image3" << 0 << none << 0 << false << "1s 2 3" << false
            << QStringList{} << "1 2 3s" << false << false << none;
        // The player notifies twice, once for the stop and once for the cleared URL. Both entries
        // say "on" because the stop button leaves Timer1 alone.
        QTest::newRow("stop, playing")
            << "Image3" << 3 << u0 << 0 << false << "1s 2 3" << true
            << QStringList{"stop", "@1 2 3s on", "URL=", "@1 2 3s on"} << "1 2 3s" << true << false << none;
        QTest::newRow("stop, paused")
            << "Image3" << 2 << u0 << 0 << false << "1 2s 3" << false
            << QStringList{"stop", "@1 2 3s off", "URL=", "@1 2 3s off"} << "1 2 3s" << false << false << none;
    }

    void clicks()
    {
        QFETCH(QString, button);
        QFETCH(int, state);
        QFETCH(QString, held);
        QFETCH(int, selected);
        QFETCH(bool, emptyLists);
        QFETCH(QString, looksBefore);
        QFETCH(bool, timerBefore);
        QFETCH(QStringList, calls);
        QFETCH(QString, looksAfter);
        QFETCH(bool, timerAfter);
        QFETCH(bool, noTrackBox);
        QFETCH(QString, urlAfter);

        FormFixture f(catalogueOf({{"http://t/0.wav", "Zero"}, {"http://t/1.wav", "One"}, {"", "No URL"}}));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        // A loaded track only starts on play(), so play's own notification shows what was set before it.
        f.player.stateAfterLoad = MediaPlayer::Stopped;
        f.player.presetState(state, held);
        if (emptyLists) {
            w.List1->Clear();
            w.List2->Clear();
        }
        w.List1->setListIndex(selected);
        giveTransportLooks(w, looksBefore);
        w.Timer1->setEnabled(timerBefore);
        // Clearing comes after all the set-up, so that the log holds nothing but what the click
        // causes.
        f.player.log.clear();
        // Qt runs directly connected slots in the order of connection, so this one sees the window
        // after any slot connected during load() has run. Its entries go into the same log as the
        // player's calls, which lets one comparison check looks, timer and calls in order.
        connect(&f.player, &MediaPlayer::PlayStateChange, &w, [&] {
            f.player.log << QStringLiteral("@") + transportLooks(w)
                    + (w.Timer1->Enabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
        });

        QTest::mouseClick(w.findChild<ImageControl *>(button), Qt::LeftButton);

        // Order counts here: a look set after play() instead of before it would leave the old look
        // in the last "@" entry.
        QCOMPARE(f.player.log, calls);
        QCOMPARE(transportLooks(w), looksAfter);
        QCOMPARE(w.Timer1->Enabled(), timerAfter);
        QCOMPARE(f.player.URL(), urlAfter);
        // QCOMPARE needs both sides to have the same type, and the conditional alone yields an
        // int.
        QCOMPARE(w.List1->ListIndex(), std::int16_t(emptyLists ? -1 : selected));
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
        if (noTrackBox) {
            QCOMPARE(f.boxes.shown.size(), std::size_t(1));
            QCOMPARE(f.boxes.shown[0].prompt, QStringLiteral("尚未點選任何曲目"));
            QCOMPARE(f.boxes.shown[0].title, QStringLiteral("錯誤"));
            QCOMPARE(f.boxes.shown[0].buttons, vb::vbOKOnly);
            // Loading a title turns the context menu off ("contextmenu=0" in the rows); when the
            // box is shown, the click must not have got that far.
            QVERIFY(f.player.contextMenu);
        } else {
            QCOMPARE(f.boxes.shown.size(), std::size_t(0));
        }
    }
};

TUNEBROOK_TEST_MAIN(TestTransport)
#include "test_transport.moc"

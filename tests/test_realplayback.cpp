// Playback through the real window handlers, real Timer1 ticks and the real GStreamer player
// (a fakesink that keeps real time), with short tracks from a loopback server; for the boxes, also
// the real message boxes.

#include "platform/gstmediaplayer.h"
#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/pictureoption.h"
#include "platform/randomness.h"
#include "platform/timercontrol.h"
#include "support/fakes.h"
#include "support/loopbackserver.h"
#include "support/testmain.h"
#include "support/wavtone.h"
#include "window/form1.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

struct Rig {
    LoopbackServer server;
    GstMediaPlayer player{GstMediaPlayer::Options{QStringLiteral("fakesink sync=true"), std::chrono::seconds(2),
                                                  std::chrono::seconds(3)}};
    FakeInet inet;
    FakeShell shell;
    ScriptedMessageBoxes boxes;
    RecordingErrorReport errors;
    ClockRandomness random;
    std::unique_ptr<Form1> form;

    // With realBoxes the window's boxes are those, else the scripted ones.
    explicit Rig(const QStringList &paths, QtMessageBoxes *realBoxes = nullptr)
    {
        for (int i = 1; i <= 3; ++i) {
            const std::string body = wavTone(1.2, 330.0 + 110.0 * i);
            server.server.Get("/" + std::to_string(i) + ".wav", [body](const httplib::Request &, httplib::Response &res) {
                res.set_content(body, "audio/wav");
            });
        }
        // Claims to be a sound and is not.
        server.server.Get("/text.wav", [](const httplib::Request &, httplib::Response &res) {
            res.set_content(std::string(4000, 'x'), "audio/wav");
        });
        server.start();
        QByteArray catalogue = "1.7\r\n";
        for (const QString &p : paths) {
            const QString item = p.startsWith(u'/') ? server.base() + p + QStringLiteral("|") + p : p;
            catalogue += (item + QStringLiteral("\r\n")).toLatin1();
        }
        inet.body = catalogue;
        MessageBoxes *windowBoxes = realBoxes ? static_cast<MessageBoxes *>(realBoxes) : &boxes;
        Form1Services services{&player, &inet, &shell, windowBoxes, &errors, &random,
                               fakeWebPanel(),
                               {server.base(), server.base(), server.base()}};
        form = std::make_unique<Form1>(services);
        if (realBoxes)
            realBoxes->setParent(form.get());
        if (form->Form_Load())
            form->showAfterLoad();
    }

    // The track requests the server saw, in order: "1", "2", "dead", ...
    QStringList played() const
    {
        QStringList out;
        for (const QString &r : server.requests()) {
            if (r.startsWith(QLatin1String("GET /")) && r.endsWith(QLatin1String(".wav")))
                out << r.mid(5, r.size() - 9);
        }
        return out;
    }

    void selectAndPlay(int index)
    {
        form->List1->setListIndex(index);
        QTest::mouseClick(form->Image1, Qt::LeftButton);
    }
};

} // namespace

class TestRealPlayback : public QObject {
    Q_OBJECT

private slots:
    void listModeWithRepeatWrapsAndMeasuresTheGap()
    {
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("/2.wav"), QStringLiteral("/3.wav")});
        QVERIFY(rig.form->isVisible());
        QTest::mouseClick(rig.form->Option2, Qt::LeftButton);
        QVERIFY(rig.form->Option2->Value());

        // The gap: from the player reporting the end of a track to the first audio of the next.
        QElapsedTimer clock;
        clock.start();
        qint64 endedAt = -1;
        std::vector<qint64> gaps;
        connect(&rig.player, &MediaPlayer::PlayStateChange, this, [&](int state) {
            if (state == MediaPlayer::Stopped)
                endedAt = clock.elapsed();
        });
        connect(&rig.player, &GstMediaPlayer::audioStarted, this, [&] {
            if (endedAt >= 0)
                gaps.push_back(clock.elapsed() - endedAt);
            endedAt = -1;
        });

        rig.selectAndPlay(0);
        QTRY_COMPARE_WITH_TIMEOUT(rig.form->Caption(), rig.form->basecaption + QStringLiteral("  [音樂播放中...]"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(gaps.size() >= 5, 30000);
        const QStringList order = rig.played();
        QCOMPARE(order.mid(0, 4), (QStringList{"1", "2", "3", "1"}));
        QVERIFY(rig.form->Timer1->Enabled());
        QCOMPARE(rig.errors.reports.size(), std::size_t(0));

        std::sort(gaps.begin(), gaps.end());
        const qint64 median = gaps[gaps.size() / 2];
        qInfo("gap from the end of a track to the next one's first audio: median %lld ms over %zu transitions "
              "(min %lld, max %lld)",
              median, gaps.size(), gaps.front(), gaps.back());
        QVERIFY2(median < 1200, qPrintable(QStringLiteral("median gap %1 ms").arg(median)));
    }

    void listModeWithoutRepeatStopsAfterTheLast()
    {
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("/2.wav"), QStringLiteral("/3.wav")});
        QTest::mouseClick(rig.form->nogo, Qt::LeftButton);
        QCOMPARE(rig.form->repeatflag, std::int16_t(0));
        QTest::mouseClick(rig.form->Option2, Qt::LeftButton);
        rig.selectAndPlay(0);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form->Timer1->Enabled(), 15000);
        QCOMPARE(rig.played(), (QStringList{"1", "2", "3"}));
        QCOMPARE(rig.player.playState(), int(MediaPlayer::Stopped));
        QCOMPARE(rig.form->List1->ListIndex(), std::int16_t(2));
    }

    void singleTrackWithRepeatPlaysItAgain()
    {
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("/2.wav")});
        QSignalSpy starts(&rig.player, &GstMediaPlayer::audioStarted);
        rig.selectAndPlay(0);
        // The first tick sets the loop and switches the supervisor off; the player repeats by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form->Timer1->Enabled(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(starts.count() >= 3, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.player.playState(), int(MediaPlayer::Playing), 3000); // the first buffer can come before PLAYING is reported
        QVERIFY(!rig.played().contains(QStringLiteral("2")));
        QCOMPARE(rig.form->List1->ListIndex(), std::int16_t(0));
    }

    void aDeadLinkIsPassedOver()
    {
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("/dead.wav"), QStringLiteral("/3.wav")});
        QTest::mouseClick(rig.form->nogo, Qt::LeftButton);
        QTest::mouseClick(rig.form->Option2, Qt::LeftButton);
        rig.selectAndPlay(0);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form->Timer1->Enabled(), 20000);
        QCOMPARE(rig.played(), (QStringList{"1", "dead", "3"}));
        QCOMPARE(rig.boxes.shown.size(), std::size_t(0));
        QCOMPARE(rig.errors.reports.size(), std::size_t(0));
    }

    void switchIsRefusedWhilePlayingAndAllowedAfterStop()
    {
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("******"), QStringLiteral("/2.wav")});
        QCOMPARE(rig.form->List1->ListCount(), std::int16_t(2));
        QSignalSpy starts(&rig.player, &GstMediaPlayer::audioStarted);
        rig.selectAndPlay(0);
        QTRY_COMPARE_WITH_TIMEOUT(starts.count(), 1, 5000);

        QTest::mouseClick(rig.form->musicselect3, Qt::LeftButton);
        QCOMPARE(rig.boxes.shown.size(), std::size_t(1));
        QCOMPARE(rig.boxes.shown[0].prompt, QStringLiteral("請先將音樂停止，才可更換清單"));
        QCOMPARE(rig.form->List1->ListCount(), std::int16_t(2));

        QTest::mouseClick(rig.form->Image3, Qt::LeftButton);
        QTest::mouseClick(rig.form->musicselect3, Qt::LeftButton);
        QCOMPARE(rig.boxes.shown.size(), std::size_t(1));
        QCOMPARE(rig.form->List1->ListCount(), std::int16_t(1));
        QCOMPARE(rig.form->List2->List(0), rig.server.base() + QStringLiteral("/2.wav"));
    }

    // A modal box blocks the window's input, not its timer or the player: while the refusal box
    // stands open in its own loop, the track ends and the next tick starts the next one.
    void listPlayGoesOnWhileABoxIsOpen()
    {
        QtMessageBoxes realBoxes;
        Rig rig({QStringLiteral("/1.wav"), QStringLiteral("/2.wav"), QStringLiteral("******"), QStringLiteral("/3.wav")},
                &realBoxes);
        QTest::mouseClick(rig.form->Option2, Qt::LeftButton);
        QSignalSpy starts(&rig.player, &GstMediaPlayer::audioStarted);
        rig.selectAndPlay(0);
        QTRY_COMPARE_WITH_TIMEOUT(starts.count(), 1, 5000);

        // Watched from inside the box's loop; the box is closed once the next track sounds, or
        // after long enough that it should have.
        QString boxText;
        bool nextStartedWhileOpen = false;
        QString urlWhileOpen;
        QElapsedTimer openFor;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!openFor.isValid()) {
                openFor.start();
                boxText = box->text();
            }
            if (starts.count() >= 2 || openFor.elapsed() > 8000) {
                nextStartedWhileOpen = starts.count() >= 2;
                urlWhileOpen = rig.player.URL();
                box->button(QMessageBox::Ok)->click();
            }
        });
        watch.start();
        QTest::mouseClick(rig.form->musicselect3, Qt::LeftButton); // returns once the box is closed
        watch.stop();

        QCOMPARE(boxText, QStringLiteral("請先將音樂停止，才可更換清單"));
        QVERIFY(openFor.isValid());
        QVERIFY(nextStartedWhileOpen);
        QCOMPARE(urlWhileOpen, rig.server.base() + QStringLiteral("/2.wav"));
        QCOMPARE(rig.played().mid(0, 2), (QStringList{"1", "2"}));
        QCOMPARE(rig.form->List1->ListIndex(), std::int16_t(1));
        QCOMPARE(rig.form->List1->ListCount(), std::int16_t(3)); // the switch was refused
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // What the real player says about a track it cannot play reaches the caption whole.
    void aFailedTrackShowsInTheCaption_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << "/dead.wav" << "找不到曲目";
        QTest::newRow("not a sound") << "/text.wav" << "不是可播放的音訊";
        QTest::newRow("not a web address") << "ftp://127.0.0.1/1.wav|ftp" << "不支援的位址";
    }

    void aFailedTrackShowsInTheCaption()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        Rig rig({entry});
        QCOMPARE(rig.form->basecaption, QStringLiteral("清泉琴韻Ver1.7"));
        rig.selectAndPlay(0);
        const QString failed = QStringLiteral("清泉琴韻Ver1.7  [無法播放：") + reason + QStringLiteral("]");
        QTRY_COMPARE_WITH_TIMEOUT(rig.form->Caption(), failed, 8000);
        QCOMPARE(rig.player.playState(), int(MediaPlayer::Stopped));
        // Single-track mode: the first tick switches the supervisor off; the caption stays.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.form->Timer1->Enabled(), 3000);
        QCOMPARE(rig.form->Caption(), failed);
        QCOMPARE(rig.boxes.shown.size(), std::size_t(0));
        QCOMPARE(rig.errors.reports.size(), std::size_t(0));
    }
};

TUNEBROOK_TEST_MAIN(TestRealPlayback)
#include "test_realplayback.moc"

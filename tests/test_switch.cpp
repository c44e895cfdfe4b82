// The collection switch: allowed only while nothing plays, is paused or is busy; ticks the chosen
// selector and refills both lists from the collections.

#include "platform/imagecontrol.h"
#include "platform/listbox.h"
#include "platform/mediaplayer.h"
#include "platform/messagebox.h"
#include "platform/timercontrol.h"
#include "support/formfixture.h"
#include "support/testmain.h"
#include "support/windowlooks.h"

namespace {

// First collection: an entry without a title; second: a title with a leading blank and an entry
// without a URL.
const Entries firstCollection{{"http://t/1a.wav", "First A"}, {"http://t/1b.wav", ""}};
// Each entry is a URL followed by a title. The blank ends of some pairs check that an entry with
// only one half still takes a row in both lists, so List1 and List2 stay aligned by index.
const Entries secondCollection{{"http://t/2a.wav", " Second A"}, {"", "No URL"}};

// Copies the rows out, so a list read before a click can be compared with the same control after
// it has been refilled.
QStringList items(const ListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

// The rows List1 should show for these entries, blank titles included; urls() gives the matching
// rows of List2.
QStringList titles(const Entries &e)
{
    QStringList out;
    for (const auto &entry : e)
        out << entry.second;
    return out;
}

QStringList urls(const Entries &e)
{
    QStringList out;
    for (const auto &entry : e)
        out << entry.first;
    return out;
}

// Cuts the holder names down to their endings, in member order: lastbutton7s, lastbutton7,
// lastbutton7 becomes "7s 7 7", which means member 1 is ticked.
QString tickBoxes(const Form1 &w)
{
    QStringList parts;
    for (const ImageControl *box : {w.musicselect1, w.musicselect2, w.musicselect3})
        parts << lookOf(w, box).remove(QStringLiteral("lastbutton"));
    return parts.join(u' ');
}

// Clicks a member as the user does: on its tick box, on its label area, or through the window
// at the label area's place (nothing is drawn there, the click must still arrive).
void clickMember(Form1 &w, int member, const QString &via)
{
    // The member must be 1 to 3, since the controls are looked up by name and the result is used
    // unchecked. Any other `via` falls to the window click, whose point is in the coordinates of
    // the label's parent, so it hits only while that parent shares the window's origin.
    const QString n = QString::number(member);
    if (via == QLatin1String("tick box"))
        QTest::mouseClick(w.findChild<ImageControl *>(QStringLiteral("musicselect") + n), Qt::LeftButton);
    else if (via == QLatin1String("label"))
        QTest::mouseClick(w.findChild<ImageControl *>(QStringLiteral("musicbutton") + n), Qt::LeftButton);
    else
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {},
                          w.findChild<ImageControl *>(QStringLiteral("musicbutton") + n)->geometry().center());
}

} // namespace

// Every test function builds its own FormFixture, so no selection, tick or play state carries over
// from one data row to the next.
class TestSwitch : public QObject {
    Q_OBJECT

private slots:
    void switchInEveryState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("held");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("via");
        QTest::addColumn<bool>("allowed");

        // An empty `held` means the player has no track loaded. State 1 is allowed even with a URL
        // held, so it is the state that decides, not the track.
        const struct {
            int state;
            const char *held;
            bool allowed;
        } states[] = {
            {0, "", true},
            {1, "http://t/1a.wav", true}, // a finished track still loaded
            {10, "", true},
            {2, "http://t/1a.wav", false},
            {3, "http://t/1a.wav", false},
            {6, "http://t/1a.wav", false},
            {9, "http://t/1a.wav", false},
        };
        // Seven states, three members and three ways to click give 63 rows; the printf-style name
        // tells a failing one apart.
        for (const auto &s : states)
            for (int member = 1; member <= 3; ++member)
                for (const char *via : {"tick box", "label", "window"})
                    QTest::addRow("state %d, member %d, %s", s.state, member, via)
                        << s.state << QString::fromLatin1(s.held) << member << QString::fromLatin1(via) << s.allowed;
    }

    void switchInEveryState()
    {
        QFETCH(int, state);
        QFETCH(QString, held);
        QFETCH(int, member);
        QFETCH(QString, via);
        QFETCH(bool, allowed);

        FormFixture f(catalogueOf(firstCollection, secondCollection));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        // Set after the load, so that start-up doesn't meet this state. Row 1 is then selected to
        // tell the outcomes apart: a refusal keeps it, a refill drops it.
        f.player.presetState(state, held);
        w.List1->setListIndex(1);
        w.Timer1->setEnabled(true);
        const QString caption = w.Caption();
        const QStringList titlesBefore = items(w.List1);
        const QStringList urlsBefore = items(w.List2);
        // Start-up leaves its own calls in the log, so it is emptied and the read counter noted;
        // what follows counts the click alone.
        f.player.log.clear();
        const int reads = f.player.stateReads;

        clickMember(w, member, via);

        // The state is read once for each of its three comparisons, whatever it is.
        QCOMPARE(f.player.stateReads - reads, 3);
        // These checks hold for both outcomes: even an allowed switch gives the player no command,
        // keeps its URL and leaves the timer running.
        QCOMPARE(f.player.log, QStringList{});
        QCOMPARE(f.player.URL(), held);
        QVERIFY(w.Timer1->Enabled());
        QCOMPARE(w.Caption(), caption);
        QCOMPARE(w.repeatflag, std::int16_t(1));
        if (!allowed) {
            QCOMPARE(f.boxes.shown.size(), std::size_t(1));
            QCOMPARE(f.boxes.shown[0].prompt, QStringLiteral("請先將音樂停止，才可更換清單"));
            QCOMPARE(f.boxes.shown[0].title, QStringLiteral("清泉琴韻"));
            QCOMPARE(f.boxes.shown[0].buttons, vb::vbOKOnly);
            // Member 1 is ticked from start-up, so a refused click on member 2 or 3 must not move
            // the tick.
            QCOMPARE(tickBoxes(w), QStringLiteral("7s 7 7"));
            QCOMPARE(items(w.List1), titlesBefore);
            QCOMPARE(items(w.List2), urlsBefore);
            QCOMPARE(w.List1->ListIndex(), std::int16_t(1));
            return;
        }
        QCOMPARE(f.boxes.shown.size(), std::size_t(0));
        // Slot 0 is a filler, so the member number indexes the array directly.
        const QString ticked[] = {QString(), QStringLiteral("7s 7 7"), QStringLiteral("7 7s 7"), QStringLiteral("7 7 7s")};
        QCOMPARE(tickBoxes(w), ticked[member]);
        const Entries both = [] {
            Entries e = firstCollection;
            e.insert(e.end(), secondCollection.begin(), secondCollection.end());
            return e;
        }();
        // Member 1 expects four rows, the first collection's before the second's; members 2 and 3
        // expect two each.
        const Entries &expected = member == 1 ? both : member == 2 ? firstCollection : secondCollection;
        QCOMPARE(items(w.List1), titles(expected));
        QCOMPARE(items(w.List2), urls(expected));
        // Index 1 would still be valid in each of these lists, so -1 shows that the refill clears
        // the selection rather than running out of rows.
        QCOMPARE(w.List1->ListIndex(), std::int16_t(-1));
    }

    // Second, then first, then all gives back exactly the lists of start-up.
    void allTracksGivesBackTheStartLists()
    {
        FormFixture f(catalogueOf(firstCollection, secondCollection));
        QVERIFY(f.load());
        Form1 &w = *f.form;
        const QStringList titlesAtStart = items(w.List1);
        const QStringList urlsAtStart = items(w.List2);
        // The lists go from four rows to the first collection's two, then the second's two, and
        // the last click, on a label, must bring back all four in their old order.
        QTest::mouseClick(w.musicselect2, Qt::LeftButton);
        QTest::mouseClick(w.musicselect3, Qt::LeftButton);
        QTest::mouseClick(w.musicbutton1, Qt::LeftButton);
        QCOMPARE(items(w.List1), titlesAtStart);
        QCOMPARE(items(w.List2), urlsAtStart);
        QCOMPARE(tickBoxes(w), QStringLiteral("7s 7 7"));
    }

    void emptyCollections_data()
    {
        QTest::addColumn<QByteArray>("catalogue");
        QTest::addColumn<int>("member");
        QTest::addColumn<QStringList>("titles");
        // Without a separator every entry belongs to the first collection and member 3 has nothing
        // to show; with the separator in front, member 2 is the empty one.
        const QByteArray noSeparator = catalogueOf(firstCollection, {}, false);
        const QByteArray separatorFirst = catalogueOf({}, secondCollection);
        QTest::newRow("no separator, second") << noSeparator << 3 << QStringList{};
        QTest::newRow("no separator, first") << noSeparator << 2 << titles(firstCollection);
        QTest::newRow("no separator, all") << noSeparator << 1 << titles(firstCollection);
        QTest::newRow("separator first, first") << separatorFirst << 2 << QStringList{};
        QTest::newRow("separator first, all") << separatorFirst << 1 << titles(secondCollection);
        QTest::newRow("separator first, second") << separatorFirst << 3 << titles(secondCollection);
        QTest::newRow("nothing at all, all") << QByteArray("1.7\r\n") << 1 << QStringList{};
    }

    void emptyCollections()
    {
        QFETCH(QByteArray, catalogue);
        QFETCH(int, member);
        // This local hides the titles() helper for the rest of the function; the expected rows
        // were already worked out in the data function.
        QFETCH(QStringList, titles);
        FormFixture f(catalogue);
        QVERIFY(f.load());
        Form1 &w = *f.form;
        clickMember(w, member, QStringLiteral("tick box"));
        QCOMPARE(items(w.List1), titles);
        QCOMPARE(w.List2->ListCount(), w.List1->ListCount());
        // The tick moves even when the chosen collection is empty: for member 3, "7 7 7s" splits
        // into three parts with "7s" at index 2, which is member - 1.
        QCOMPARE(tickBoxes(w).split(u' ').indexOf(QStringLiteral("7s")), member - 1);
        QCOMPARE(f.errors.reports.size(), std::size_t(0));
    }
};

TUNEBROOK_TEST_MAIN(TestSwitch)
#include "test_switch.moc"

// The catalogue load inside Load: the track-entry parser and the collections, the lists as the
// window holds them, the version check and the update question, and the temporary catalogue file.

#include "catalogue/textlist.h"
#include "catalogue/trackparser.h"
#include "platform/listbox.h"
#include "platform/messagebox.h"
#include "platform/platformerror.h"
#include "platform/qtinet.h"
#include "support/formfixture.h"
#include "support/loopbackserver.h"
#include "support/startupwatch.h"
#include "support/testmain.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

struct Parsed {
    TextList staging, titles, urls;
    TrackCollections c;
};

std::unique_ptr<Parsed> parse(const QStringList &items)
{
    auto p = std::make_unique<Parsed>();
    for (const QString &item : items)
        p->staging.AddItem(item);
    parseTrackEntries(p->staging, p->titles, p->urls, p->c);
    return p;
}

QString textOf(const GeneralValue &v) { return v.toText(); }
QString textOf(const QString &s) { return s; }

// Slots 1 to the count as "url|title", the form the entries had in the catalogue.
template <class UrlTable, class NameTable>
QStringList entries(const UrlTable &urls, const NameTable &names, const GeneralValue &count)
{
    QStringList out;
    for (int slot = 1; slot <= int(count.toNumber()); ++slot)
        out << textOf(urls.at(slot)) + QStringLiteral("|") + textOf(names.at(slot));
    return out;
}

QStringList texts(const ListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i)
        out << list->List(i);
    return out;
}

QByteArray repeatItem(const QByteArray &line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

const QString designCaption = QStringLiteral("清泉琴韻Ver");

// Start-up through the real transfer control against a loopback server. Set the server's handlers,
// then build().
struct LoopbackStart {
    LoopbackServer server;
    FakeMediaPlayer player;
    QtInet inet;
    FakeShell shell;
    ScriptedMessageBoxes boxes;
    RecordingErrorReport errors;
    FakeRandomness random;
    std::unique_ptr<Form1> form;

    explicit LoopbackStart(QtInet::Timeouts timeouts) : inet(timeouts) {}
    ~LoopbackStart()
    {
        form.reset();
        server.stop(); // before the members its handlers may use
    }

    QString catalogueAddress() const { return server.base() + QStringLiteral("/file"); }
    void build()
    {
        server.start();
        Form1Services services{&player, &inet, &shell, &boxes, &errors, &random,
                               fakeWebPanel(),
                               {server.base(), QStringLiteral("http://127.0.0.1:9"), QStringLiteral("http://127.0.0.1:9")}};
        form = std::make_unique<Form1>(std::move(services));
    }
};

constexpr std::size_t limit = std::size_t(QtInet::maxBodyBytes);

// A catalogue of exactly `size` bytes: two entries, the second with a title that fills the rest.
std::string catalogueOfSize(std::size_t size)
{
    std::string head = "1.7\r\nhttp://h/1.mp3|first\r\nhttp://h/2.mp3|";
    return head + std::string(size - head.size() - 2, 'x') + "\r\n";
}

// How a loopback server sends a body: in one piece with its length, in chunks without a length, or
// in chunks that never end. It counts the bytes its socket took.
enum class Sending { withLength, chunked, endless };
constexpr std::size_t piece = 64 * 1024;
// Far past the limit: where a client reads on without end, the server gives up here.
constexpr std::size_t giveUp = 64 * 1024 * 1024;

// The server packs text types when the client accepts it; `packed` makes it send an endless body
// of noise packed with gzip whatever the client asked for (it counts the packed bytes then).
enum class Packing { none, ifAccepted, packed };

void serveBody(LoopbackServer &server, std::string body, Sending how, Packing packing, std::atomic<std::size_t> &sent)
{
    server.server.Get("/file", [body = std::move(body), how, packing, &sent](const httplib::Request &,
                                                                            httplib::Response &res) {
        auto gzip = std::make_shared<httplib::detail::gzip_compressor>();
        auto seed = std::make_shared<std::uint32_t>(1);
        const auto write = [&body, how, packing, &sent, gzip, seed](std::size_t offset, httplib::DataSink &sink) {
            const std::size_t n = how == Sending::endless ? piece : std::min(piece, body.size() - offset);
            const char *from = how == Sending::endless ? body.data() : body.data() + offset;
            if (packing != Packing::packed) {
                if (!sink.write(from, n))
                    return false;
                sent += n;
                return true;
            }
            // Bytes that do not repeat, so the packed stream flows (the packer holds back what repeats).
            std::string noise(n, '\0');
            for (char &c : noise)
                c = char(std::uint8_t((*seed = *seed * 1103515245u + 12345u) >> 16));
            return gzip->compress(noise.data(), n, false, [&](const char *data, std::size_t size) {
                if (!sink.write(data, size))
                    return false;
                sent += size;
                return true;
            });
        };
        const char *type = packing == Packing::ifAccepted ? "text/plain" : "application/octet-stream";
        if (packing == Packing::packed)
            res.set_header("Content-Encoding", "gzip");
        if (how == Sending::withLength) {
            res.set_content_provider(body.size(), type, [write](std::size_t offset, std::size_t, httplib::DataSink &sink) {
                return write(offset, sink);
            });
            return;
        }
        res.set_chunked_content_provider(type, [&body, how, write](std::size_t offset, httplib::DataSink &sink) {
            if (how == Sending::endless && offset >= giveUp)
                return false; // cut the connection: no client should have read this far
            if (how != Sending::endless && offset >= body.size()) {
                sink.done();
                return true;
            }
            return write(offset, sink);
        });
    });
}

// Track entries, as a catalogue holds them, `size` bytes of them.
std::string entries(std::size_t size)
{
    std::string out;
    for (int i = 0; out.size() < size; ++i)
        out += "http://h/" + std::to_string(i) + ".mp3|title " + std::to_string(i * 7919 % 10007) + "\r\n";
    out.resize(size);
    return out;
}

QString reported(const RecordingErrorReport &errors)
{
    QStringList out;
    for (const RecordingErrorReport::Report &r : errors.reports)
        out << r.description;
    return out.join(QLatin1Char('\n'));
}

// The highest resident size of this process since the last reset, in bytes; -1 where unknown.
qint64 peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return qint64(std::stoll(line.substr(6))) * 1024;
    return -1;
}

// Starts a new peak from the present resident size; false where the system does not allow it.
bool resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

private slots:
    void trackEntries_data()
    {
        QTest::addColumn<QStringList>("staged");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");

        QTest::newRow("entries in order") << QStringList{"u1|T1", "u2|T2"} << QStringList{"u1", "u2"}
                                          << QStringList{"T1", "T2"} << QStringList{"u1|T1", "u2|T2"} << QStringList{};
        QTest::newRow("first bar splits, the second stays in the title")
            << QStringList{"u|T|x"} << QStringList{"u"} << QStringList{"T|x"} << QStringList{"u|T|x"} << QStringList{};
        QTest::newRow("bar first: empty URL") << QStringList{"|T"} << QStringList{""} << QStringList{"T"}
                                              << QStringList{"|T"} << QStringList{};
        QTest::newRow("bar last: empty title") << QStringList{"u|"} << QStringList{"u"} << QStringList{""}
                                               << QStringList{"u|"} << QStringList{};
        QTest::newRow("bar alone") << QStringList{"|"} << QStringList{""} << QStringList{""} << QStringList{"|"}
                                   << QStringList{};
        QTest::newRow("nothing trimmed") << QStringList{" u | T "} << QStringList{" u "} << QStringList{" T "}
                                         << QStringList{" u | T "} << QStringList{};
        QTest::newRow("separator switches collections")
            << QStringList{"a|A", "******", "b|B"} << QStringList{"a", "b"} << QStringList{"A", "B"}
            << QStringList{"a|A"} << QStringList{"b|B"};
        QTest::newRow("later separator changes nothing")
            << QStringList{"a|A", "******", "b|B", "******", "c|C"} << QStringList{"a", "b", "c"}
            << QStringList{"A", "B", "C"} << QStringList{"a|A"} << QStringList{"b|B", "c|C"};
        QTest::newRow("separator right after the version")
            << QStringList{"******", "a|A", "b|B"} << QStringList{"a", "b"} << QStringList{"A", "B"} << QStringList{}
            << QStringList{"a|A", "b|B"};
        QTest::newRow("five or seven asterisks are no separator")
            << QStringList{"a|A", "*****", "b|B", "*******", "c|C"} << QStringList{"a", "b", "c"}
            << QStringList{"A", "B", "C"} << QStringList{"a|A", "b|B", "c|C"} << QStringList{};
        QTest::newRow("separator with a space is no separator")
            << QStringList{"a|A", "****** ", " ******", "b|B"} << QStringList{"a", "b"} << QStringList{"A", "B"}
            << QStringList{"a|A", "b|B"} << QStringList{};
        QTest::newRow("asterisks with a bar are an entry")
            << QStringList{"******|T"} << QStringList{"******"} << QStringList{"T"} << QStringList{"******|T"}
            << QStringList{};
        QTest::newRow("items without a bar add nothing")
            << QStringList{"", "1.5", "hello", "四", "a|A", "http://h/x.mp3"} << QStringList{"a"} << QStringList{"A"}
            << QStringList{"a|A"} << QStringList{};
        QTest::newRow("numeric-looking parts") << QStringList{"1|2"} << QStringList{"1"} << QStringList{"2"}
                                               << QStringList{"1|2"} << QStringList{};
        QTest::newRow("empty staging list") << QStringList{} << QStringList{} << QStringList{} << QStringList{}
                                            << QStringList{};
    }

    void trackEntries()
    {
        QFETCH(QStringList, staged);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);

        const auto p = parse(staged);
        const TrackCollections &c = p->c;
        QCOMPARE(p->urls.items(), urls);
        QCOMPARE(p->titles.items(), titles);
        QCOMPARE(entries(c.songurl1, c.songname1, c.songcount1), first);
        QCOMPARE(entries(c.songurl2, c.songname2, c.songcount2), second);

        // A count stays empty until its collection's first entry.
        QCOMPARE(c.songcount1.isEmpty(), first.isEmpty());
        QCOMPARE(c.songcount2.isEmpty(), second.isEmpty());
        if (!first.isEmpty())
            QCOMPARE(c.songcount1.toNumber(), double(first.size()));
        if (!second.isEmpty())
            QCOMPARE(c.songcount2.toNumber(), double(second.size()));

        // What the tables hold is text, in slots 1 to the count; slot 0 and the slots above stay unwritten.
        for (int slot = 1; slot <= first.size(); ++slot)
            QVERIFY(c.songurl1.at(slot).isText() && c.songname1.at(slot).isText());
        for (int slot = 1; slot <= second.size(); ++slot)
            QVERIFY(c.songname2.at(slot).isText());
        QVERIFY(c.songname1.at(0).isEmpty() && c.songurl1.at(0).isEmpty() && c.songname2.at(0).isEmpty());
        QVERIFY(c.songurl2.at(0).isNull());
        QVERIFY(c.songname1.at(first.size() + 1).isEmpty() && c.songurl1.at(first.size() + 1).isEmpty());
        QVERIFY(c.songname2.at(second.size() + 1).isEmpty() && c.songurl2.at(second.size() + 1).isNull());
        QCOMPARE(p->staging.ListCount(), int(staged.size())); // the staging list is only read
    }

    // 500 entries fit each collection, the 500th in slot 500; one beyond is left out of the lists and
    // the tables alike, so they stay parallel and the next collection is not disturbed.
    void fiveHundredEntriesPerCollection()
    {
        QStringList staged;
        for (int i = 1; i <= 501; ++i)
            staged << QStringLiteral("u%1|t%1").arg(i);
        staged << QStringLiteral("******");
        for (int i = 1; i <= 502; ++i)
            staged << QStringLiteral("v%1|s%1").arg(i);

        const auto p = parse(staged);
        const TrackCollections &c = p->c;
        QCOMPARE(c.songcount1.toNumber(), 500.0);
        QCOMPARE(c.songcount2.toNumber(), 500.0);
        QCOMPARE(c.songurl1.at(500).toText(), QStringLiteral("u500"));
        QCOMPARE(c.songname1.at(500).toText(), QStringLiteral("t500"));
        QCOMPARE(c.songurl2.at(500), QStringLiteral("v500"));
        QCOMPARE(c.songname2.at(500).toText(), QStringLiteral("s500"));
        QCOMPARE(c.songname2.at(1).toText(), QStringLiteral("s1"));

        QCOMPARE(p->titles.ListCount(), 1000);
        QCOMPARE(p->urls.ListCount(), 1000);
        QCOMPARE(p->titles.List(499), QStringLiteral("t500"));
        QCOMPARE(p->titles.List(500), QStringLiteral("s1"));
        QCOMPARE(p->titles.List(999), QStringLiteral("s500"));
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(p->urls.List(i).mid(1), p->titles.List(i).mid(1));
    }

    // The same limit on the window's own lists: the load goes through without a failure.
    void entriesBeyondTheLimitDoNotStopTheLoad()
    {
        ScratchTempFolder temp;
        QVERIFY(temp.active());
        QByteArray body = "1.7\r\n";
        for (int i = 1; i <= 501; ++i)
            body += QStringLiteral("http://h/%1.mp3|t%1\r\n").arg(i).toLatin1();
        FormFixture fx(body);
        QVERIFY(fx.load());
        QCOMPARE(fx.errors.reports.size(), std::size_t(0));
        QCOMPARE(fx.form->List1->ListCount(), std::int16_t(500));
        QCOMPARE(fx.form->List2->ListCount(), std::int16_t(500));
        QCOMPARE(fx.form->List1->List(499), QStringLiteral("t500"));
        QCOMPARE(fx.form->List2->List(499), QStringLiteral("http://h/500.mp3"));
        QCOMPARE(fx.form->songcount1.toNumber(), 500.0);
    }

    // After the transfer, before the first item: List0, then List2, then List1 are cleared; the
    // parser then appends each entry's URL before its title.
    void listsClearedInOrderAfterTheTransfer()
    {
        ScratchTempFolder temp;
        QVERIFY(temp.active());
        QStringList log; // outlives the window, whose lists still signal while it goes
        FormFixture fx("1.7\r\nu|T\r\n");
        fx.inet.duringTransfer = [&] { log << QStringLiteral("transfer"); };
        for (ListBox *list : {fx.form->List0, fx.form->List1, fx.form->List2}) {
            const QString name = list->objectName();
            connect(list->model(), &QAbstractItemModel::modelReset, this,
                    [&log, name] { log << QStringLiteral("clear ") + name; });
            connect(list->model(), &QAbstractItemModel::rowsInserted, this,
                    [&log, name] { log << QStringLiteral("add ") + name; });
        }
        QVERIFY(fx.load());
        QCOMPARE(log, (QStringList{"transfer", "clear List0", "clear List2", "clear List1", "add List0", "add List2",
                                   "add List1"}));
    }

    void catalogueToLists_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("staged");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("si whose second byte is '|'")
            << QByteArray("1.7\r\nhttp://h/\xA5\x7C.mp3|\xB2\xC4\xA5\x7C\xAD\xBA\r\n")
            << QStringList{"http://h/四.mp3|第四首"} << QStringList{"http://h/四.mp3"} << QStringList{"第四首"};
        QTest::newRow("si without a bar adds nothing")
            << QByteArray("1.7\r\n\xA5\x7C\xA5\x7C\r\n") << QStringList{"四四"} << QStringList{} << QStringList{};
        QTest::newRow("unquoted comma in a title")
            << QByteArray("1.7\r\nu|Song, Verse 2\r\n") << QStringList{"u|Song", "Verse 2"} << QStringList{"u"}
            << QStringList{"Song"};
        QTest::newRow("quoted comma in a title")
            << QByteArray("1.7\r\n\"u|Song, Verse 2\"\r\n") << QStringList{"u|Song, Verse 2"} << QStringList{"u"}
            << QStringList{"Song, Verse 2"};
        QTest::newRow("blank line between entries")
            << QByteArray("1.7\r\na|A\r\n\r\nb|B\r\n") << QStringList{"a|A", "", "b|B"} << QStringList{"a", "b"}
            << QStringList{"A", "B"};
        QTest::newRow("numbers staged as their text")
            << QByteArray("1.7\r\n007\r\n1.50\r\n\"1.50\"\r\n+3\r\n") << QStringList{"7", "1.5", "1.50", "3"}
            << QStringList{} << QStringList{};
        QTest::newRow("blank first line") << QByteArray("\r\n1.8\r\na|A\r\n") << QStringList{"1.8", "a|A"}
                                          << QStringList{"a"} << QStringList{"A"};
        QTest::newRow("zero bytes") << QByteArray() << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("both collections")
            << QByteArray("1.7\r\na|A\r\n******\r\nb|B\r\n") << QStringList{"a|A", "******", "b|B"}
            << QStringList{"a", "b"} << QStringList{"A", "B"};
    }

    void catalogueToLists()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, staged);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, titles);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FormFixture fx(body);
        const PlatformStart start = startLikeThePlatform(*fx.form);
        QVERIFY(start.shown);
        QCOMPARE(fx.boxes.shown.size(), std::size_t(0));
        // The design contents ("List0", "List1") are gone.
        QCOMPARE(texts(fx.form->List0), staged);
        QCOMPARE(texts(fx.form->List2), urls);
        QCOMPARE(texts(fx.form->List1), titles);
        QCOMPARE(fx.form->List1->ListIndex(), std::int16_t(-1));
        QVERIFY(fx.form->List1->selectedItems().isEmpty());
        QCOMPARE(fx.form->Caption(), designCaption + QStringLiteral("1.7"));
        QCOMPARE(fx.form->basecaption, designCaption + QStringLiteral("1.7"));
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QString>("shownVersion");

        QTest::newRow("equal") << QByteArray("1.7\r\nu|T\r\n") << false << QString();
        QTest::newRow("equal with a trailing zero") << QByteArray("1.70\r\nu|T\r\n") << false << QString();
        QTest::newRow("equal, quoted") << QByteArray("\"1.7\"\r\nu|T\r\n") << false << QString();
        QTest::newRow("lower") << QByteArray("1.6\r\nu|T\r\n") << false << QString();
        QTest::newRow("much lower") << QByteArray("0.9\r\nu|T\r\n") << false << QString();
        QTest::newRow("negative") << QByteArray("-2\r\nu|T\r\n") << false << QString();
        QTest::newRow("letters first") << QByteArray("Ver1.8\r\nu|T\r\n") << false << QString();
        QTest::newRow("comma is no decimal point") << QByteArray("\"1,8\"\r\nu|T\r\n") << false << QString();
        QTest::newRow("zero bytes") << QByteArray() << false << QString();
        QTest::newRow("blank first line") << QByteArray("\r\n9.9\r\nu|T\r\n") << false << QString();
        QTest::newRow("entry first") << QByteArray("http://h/9.9.mp3|T\r\n") << false << QString();

        QTest::newRow("just higher") << QByteArray("1.71\r\nu|T\r\n") << true << "1.71";
        QTest::newRow("ten is higher, as a number") << QByteArray("10\r\n") << true << "10";
        QTest::newRow("unquoted: its shortest text") << QByteArray("2.50\r\n") << true << "2.5";
        QTest::newRow("quoted: its own text") << QByteArray("\"2.50\"\r\n") << true << "2.50";
        QTest::newRow("leading zeros and a sign") << QByteArray("+001.8\r\n") << true << "1.8";
        QTest::newRow("number then word") << QByteArray("2.0 beta\r\n") << true << "2.0 beta";
        QTest::newRow("spaces in a quoted version") << QByteArray("\" 1 . 8 \"\r\n") << true << " 1 . 8 ";
        QTest::newRow("tab and line feed in a quoted version") << QByteArray("\"1\t.\n8\"\r\n") << true << "1\t.\n8";
        QTest::newRow("trailing point") << QByteArray("2.\r\n") << true << "2.";
        QTest::newRow("two points") << QByteArray("1.8.3\r\n") << true << "1.8.3";
        QTest::newRow("version and entry on one line") << QByteArray("1.8,u|T\r\n") << true << "1.8";
        QTest::newRow("carriage return line end") << QByteArray("1.8\ru|T\r") << true << "1.8";
    }

    void versionCheck()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, asks);
        QFETCH(QString, shownVersion);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FormFixture fx(body);
        const PlatformStart start = startLikeThePlatform(*fx.form);
        QCOMPARE(temp.leftovers(), QStringList{});
        if (!asks) {
            QCOMPARE(fx.boxes.shown.size(), std::size_t(0));
            QVERIFY(start.shown);
            QCOMPARE(fx.form->basecaption, designCaption + QStringLiteral("1.7"));
            return;
        }
        QCOMPARE(fx.boxes.shown.size(), std::size_t(1));
        const ScriptedMessageBoxes::Box &box = fx.boxes.shown.front();
        QCOMPARE(box.prompt, QStringLiteral("目前最新版本為Ver") + shownVersion + QStringLiteral("版，是否要進行更新?"));
        QCOMPARE(box.title, QStringLiteral("是否更新1.7"));
        QCOMPARE(box.buttons, vb::vbYesNo);
        // The scripted answer is No: the program ends cleanly before the parser and the caption.
        QVERIFY(!start.shown);
        QVERIFY(fx.form->ended());
        QCOMPARE(start.status, 0);
        QCOMPARE(fx.form->Caption(), designCaption);
        QVERIFY(fx.form->basecaption.isEmpty());
        QVERIFY(fx.form->songcount1.isEmpty());
        QCOMPARE(fx.form->List1->ListCount(), std::int16_t(0));
        QCOMPARE(fx.shell.calls.size(), std::size_t(0));
    }

    void updateAnswer_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("browserFails");
        QTest::addColumn<bool>("opensArchive");
        QTest::addColumn<bool>("cleanEnd");
        QTest::newRow("yes") << vb::vbYes << false << true << true;
        QTest::newRow("no") << vb::vbNo << false << false << true;
        // The shell's failure is not caught: the standard error report, then the end.
        QTest::newRow("yes, but no browser starts") << vb::vbYes << true << true << false;
    }

    void updateAnswer()
    {
        QFETCH(int, answer);
        QFETCH(bool, browserFails);
        QFETCH(bool, opensArchive);
        QFETCH(bool, cleanEnd);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FormFixture fx("1.8\r\nhttp://h/a.mp3|A\r\n");
        fx.boxes.answers = {answer};
        fx.shell.fail = browserFails;
        const PlatformStart start = startLikeThePlatform(*fx.form);

        QCOMPARE(fx.boxes.shown.size(), std::size_t(1));
        QCOMPARE(fx.shell.calls.size(), std::size_t(opensArchive ? 1 : 0));
        if (opensArchive) {
            QCOMPARE(fx.shell.calls[0].address, QStringLiteral("http://home.test/tunebrook.rar"));
            QCOMPARE(fx.shell.calls[0].windowStyle, 2);
        }
        QVERIFY(!start.shown);
        QVERIFY(fx.form->ended());
        QCOMPARE(fx.errors.reports.size(), std::size_t(cleanEnd ? 0 : 1));
        if (cleanEnd)
            QCOMPARE(start.status, 0);
        else
            QVERIFY(start.status != 0);
        QVERIFY(fx.form->songcount1.isEmpty());
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    // The real box: it comes up although its window is hidden, with no icon, and Enter answers Yes.
    void updateQuestionWithTheRealBox()
    {
        ScratchTempFolder temp;
        QVERIFY(temp.active());
        FakeMediaPlayer player;
        FakeInet inet;
        inet.body = "2.0\r\n";
        FakeShell shell;
        QtMessageBoxes boxes;
        RecordingErrorReport errors;
        FakeRandomness random;
        Form1 form({&player, &inet, &shell, &boxes, &errors, &random,
                    fakeWebPanel(),
                    FormFixture::testAddresses()});
        boxes.setParent(&form);

        struct {
            bool up = false;
            bool windowVisible = true;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::Information;
            QMessageBox::StandardButtons buttons;
            bool yesIsDefault = false;
        } seen;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            seen.up = true;
            seen.windowVisible = form.isVisible();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->standardButtons();
            seen.yesIsDefault = static_cast<QAbstractButton *>(box->defaultButton()) == box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start();
        const PlatformStart start = startLikeThePlatform(form);
        poll.stop();

        QVERIFY(seen.up);
        QVERIFY(!seen.windowVisible);
        QCOMPARE(seen.title, QStringLiteral("是否更新1.7"));
        QCOMPARE(seen.text, QStringLiteral("目前最新版本為Ver2版，是否要進行更新?"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(seen.yesIsDefault);
        QCOMPARE(shell.calls.size(), std::size_t(1));
        QCOMPARE(shell.calls[0].address, QStringLiteral("http://home.test/tunebrook.rar"));
        QVERIFY(!start.shown);
        QCOMPARE(start.status, 0);
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    // The announcements page may show a dialog while the catalogue downloads; its nested event loop
    // holds the transfer's wait open past the deadline. The reply finished well before it: the
    // catalogue loads.
    void aDialogDuringTheTransferIsNoTimeout()
    {
        ScratchTempFolder temp;
        QVERIFY(temp.active());
        LoopbackStart rig(QtInet::Timeouts{5000ms, 300ms});
        rig.server.server.Get("/file", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("1.7\r\nhttp://h/1.mp3|one\r\n", "text/plain");
        });
        rig.build();

        // The first event that runs is inside the transfer's wait, as the page's dialog would.
        qint64 heldMs = -1;
        QTimer::singleShot(0, [&heldMs] {
            QElapsedTimer held;
            held.start();
            QEventLoop dialog;
            QTimer::singleShot(1200, &dialog, &QEventLoop::quit);
            dialog.exec();
            heldMs = held.elapsed();
        });
        const PlatformStart start = startLikeThePlatform(*rig.form);

        QVERIFY2(heldMs >= 1200, qPrintable(QString::number(heldMs))); // the dialog outlasted the deadline
        QCOMPARE(rig.server.requests(), QStringList{"GET /file"});
        QVERIFY2(rig.errors.reports.empty(), qPrintable(reported(rig.errors)));
        QVERIFY(start.shown);
        QCOMPARE(texts(rig.form->List1), QStringList{"one"});
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    void bodyPastTheSizeLimit_data()
    {
        QTest::addColumn<int>("sending");
        QTest::addColumn<int>("packing");
        QTest::newRow("endless") << int(Sending::endless) << int(Packing::none);
        // Unpacked by Qt, it would read far ahead of the limit.
        QTest::newRow("endless, of a type the server would pack") << int(Sending::endless) << int(Packing::ifAccepted);
        QTest::newRow("9 MB with its length") << int(Sending::withLength) << int(Packing::none);
        QTest::newRow("9 MB in chunks") << int(Sending::chunked) << int(Packing::none);
        QTest::newRow("9 MB of a type the server would pack") << int(Sending::chunked) << int(Packing::ifAccepted);
        // Not unpacked, since it was not asked for: what arrives counts, and it stops at the limit.
        QTest::newRow("endless, packed unasked") << int(Sending::endless) << int(Packing::packed);
    }

    // A body past 8 MB is no catalogue: the standard error report names the limit, the window never
    // shows, and the download stops soon after the limit, so memory stays bounded.
    void bodyPastTheSizeLimit()
    {
        QFETCH(int, sending);
        QFETCH(int, packing);
        const auto how = Sending(sending);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        std::atomic<std::size_t> sent{0};
        LoopbackStart rig(QtInet::Timeouts{5000ms, 20000ms});
        serveBody(rig.server, how == Sending::endless ? entries(piece) : catalogueOfSize(9 * 1024 * 1024), how,
                  Packing(packing), sent);
        rig.build();

        const bool peakKnown = resetPeakResident();
        const qint64 residentBefore = peakResidentBytes();
        const PlatformStart start = startLikeThePlatform(*rig.form);
        const qint64 peakGrowth = peakResidentBytes() - residentBefore;

        QVERIFY(!start.shown);
        QVERIFY(start.status != 0);
        QCOMPARE(rig.errors.reports.size(), std::size_t(1));
        const RecordingErrorReport::Report &report = rig.errors.reports.front();
        QCOMPARE(report.number, errnum::transferFailed);
        QVERIFY2(report.description.contains(QStringLiteral("8 MB")) && report.description.contains(rig.catalogueAddress()),
                 qPrintable(report.description));
        QCOMPARE(rig.boxes.shown.size(), std::size_t(0));
        QVERIFY(rig.form->songcount1.isEmpty());
        QCOMPARE(temp.leftovers(), QStringList{});

        // What the server managed to send past the limit is what the sockets' buffers hold; a client
        // that read on would take it to its give-up point of 64 MB. The peak is checked where the
        // system lets a test reset it.
        rig.server.stop();
        QVERIFY2(sent < limit + 24 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes sent").arg(sent.load())));
        if (peakKnown)
            QVERIFY2(peakGrowth < 32 * 1024 * 1024, qPrintable(QStringLiteral("peak grew %1 MB").arg(peakGrowth >> 20)));
    }

    void bodyAtTheSizeLimit_data()
    {
        QTest::addColumn<int>("sending");
        QTest::addColumn<int>("packing");
        QTest::newRow("with its length") << int(Sending::withLength) << int(Packing::none);
        QTest::newRow("in chunks") << int(Sending::chunked) << int(Packing::none);
        QTest::newRow("of a type the server would pack") << int(Sending::chunked) << int(Packing::ifAccepted);
    }

    // Exactly 8 MB is still a catalogue, read whole, its long title included.
    void bodyAtTheSizeLimit()
    {
        QFETCH(int, sending);
        QFETCH(int, packing);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        std::atomic<std::size_t> sent{0};
        LoopbackStart rig(QtInet::Timeouts{5000ms, 20000ms});
        const std::string body = catalogueOfSize(limit);
        serveBody(rig.server, body, Sending(sending), Packing(packing), sent);
        rig.build();

        const PlatformStart start = startLikeThePlatform(*rig.form);
        QVERIFY2(rig.errors.reports.empty(), qPrintable(reported(rig.errors)));
        QVERIFY(start.shown);
        QCOMPARE(rig.form->List1->ListCount(), std::int16_t(2));
        QCOMPARE(rig.form->List1->List(0), QStringLiteral("first"));
        const QString title = rig.form->List1->List(1);
        QCOMPARE(title.size(), qsizetype(body.size()) - qsizetype(std::string("1.7\r\nhttp://h/1.mp3|first\r\nhttp://h/2.mp3|\r\n").size()));
        QVERIFY(title.count(QLatin1Char('x')) == title.size());
        QCOMPARE(temp.leftovers(), QStringList{});
    }

    void temporaryFile_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("fails");

        QByteArray everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte += char(b);
        QTest::newRow("catalogue") << QByteArray("1.7\r\nhttp://h/a.mp3|\xB2\xC4\xA5\x7C\xAD\xBA\r\n") << 0 << true << false;
        QTest::newRow("zero bytes") << QByteArray() << 0 << true << false;
        QTest::newRow("every byte value, nothing translated") << everyByte + "\r\n\n\r\x1a" << 0 << true << false;
        QTest::newRow("update, yes") << QByteArray("1.8\r\n") << vb::vbYes << false << false;
        QTest::newRow("update, no") << QByteArray("1.8\r\n") << vb::vbNo << false << false;
        // More items than a list box holds: a failure while the file is being read.
        QTest::newRow("failure while reading") << QByteArray("1.7\r\n") + repeatItem("x\r\n", 33000) << 0 << false << true;
    }

    // The downloaded body sits in a new owner-only file in the temporary folder, byte for byte, and
    // nothing is left there afterwards, however the start-up ends.
    void temporaryFile()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, answer);
        QFETCH(bool, loads);
        QFETCH(bool, fails);

        ScratchTempFolder temp;
        QVERIFY(temp.active());
        struct FileSeen {
            QString name;
            QByteArray bytes;
            unsigned mode;
        };
        std::vector<FileSeen> seen; // outlives the window, whose lists still signal while it goes
        FormFixture fx(body);
        if (answer)
            fx.boxes.answers = {answer};

        // List0 is cleared between writing the file and reading it back. The file may be named in
        // the folder or unnamed there; either way one inode, seen once.
        connect(fx.form->List0->model(), &QAbstractItemModel::modelReset, this, [&] {
            QStringList candidates;
            for (const QString &name : temp.entries())
                candidates << temp.path() + QLatin1Char('/') + name;
            candidates << temp.openFiles();
            std::set<ino_t> inodes;
            for (const QString &path : candidates) {
                struct stat st {};
                if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !inodes.insert(st.st_ino).second)
                    continue;
                QFile file(path);
                seen.push_back({path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"),
                                unsigned(st.st_mode & 07777)});
            }
        });

        const PlatformStart start = startLikeThePlatform(*fx.form);
        QCOMPARE(start.shown, loads);
        QCOMPARE(fx.errors.reports.size(), std::size_t(fails ? 1 : 0));
        QCOMPARE(seen.size(), std::size_t(1));
        QVERIFY(seen[0].bytes == body);
        QCOMPARE(seen[0].mode, 0600u);
        QCOMPARE(temp.leftovers(), QStringList{});
    }
};

TUNEBROOK_TEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"

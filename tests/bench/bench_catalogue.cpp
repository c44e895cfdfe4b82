// Time of the catalogue path at start-up, from the downloaded bytes to the filled lists: code page
// 950 decoding, reading the items, the version's numeric value and the track-entry parse, on a
// catalogue of 1000 entries (500 in each collection), Traditional Chinese titles, CRLF lines.
// BM_CatalogueDecodeReadParse is the whole path and has a limit (tests/bench/CMakeLists.txt); the
// others split it into its stages for looking into a slow run.

#include "catalogue/catalogueitems.h"

#include "catalogue/itemreader.h"
#include "catalogue/textlist.h"
#include "catalogue/trackcollections.h"
#include "catalogue/trackparser.h"
#include "platform/codepage950.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace {

// A collection keeps its first 500 entries, so a larger value would leave entries out and fail
// parsedAsWritten().
constexpr int entriesPerCollection = 500;

const std::array<const char16_t *, 16> pieces = {
    u"月光奏鳴曲 第一樂章", u"夜曲 作品九之二", u"卡農 D大調", u"四季 — 春", u"天空之城 鋼琴版",
    u"茉莉花", u"高山流水", u"雨夜花", u"望春風", u"梁祝 小提琴協奏曲",
    u"給愛麗絲", u"平湖秋月", u"春江花月夜", u"漁舟唱晚", u"十面埋伏", u"許願池的希臘少女"};
const std::array<const char16_t *, 8> players = {
    u"鋼琴獨奏", u"古箏", u"二胡與鋼琴", u"弦樂四重奏", u"清泉琴韻 現場", u"長笛", u"吉他", u"管弦樂團"};

// The number keeps titles within a collection distinct, and the collection shifts the player by
// one. For collection 1 and n = 25 this takes pieces[9] and players[1], then adds the comma
// ending.
QString titleOf(int collection, int n)
{
    QString title = QString::fromUtf16(pieces[std::size_t(n) % pieces.size()]) + QStringLiteral(" (") +
                    QString::fromUtf16(players[std::size_t(n / 3 + collection) % players.size()]) +
                    QStringLiteral(") 第") + QString::number(n) + QStringLiteral("首");
    // Now and then a title with a comma, which the catalogue writes between quotes.
    if (n % 25 == 0)
        title += QStringLiteral("，送別, 長亭外");
    return title;
}

QString urlOf(int collection, int n)
{
    // The album number steps up at multiples of 12: n = 11 gives album01, n = 12 gives album02 and
    // track0012.
    return QStringLiteral("http://music.example.com.tw/collection%1/album%2/track%3.wma")
        .arg(collection)
        .arg(n / 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(n, 4, 10, QLatin1Char('0'));
}

// The version comes first because the reader hands back the first item as the version and stages
// the rest.
QByteArray catalogueBytes()
{
    QString text = QStringLiteral("1.7\r\n");
    for (int collection = 1; collection <= 2; ++collection) {
        // The asterisk line stands only between the collections; the parser switches to the second
        // one there.
        if (collection == 2)
            text += QStringLiteral("******\r\n");
        for (int n = 1; n <= entriesPerCollection; ++n) {
            const QString entry = urlOf(collection, n) + u'|' + titleOf(collection, n);
            // An ASCII comma would end an unquoted item, so the whole entry is quoted, URL
            // included. The full-width comma in the same titles needs no quotes.
            text += entry.contains(u',') ? u'"' + entry + u'"' : entry;
            text += QStringLiteral("\r\n");
        }
    }
    return encodeCodePage950(text);
}

struct Parsed {
    TextList List0, List1, List2;
    std::unique_ptr<TrackCollections> collections = std::make_unique<TrackCollections>();
    double version = 0;
};

// The reader fills List0 with the items after the version; the parser then splits each entry into
// a title for List1, a URL for List2 and the slots of the collection's tables.
void decodeReadParse(const QByteArray &bytes, Parsed &p)
{
    const ReadResult read = readCatalogueItems(decodeCodePage950(bytes), p.List0);
    p.version = numericValue(read.versionItem.toText());
    parseTrackEntries(p.List0, p.List1, p.List2, *p.collections);
}

// A run that parsed something else than the catalogue would time the wrong work.
bool parsedAsWritten(const Parsed &p)
{
    const TrackCollections &c = *p.collections;
    // Lists count from 0 and tables from 1, so List1.List(24) is the title for n = 25, the first
    // one written between quotes. The last index, 999, is entry 500 of collection 2, which shows
    // that the second collection follows the first.
    return p.version == 1.7 && p.List1.ListCount() == 2 * entriesPerCollection &&
           p.List2.ListCount() == 2 * entriesPerCollection && c.songcount1.toNumber() == entriesPerCollection &&
           c.songcount2.toNumber() == entriesPerCollection && p.List1.List(0) == titleOf(1, 1) &&
           p.List2.List(0) == urlOf(1, 1) && p.List1.List(24) == titleOf(1, 25) &&
           p.List1.List(2 * entriesPerCollection - 1) == titleOf(2, entriesPerCollection) &&
           c.songurl2[entriesPerCollection] == urlOf(2, entriesPerCollection);
}

void BM_CatalogueDecodeReadParse(benchmark::State &state)
{
    const QByteArray bytes = catalogueBytes();
    for (auto _ : state) {
        // Made anew for each iteration, so creating and freeing the lists and tables is part of
        // the measured time.
        Parsed p;
        decodeReadParse(bytes, p);
        benchmark::DoNotOptimize(p.List1.items().constData());
        benchmark::DoNotOptimize(p.collections.get());
    }
    // Parses once more after the timed loop, so the check adds nothing to the measurement.
    Parsed check;
    decodeReadParse(bytes, check);
    if (!parsedAsWritten(check))
        state.SkipWithError("the benchmark catalogue was not parsed as written");
    state.counters["entries"] = check.List1.ListCount();
    state.counters["catalogue_bytes"] = double(bytes.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_CatalogueDecodeReadParse)->Unit(benchmark::kMicrosecond);

void BM_CatalogueDecode(benchmark::State &state)
{
    // Built before the loop, so that only decoding is timed.
    const QByteArray bytes = catalogueBytes();
    for (auto _ : state) {
        QString text = decodeCodePage950(bytes);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_CatalogueDecode)->Unit(benchmark::kMicrosecond);

void BM_CatalogueReadItems(benchmark::State &state)
{
    // Decoded once up front; the loop times the reader and the filling of a new List0.
    const QString text = decodeCodePage950(catalogueBytes());
    for (auto _ : state) {
        TextList List0;
        readCatalogueItems(text, List0);
        benchmark::DoNotOptimize(List0.items().constData());
    }
}
BENCHMARK(BM_CatalogueReadItems)->Unit(benchmark::kMicrosecond);

void BM_CatalogueParseEntries(benchmark::State &state)
{
    // Staged once and read again by each iteration, which works because the parser leaves List0 as
    // it was.
    TextList List0;
    readCatalogueItems(decodeCodePage950(catalogueBytes()), List0);
    for (auto _ : state) {
        // The parser adds to its output lists, so reusing them would make them grow from one
        // iteration to the next.
        TextList List1, List2;
        auto collections = std::make_unique<TrackCollections>();
        parseTrackEntries(List0, List1, List2, *collections);
        benchmark::DoNotOptimize(List1.items().constData());
    }
}
BENCHMARK(BM_CatalogueParseEntries)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main(), which runs the benchmarks registered above; --benchmark_filter selects a single
// stage.
BENCHMARK_MAIN();

// Fuzzes the catalogue path from the downloaded bytes to the collections: code page 950 decoding,
// the item reader, the version's numeric value and the track-entry parser, into lists that keep the
// window's list-box contract. Each input is used twice:
//  - as the catalogue's bytes, checked against what must hold for any download;
//  - as the choices that build a well-formed catalogue whose items, version and entries are known
//    before it is read, checked for exact results.
// A broken rule aborts, so libFuzzer keeps the input.

#include "catalogue/catalogueitems.h"

#include "catalogue/trackcollections.h"
#include "catalogue/trackparser.h"
#include "platform/codepage950.h"
#include "platform/platformerror.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace {

// The comparisons below spell the separator out rather than asking the parser for it.
const QString sixAsterisks = QStringLiteral("******");
constexpr int slotsPerCollection = 500;

std::string shown(const QString &text)
{
    std::string out;
    const QString head = text.left(160);
    for (QChar c : head) {
        switch (c.unicode()) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c.unicode() < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", unsigned(c.unicode()));
                out += buf;
            } else {
                out += QString(c).toStdString();
            }
        }
    }
    if (text.size() > head.size())
        out += "...";
    return "\"" + out + "\"";
}

[[noreturn]] void fail(const char *rule, const std::string &detail)
{
    std::fprintf(stderr, "\ncatalogue rule broken: %s\n  %s\n", rule, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

[[noreturn]] void fail(const char *rule)
{
    fail(rule, std::string());
}

// The detail is only built when the rule is broken: building it for every check would cost more
// than the code under test.
#define REQUIRE(ok, ...)                                                                                   \
    do {                                                                                                   \
        if (!(ok))                                                                                         \
            fail(__VA_ARGS__);                                                                             \
    } while (false)

qsizetype countOf(const QString &text, char16_t c)
{
    return text.count(QChar(c));
}

// The window's list box as the catalogue code may rely on it: a 16-bit count, the empty text at
// index -1, and no reading outside the items.
class CheckedList {
public:
    std::int16_t ListCount() const { return static_cast<std::int16_t>(m_items.size()); }
    QString List(int index) const
    {
        if (index == -1)
            return QString();
        REQUIRE(index >= 0 && index < m_items.size(), "list read outside its items",
                "index " + std::to_string(index) + " of " + std::to_string(m_items.size()));
        return m_items[index];
    }
    void AddItem(const QString &text)
    {
        REQUIRE(m_items.size() < std::numeric_limits<std::int16_t>::max(), "list grown past a list box's count");
        m_items.append(text);
    }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
};

struct Outcome {
    QString decoded;
    CheckedList List0, List1, List2;
    std::unique_ptr<TrackCollections> collections = std::make_unique<TrackCollections>();
    ReadResult read;
};

// Rules of the numeric value that hold for every text.
void checkNumericValue(const QString &text)
{
    const double value = numericValue(text);
    REQUIRE(!std::isnan(value), "numeric value is NaN", shown(text));
    bool hasAsciiDigit = false;
    for (QChar c : text)
        hasAsciiDigit = hasAsciiDigit || (c.unicode() >= '0' && c.unicode() <= '9');
    // Radix prefixes ("&H") are the one way to a number without digits, and the reader may take them.
    if (!hasAsciiDigit && !text.contains(u'&'))
        REQUIRE(value == 0.0, "a text without a digit has a non-zero numeric value", shown(text));
    // A letter can never continue a number, and blanks anywhere are ignored.
    REQUIRE(numericValue(text + u'x') == value, "a trailing letter changed the numeric value", shown(text));
    const qsizetype at = text.size() / 2;
    QString spaced = text;
    spaced.insert(at, QStringLiteral(" \t"));
    REQUIRE(numericValue(spaced) == value, "blanks inside the text changed the numeric value", shown(text));
}

int countOfCollection(const GeneralValue &count, const char *name)
{
    if (count.isEmpty())
        return 0;
    REQUIRE(count.isNumber(), "a collection count holds a text", name);
    const double n = count.toNumber();
    REQUIRE(n >= 1 && n <= slotsPerCollection && n == std::floor(n), "a collection count outside 1 to 500",
            std::string(name) + " = " + std::to_string(n));
    return int(n);
}

// The lists and tables against the staged items: every item with a "|" (other than the separator)
// is one entry, split at its first "|", in the collection that the first separator decides; a
// collection keeps its first 500 entries; both lists hold the first collection's entries, then the
// second's, parallel by index and equal to the tables.
void checkCollections(const Outcome &o)
{
    const TrackCollections &c = *o.collections;
    const int n1 = countOfCollection(c.songcount1, "songcount1");
    const int n2 = countOfCollection(c.songcount2, "songcount2");
    REQUIRE(o.List1.ListCount() == o.List2.ListCount(), "title list and URL list differ in length",
            std::to_string(o.List1.ListCount()) + " titles, " + std::to_string(o.List2.ListCount()) + " URLs");
    REQUIRE(o.List1.ListCount() == n1 + n2, "lists do not hold exactly the entries of both collections",
            std::to_string(o.List1.ListCount()) + " vs " + std::to_string(n1) + " + " + std::to_string(n2));

    REQUIRE(c.songname1[0].isEmpty() && c.songurl1[0].isEmpty() && c.songname2[0].isEmpty() && c.songurl2[0].isNull(),
            "slot 0 of a table was written");
    for (int s = n1 + 1; s <= TrackCollections::lastSlot; ++s)
        REQUIRE(c.songname1[s].isEmpty() && c.songurl1[s].isEmpty(), "first collection written above its count",
                "slot " + std::to_string(s));
    for (int s = n2 + 1; s <= TrackCollections::lastSlot; ++s)
        REQUIRE(c.songname2[s].isEmpty() && c.songurl2[s].isNull(), "second collection written above its count",
                "slot " + std::to_string(s));

    std::array<QStringList, 2> urls, titles;
    std::size_t collection = 0;
    for (const QString &item : o.List0.items()) {
        if (item == sixAsterisks) {
            collection = 1;
            continue;
        }
        const qsizetype bar = item.indexOf(u'|');
        if (bar < 0 || urls[collection].size() == slotsPerCollection)
            continue;
        urls[collection].append(item.left(bar));
        titles[collection].append(item.mid(bar + 1));
    }
    REQUIRE(n1 == urls[0].size() && n2 == urls[1].size(), "collection sizes differ from the catalogue's entries",
            "counted " + std::to_string(n1) + "/" + std::to_string(n2) + ", catalogue has " +
                std::to_string(urls[0].size()) + "/" + std::to_string(urls[1].size()));

    for (int i = 0; i < n1; ++i) {
        const GeneralValue &url = c.songurl1[std::size_t(i) + 1];
        const GeneralValue &title = c.songname1[std::size_t(i) + 1];
        REQUIRE(url.isText() && title.isText(), "a first-collection slot holds no text", "slot " + std::to_string(i + 1));
        REQUIRE(url.toText() == urls[0][i] && title.toText() == titles[0][i],
                "a first-collection entry is not its item split at the first \"|\"",
                "slot " + std::to_string(i + 1) + ": " + shown(url.toText()) + " | " + shown(title.toText()) +
                    ", item gives " + shown(urls[0][i]) + " | " + shown(titles[0][i]));
        REQUIRE(o.List2.List(i) == urls[0][i] && o.List1.List(i) == titles[0][i],
                "lists not parallel with the first collection", "index " + std::to_string(i));
    }
    for (int i = 0; i < n2; ++i) {
        const QString &url = c.songurl2[std::size_t(i) + 1];
        const GeneralValue &title = c.songname2[std::size_t(i) + 1];
        REQUIRE(title.isText(), "a second-collection title slot holds no text", "slot " + std::to_string(i + 1));
        REQUIRE(url == urls[1][i] && title.toText() == titles[1][i],
                "a second-collection entry is not its item split at the first \"|\"",
                "slot " + std::to_string(i + 1) + ": " + shown(url) + " | " + shown(title.toText()) + ", item gives " +
                    shown(urls[1][i]) + " | " + shown(titles[1][i]));
        REQUIRE(o.List2.List(n1 + i) == urls[1][i] && o.List1.List(n1 + i) == titles[1][i],
                "lists not parallel with the second collection", "index " + std::to_string(n1 + i));
    }
}

// Download bytes to collections, with the rules that hold for any bytes at all.
std::unique_ptr<Outcome> runCatalogue(const QByteArray &bytes)
{
    auto o = std::make_unique<Outcome>();
    try {
        o->decoded = decodeCodePage950(bytes);
    } catch (const PlatformError &e) {
        fail("decoding raised an error", e.what());
    }
    REQUIRE(o->decoded.size() <= bytes.size(), "decoding gave more characters than there are bytes");
    bool ascii = true;
    for (char b : bytes)
        ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (ascii)
        REQUIRE(o->decoded == QString::fromLatin1(bytes), "ASCII bytes did not decode to themselves", shown(o->decoded));
    // A double-byte character is never a comma, a quote, a line end or a "|": decoding must not
    // produce more of them than the bytes hold.
    for (char16_t special : {u',', u'"', u'\r', u'\n', u'|'})
        REQUIRE(countOf(o->decoded, special) <= bytes.count(char(special)),
                "decoding produced a structuring character that the bytes do not hold");

    const qsizetype separators = countOf(o->decoded, u',') + countOf(o->decoded, u'\r') + countOf(o->decoded, u'\n');
    qsizetype searchFrom = 0;
    const QString &decoded = o->decoded;
    o->read = readCatalogueItems(decoded, o->List0, [&](const GeneralValue &item, int counter) {
        // Every item but the last is closed by a comma or a line end that it consumes; more items than
        // that means the reader stopped consuming its input.
        REQUIRE(counter <= separators + 1, "more items than the separators allow",
                std::to_string(counter) + " items, " + std::to_string(separators) + " separators");
        const QString text = item.toText();
        if (item.isNumber()) {
            for (char16_t special : {u',', u'"', u'\r', u'\n', u'|'})
                REQUIRE(!text.contains(QChar(special)), "a number item's text holds a structuring character", shown(text));
            return;
        }
        REQUIRE(!text.startsWith(u'"'), "an item's text begins with a double quote", shown(text));
        // A quoted text holds no quote; an unquoted one holds no comma and no line end. This and the
        // region rule below rest on the reader dropping what follows a closing quote.
        REQUIRE(!(text.contains(u'"') &&
                  (text.contains(u',') || text.contains(u'\r') || text.contains(u'\n'))),
                "an item holds a double quote together with a comma or a line end", shown(text));
        // Texts are regions of the catalogue, in catalogue order.
        const qsizetype at = decoded.indexOf(text, searchFrom);
        REQUIRE(at >= 0, "an item's text is not a region of the catalogue after the previous item",
                "item " + std::to_string(counter) + " " + shown(text));
        searchFrom = at + text.size();
    });
    REQUIRE(o->read.itemCount == 0 || o->List0.ListCount() == o->read.itemCount - 1,
            "staging list does not hold every item after the first");

    checkNumericValue(o->read.versionItem.toText());
    for (const QString &item : o->List0.items())
        checkNumericValue(item);

    parseTrackEntries(o->List0, o->List1, o->List2, *o->collections);
    checkCollections(*o);
    return o;
}

// --- well-formed catalogues built from the input's choices ---

struct Literal {
    QString raw;       // as written in the catalogue
    QString canonical; // the text the reader makes of it unquoted
    double value = 0;
};

// The shortest decimal text of an at most twelve-digit literal: no "+", no leading zeros, no
// trailing fractional zeros, no "-" on zero.
QString canonicalDecimal(bool negative, const QString &intDigits, const QString &fracDigits)
{
    qsizetype i = 0;
    while (i < intDigits.size() && intDigits[i] == u'0')
        ++i;
    QString whole = intDigits.mid(i);
    QString frac = fracDigits;
    while (!frac.isEmpty() && frac.back() == u'0')
        frac.chop(1);
    if (whole.isEmpty() && frac.isEmpty())
        return QStringLiteral("0");
    QString out = negative ? QStringLiteral("-") : QString();
    out += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return out;
}

class CatalogueBuilder {
public:
    explicit CatalogueBuilder(FuzzedDataProvider &in) : m_in(in) {}

    QString text;
    QString versionText;
    double versionValue = 0;
    QStringList staged;

    void build()
    {
        addVersion();
        while (m_in.remaining_bytes() > 0 && staged.size() < 2500)
            addItem();
        if (m_lastWasBareEmpty)
            put(QStringLiteral("end"), false, QStringLiteral("end"));
        if (m_in.ConsumeBool())
            text += QStringLiteral("\r\n");
    }

private:
    // Letters that cannot continue a number (no exponent letters) and do not start a radix prefix.
    const QString letters = QStringLiteral("abcfghkmnopqrstuvwxyz版本清泉");
    const QString urlChars = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789/:.-_?=&%~四會誡許功清泉");
    const QString titleChars = QStringLiteral("abcxyzABC0123 ().-*|\",四會誡許功蓋清泉琴韻雨夜花月春秋，｜１８．—");
    // Characters whose second byte in code page 950 is the byte of "|".
    const QString barTrailChars = QStringLiteral("四會誡a");

    QChar pick(const QString &set) { return set[m_in.ConsumeIntegralInRange<qsizetype>(0, set.size() - 1)]; }

    QString draw(const QString &set, int minLen, int maxLen)
    {
        const int n = m_in.ConsumeIntegralInRange(minLen, maxLen);
        QString s;
        for (int i = 0; i < n; ++i)
            s += pick(set);
        return s;
    }

    // An unquoted item holds no comma and does not begin with a quote or a blank, nor end with a blank.
    static QString fitUnquoted(QString s)
    {
        s.replace(u',', u'.');
        if (!s.isEmpty() && (s.front() == u'"' || s.front() == u' '))
            s.front() = u'x';
        if (!s.isEmpty() && s.back() == u' ')
            s.back() = u'x';
        return s;
    }
    // A quoted item holds no quote.
    static QString fitQuoted(QString s) { return s.replace(u'"', u'q'); }

    // Appends one item with the separator before it. A comma followed by a line end is a finer
    // point the catalogue does not rely on, so a bare empty item after a comma is closed by a comma.
    void put(const QString &raw, bool quoted, const QString &expected)
    {
        if (!m_first) {
            const bool comma = m_forceComma || m_in.ConsumeBool();
            text += comma ? QStringLiteral(",") : QStringLiteral("\r\n");
            m_lastSepComma = comma;
        }
        m_forceComma = false;
        const bool bareEmpty = raw.isEmpty() && !quoted;
        if (!bareEmpty)
            text += QString(m_in.ConsumeIntegralInRange(0, 2), u' ');
        text += quoted ? u'"' + raw + u'"' : raw;
        if (bareEmpty && !m_first && m_lastSepComma)
            m_forceComma = true;
        m_lastWasBareEmpty = bareEmpty;
        if (m_first)
            versionText = expected;
        else
            staged.append(expected);
        m_first = false;
    }

    void putText(const QString &content, bool quoted)
    {
        const QString raw = quoted ? fitQuoted(content) : fitUnquoted(content);
        put(raw, quoted, raw);
    }

    Literal literal()
    {
        static const char *const nearVersions[] = {"1.7", "1.70", "1.71", "1.69", "1.8",  "2",   "0.9",  "+1.7",
                                                   "-1.8", "007", "+3",  "1.50", "2.50", "-0", "0.0", "10"};
        QString sign, whole, frac;
        if (m_in.ConsumeBool()) {
            QString s = QString::fromLatin1(nearVersions[m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(nearVersions) - 1)]);
            if (s.front() == u'+' || s.front() == u'-') {
                sign = s.front();
                s.remove(0, 1);
            }
            const qsizetype dot = s.indexOf(u'.');
            whole = dot < 0 ? s : s.left(dot);
            frac = dot < 0 ? QString() : s.mid(dot + 1);
        } else {
            const int signKind = m_in.ConsumeIntegralInRange(0, 2);
            sign = signKind == 1 ? QStringLiteral("+") : signKind == 2 ? QStringLiteral("-") : QString();
            whole = draw(QStringLiteral("0123456789"), 1, 6);
            if (m_in.ConsumeBool()) {
                frac = draw(QStringLiteral("0123456789"), 1, 6);
                // Keep clear of tiny values, whose text the platform writes with an exponent.
                if (whole.count(u'0') == whole.size() && frac.front() == u'0')
                    frac.front() = u'5';
            }
        }
        Literal lit;
        lit.raw = sign + whole + (frac.isEmpty() ? QString() : u'.' + frac);
        lit.canonical = canonicalDecimal(sign == u"-", whole, frac);
        lit.value = std::strtod(lit.canonical.toLatin1().constData(), nullptr);
        return lit;
    }

    void addVersion()
    {
        const Literal lit = literal();
        switch (m_in.ConsumeIntegralInRange(0, 5)) {
        case 0: // a number
            put(lit.raw, false, lit.canonical);
            versionValue = lit.value;
            break;
        case 1: // a number between quotes is a text, kept as written
            put(lit.raw, true, lit.raw);
            versionValue = lit.value;
            break;
        case 2: { // a number followed by what cannot continue it, such as 2.0 beta or 1.2.3
            const bool quoted = m_in.ConsumeBool();
            QString stop = QString(pick(letters)) + draw(letters, 0, 4);
            const int stopKind = m_in.ConsumeIntegralInRange(0, 2);
            if (stopKind == 1 && lit.raw.contains(u'.'))
                stop = u'.' + draw(QStringLiteral("0123456789"), 1, 3);
            else if (stopKind == 2)
                stop = QString(pick(QStringLiteral("+-"))) + draw(QStringLiteral("0123456789"), 1, 3);
            const QString raw = lit.raw + QString(m_in.ConsumeIntegralInRange(0, 2), u' ') + stop;
            put(raw, quoted, raw);
            versionValue = lit.value;
            break;
        }
        case 3: { // blanks inside the number
            const bool quoted = m_in.ConsumeBool();
            QString raw = lit.raw;
            if (raw.size() >= 2) {
                const int blanks = m_in.ConsumeIntegralInRange(1, 3);
                for (int b = 0; b < blanks; ++b)
                    raw.insert(m_in.ConsumeIntegralInRange<qsizetype>(1, raw.size() - 1),
                               quoted && m_in.ConsumeBool() ? u'\t' : u' ');
            }
            if (raw == lit.raw && !quoted) {
                put(raw, false, lit.canonical);
            } else {
                put(raw, quoted, raw);
            }
            versionValue = lit.value;
            break;
        }
        case 4: { // words first, such as Ver1.8: no number
            const bool quoted = m_in.ConsumeBool();
            const QString raw = (m_in.ConsumeBool() ? QStringLiteral("Ver") : QStringLiteral("版")) + lit.raw;
            put(raw, quoted, raw);
            versionValue = 0;
            break;
        }
        default: // nothing
            put(QString(), m_in.ConsumeBool(), QString());
            versionValue = 0;
            break;
        }
    }

    void addEntry(const QString &urlSet, const QString &titleSet)
    {
        const bool quoted = m_in.ConsumeBool();
        QString url = draw(urlSet, 0, 12);
        url.remove(u'|');
        putText(url + u'|' + draw(titleSet, 0, 12), quoted);
    }

    void addItem()
    {
        switch (m_in.ConsumeIntegralInRange(0, 10)) {
        case 0:
        case 1:
            addEntry(urlChars, titleChars);
            break;
        case 2:
            addEntry(barTrailChars, barTrailChars + u'|');
            break;
        case 3:
            put(sixAsterisks, m_in.ConsumeBool(), sixAsterisks);
            break;
        case 4: { // near the separator, but no separator
            const QString lookalikes[] = {QStringLiteral("*****"), QStringLiteral("*******"), QStringLiteral("****** x"),
                                          sixAsterisks + u'|' + draw(titleChars, 0, 6)};
            const std::size_t which = m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(lookalikes));
            if (which == std::size(lookalikes))
                put(QStringLiteral(" ******"), true, QStringLiteral(" ******")); // its leading blank is kept
            else
                putText(lookalikes[which], m_in.ConsumeBool());
            break;
        }
        case 5:
            put(QString(), m_in.ConsumeBool(), QString());
            break;
        case 6: {
            const Literal lit = literal();
            if (m_in.ConsumeBool())
                put(lit.raw, false, lit.canonical);
            else
                put(lit.raw, true, lit.raw);
            break;
        }
        case 7: { // a text without "|"
            QString t = pick(letters) + draw(titleChars, 0, 10);
            t.remove(u'|');
            putText(t, m_in.ConsumeBool());
            break;
        }
        case 8: { // a long run, enough to fill a collection's tables
            const int n = m_in.ConsumeIntegralInRange(1, 600);
            for (int i = 1; i <= n; ++i) {
                const QString entry = QStringLiteral("http://t/") + QString::number(i) + QStringLiteral("|第") +
                                      QString::number(i) + QStringLiteral("首 四季");
                put(entry, false, entry);
            }
            break;
        }
        case 9: { // texts that come close to a number without being one
            static const char16_t *const nearNumbers[] = {u"１８", u"１．８", u"1.2.3", u"+", u"-", u"1-2", u"--1", u"+-1", u"1+", u"2.5版"};
            const QString t = QString::fromUtf16(nearNumbers[m_in.ConsumeIntegralInRange<std::size_t>(0, std::size(nearNumbers) - 1)]);
            putText(t, m_in.ConsumeBool());
            break;
        }
        default: { // a title with a comma, between quotes
            QString url = draw(urlChars, 0, 8);
            url.remove(u'|');
            putText(url + u'|' + draw(titleChars, 0, 6) + u',' + draw(titleChars, 0, 6), true);
            break;
        }
        }
    }

    FuzzedDataProvider &m_in;
    bool m_first = true;
    bool m_lastSepComma = false;
    bool m_forceComma = false;
    bool m_lastWasBareEmpty = false;
};

void runBuiltCatalogue(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    CatalogueBuilder b(in);
    b.build();

    QByteArray bytes;
    try {
        bytes = encodeCodePage950(b.text);
    } catch (const PlatformError &e) {
        fail("a built catalogue could not be encoded", e.what());
    }
    const std::unique_ptr<Outcome> o = runCatalogue(bytes);
    REQUIRE(o->decoded == b.text, "code page 950 did not give back the catalogue's text", shown(o->decoded) + " vs " + shown(b.text));

    const int expectedItems = b.text.isEmpty() ? 0 : int(b.staged.size()) + 1;
    REQUIRE(o->read.itemCount == expectedItems, "wrong number of items",
            std::to_string(o->read.itemCount) + " read, " + std::to_string(expectedItems) + " written in " + shown(b.text));
    REQUIRE(o->read.versionItem.toText() == b.versionText, "version item's text",
            shown(o->read.versionItem.toText()) + " read, " + shown(b.versionText) + " expected, in " + shown(b.text));
    const double value = numericValue(o->read.versionItem.toText());
    REQUIRE(value == b.versionValue, "version's numeric value",
            std::to_string(value) + " vs " + std::to_string(b.versionValue) + " for " + shown(b.versionText));
    for (qsizetype i = 0; i < b.staged.size(); ++i) {
        if (o->List0.items()[i] != b.staged[i]) {
            const qsizetype from = std::max<qsizetype>(0, i - 2);
            fail("staged item differs from the item written",
                 "item " + std::to_string(i + 2) + ": " + shown(o->List0.items()[i]) + " read, " + shown(b.staged[i]) +
                     " written; items from " + std::to_string(from + 2) + " written: " +
                     shown(b.staged.mid(from, 5).join(QStringLiteral("\u2022"))));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    runCatalogue(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    runBuiltCatalogue(data, size);
    return 0;
}

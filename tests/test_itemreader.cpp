// The catalogue's outer layer: code page 950 bytes become characters, the characters split into
// items, and the version item's numeric value.

#include "catalogue/itemreader.h"
#include "platform/codepage950.h"

#include <QLocale>
#include <QtTest>

namespace {

// An item as the tables write it: a number as "#" and its text, anything else as its text.
// (Items between "#" signs are none of the catalogue's business, so "#" is free for this.)
QString describe(const GeneralValue &item)
{
    // The mark lets a row tell a number from text that looks the same: an unquoted 007 is written
    // "#7", a quoted one "007".
    return item.isNumber() ? QStringLiteral("#") + item.toText() : item.toText();
}

// Decodes the whole body before any splitting, so the reader sees characters and never half of a
// byte pair. An empty body gives an empty list, because the reader is then at its end before the
// first read.
QStringList itemsOf(const QByteArray &body)
{
    ItemReader reader(decodeCodePage950(body));
    QStringList items;
    while (!reader.atEnd()) {
        items << describe(reader.readItem());
        // Turns an endless loop into a failed comparison. For a body of two bytes the loop breaks
        // off once a fourth item has been added, and the marker text shows up in the list that
        // QCOMPARE prints.
        if (items.size() > body.size() + 1) { // every item consumes at least one character
            items << QStringLiteral("<reader stopped advancing>");
            break;
        }
    }
    return items;
}

const QString replacement = QString(QChar::ReplacementCharacter);

} // namespace

// The first three tests are data-driven: Qt Test runs each once per row of the matching _data
// slot, and QFETCH picks the columns by name. They go from the outside in, bytes to text, text to
// items, then text to a number, so a decoding row that fails also explains failures among the
// items.
class TestItemReader : public QObject {
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Four pairs become four characters. The second bytes of the first three are the ASCII
        // codes of 'M', 'u' and '^', so a decoder that let ASCII through without regard to the
        // byte before would break them up.
        QTest::newRow("program name") << QByteArray("\xB2\x4D\xAC\x75\xB5\x5E\xC3\xFD") << QStringLiteral("清泉琴韻");
        // In a catalogue entry '|' stands between address and title, so this character would cut
        // an entry in two if bytes were searched instead of characters.
        QTest::newRow("si: trail byte is '|'") << QByteArray("\xA5\x7C") << QStringLiteral("四");
        // Microsoft's table has the euro sign here; IBM's cp950 does not.
        QTest::newRow("euro sign") << QByteArray("\xA3\xE1") << QStringLiteral("\u20AC");
        // A well-formed pair that the table lacks is used up whole: two bytes give one U+FFFD, and
        // the x after it survives. In the next row only the lead byte is replaced.
        QTest::newRow("unmapped pair") << QByteArray("\xA3\xC0" "x") << replacement + QStringLiteral("x");
        // A lead byte without a valid trail byte must not swallow the separator after it.
        QTest::newRow("lead byte before a comma") << QByteArray("\xA1,") << replacement + QStringLiteral(",");
        QTest::newRow("lead byte before CR LF") << QByteArray("\xA1\r\n") << replacement + QStringLiteral("\r\n");
        // No byte is left to pair with, so the lead byte alone becomes U+FFFD and nothing is read
        // past the end.
        QTest::newRow("lone lead byte at the end") << QByteArray("a\xA4") << QStringLiteral("a") + replacement;
        QTest::newRow("ASCII passes through") << QByteArray("http://h/a.mp3|A, \"b\"\r\n")
                                              << QStringLiteral("http://h/a.mp3|A, \"b\"\r\n");
        // QCOMPARE treats a null and an empty QString as equal, so either result passes.
        QTest::newRow("nothing") << QByteArray() << QString();
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCodePage950(bytes), text);
    }

    void items_data()
    {
        // Most bodies end in a line end, which closes the last item and does not open an empty one
        // after it.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("items");

        // Numbers: an unquoted item that is wholly a decimal number becomes that number's shortest text.
        QTest::newRow("leading zeros") << QByteArray("007\r\n") << QStringList{"#7"};
        // The sign disappears because the text is made anew from the number, not copied from the
        // body.
        QTest::newRow("plus sign") << QByteArray("+3\r\n") << QStringList{"#3"};
        QTest::newRow("trailing zero") << QByteArray("1.50\r\n") << QStringList{"#1.5"};
        QTest::newRow("negative fraction") << QByteArray("-0.5\r\n") << QStringList{"#-0.5"};
        QTest::newRow("fraction alone") << QByteArray(".5,-.25\r\n") << QStringList{"#0.5", "#-0.25"};
        // A double can hold a negative zero, which would print as "-0"; the item's text must not
        // show that sign.
        QTest::newRow("negative zero") << QByteArray("-0\r\n") << QStringList{"#0"};
        QTest::newRow("shortest text, not every digit of the double")
            << QByteArray("0.1,2.3,1.71\r\n") << QStringList{"#0.1", "#2.3", "#1.71"};
        QTest::newRow("zero with trailing zeros") << QByteArray("0.000\r\n") << QStringList{"#0"};
        QTest::newRow("quoted numbers stay text") << QByteArray("\"007\",\"1.50\",\"+3\"\r\n")
                                                  << QStringList{"007", "1.50", "+3"};
        QTest::newRow("two points is text") << QByteArray("1.8.3\r\n") << QStringList{"1.8.3"};
        // Stricter than numericValue(), which takes "2." as 2: an item counts as a number only if
        // the whole of it fits the form.
        QTest::newRow("point without digits is text") << QByteArray("5.\r\n") << QStringList{"5."};
        QTest::newRow("sign alone is text") << QByteArray("-,+\r\n") << QStringList{"-", "+"};
        QTest::newRow("space inside is text") << QByteArray("4 2\r\n") << QStringList{"4 2"};
        QTest::newRow("number then word is text") << QByteArray("2.0 beta\r\n") << QStringList{"2.0 beta"};
        // These two byte pairs decode to the full-width forms of 1 and 2. Only ASCII digits make a
        // number.
        QTest::newRow("full-width digits are text") << QByteArray("\xA2\xB0\xA2\xB1\r\n") << QStringList{"１２"};

        // Separators.
        QTest::newRow("CR LF") << QByteArray("1.7\r\na|A\r\nb|B\r\n") << QStringList{"#1.7", "a|A", "b|B"};
        QTest::newRow("LF") << QByteArray("1.7\na|A\nb|B\n") << QStringList{"#1.7", "a|A", "b|B"};
        QTest::newRow("CR") << QByteArray("1.7\ra|A\rb|B\r") << QStringList{"#1.7", "a|A", "b|B"};
        // The end of the body closes an item just as a separator does.
        QTest::newRow("no line end at the end") << QByteArray("1.7\r\na|A") << QStringList{"#1.7", "a|A"};
        QTest::newRow("version and entry on one line")
            << QByteArray("1.7,a|A\r\nb|B\r\n") << QStringList{"#1.7", "a|A", "b|B"};
        // The comma ends the first item even in the middle of a title, and the space after it is
        // dropped as a leading space of the next item.
        QTest::newRow("unquoted comma splits a title")
            << QByteArray("u|Song, Verse 2\r\n") << QStringList{"u|Song", "Verse 2"};
        QTest::newRow("quoted comma stays") << QByteArray("\"u|Song, Verse 2\"\r\nv|V\r\n")
                                            << QStringList{"u|Song, Verse 2", "v|V"};
        QTest::newRow("two commas give an empty item") << QByteArray("a,,b\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("only spaces between commas is empty") << QByteArray("a,   ,b\r\n") << QStringList{"a", "", "b"};
        // The second CR LF closes an item that has no characters. Blank lines are therefore not
        // skipped, and whoever reads the items has to expect empty ones.
        QTest::newRow("blank line between entries")
            << QByteArray("a|A\r\n\r\nb|B\r\n") << QStringList{"a|A", "", "b|B"};
        // Here the version is the second item, not the first.
        QTest::newRow("blank first line") << QByteArray("\r\n1.8\r\na|A\r\n") << QStringList{"", "#1.8", "a|A"};
        QTest::newRow("empty body") << QByteArray() << QStringList{};

        // Spaces and quotes.
        QTest::newRow("leading spaces and tabs")
            << QByteArray("   a|A\r\n\t\tb|B\r\n \t\"c|C\"\r\n") << QStringList{"a|A", "b|B", "c|C"};
        QTest::newRow("spaces inside stay") << QByteArray("http://h/a b.mp3|A  B\r\n") << QStringList{"http://h/a b.mp3|A  B"};
        // Inside quotes a line end is content and stays as CR LF; the comma after the closing
        // quote separates again.
        QTest::newRow("quoted item across lines")
            << QByteArray("\"a|A\r\nstill A\",b|B\r\n") << QStringList{"a|A\r\nstill A", "b|B"};
        // The line end after a closing quote belongs to the item just read. Left in place, it
        // would produce an empty item between the two.
        QTest::newRow("quoted item then line end") << QByteArray("\"a|A\"\r\n\"b|B\"\r\n") << QStringList{"a|A", "b|B"};
        QTest::newRow("empty quotes") << QByteArray("\"\",x\r\n") << QStringList{"", "x"};
        // Without a closing quote, commas and line ends lose their meaning, so the rest of the
        // body becomes one item.
        QTest::newRow("unterminated quote runs to the end")
            << QByteArray("x,\"a|A, b\r\nc|C") << QStringList{"x", "a|A, b\r\nc|C"};

        // Characters, not bytes: the second byte of 四 is '|', and bytes the table lacks become U+FFFD.
        QTest::newRow("si in URL and title")
            << QByteArray("http://h/\xA5\x7C.mp3|\xB2\xC4\xA5\x7C\xAD\xBA\r\n") << QStringList{"http://h/四.mp3|第四首"};
        QTest::newRow("si next to commas") << QByteArray("\xA5\x7C,\xA5\x7C\r\n") << QStringList{"四", "四"};
        QTest::newRow("quoted si") << QByteArray("\"\xA5\x7C,\xA5\x7C\"\r\n") << QStringList{"四,四"};
        QTest::newRow("euro sign in a title") << QByteArray("u|5\xA3\xE1\r\n") << QStringList{"u|5\u20AC"};
        // The three replacement cases inside items: an unmapped pair within a title, a lead byte
        // that leaves the comma working, and a lead byte at the very end.
        QTest::newRow("unmapped bytes") << QByteArray("u|\xA3\xC0" "x,\xA1,y\xA4")
                                        << QStringList{"u|" + replacement + "x", replacement, "y" + replacement};
    }

    void items()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, items);
        QCOMPARE(itemsOf(body), items);
    }

    void numericValueOfAText_data()
    {
        // numericValue() reads as much of a number as the text starts with, stops at the first
        // character that does not fit, and gives 0 when there is no digit.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "1.8" << 1.8;
        QTest::newRow("own version exactly") << "1.7" << 1.7;
        QTest::newRow("trailing zero") << "1.70" << 1.7;
        QTest::newRow("integer") << "10" << 10.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("plus") << "+1.8" << 1.8;
        QTest::newRow("minus") << "-2" << -2.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("trailing point") << "2." << 2.0;
        QTest::newRow("number then word") << "2.0 beta" << 2.0;
        QTest::newRow("second point ends it") << "1.8.3" << 1.8;
        QTest::newRow("comma is no decimal point") << "1,8" << 1.0;
        QTest::newRow("spaces anywhere") << " 1 . 8 " << 1.8;
        QTest::newRow("tabs and line feeds") << "\t1\n.\t8\n" << 1.8;
        QTest::newRow("space between sign and digits") << "- 3" << -3.0;
        // Unlike space, tab and line feed, a carriage return is not skipped, so the result is 1
        // and not 1.8.
        QTest::newRow("carriage return ends it") << "1\r.8" << 1.0;
        QTest::newRow("letters first") << "Ver1.8" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("sign alone") << "+" << 0.0;
        QTest::newRow("full-width digits") << "１.８" << 0.0;
        QTest::newRow("CJK after digits") << "4四" << 4.0;
    }

    void numericValueOfAText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a tiny relative difference, but none against zero, so the rows
        // that expect 0 need exactly 0.
        QCOMPARE(numericValue(text), value);
    }

    // The listener's regional settings must not change what the catalogue means.
    void decimalPointWhateverTheLocale()
    {
        // A default-constructed QLocale is the current default, so it has to be taken before the
        // next line replaces it.
        const QLocale before;
        // German writes the decimal point as a comma; code that followed the default locale would
        // read "1,8" as 1.8.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const double versionWithPoint = numericValue(QStringLiteral("1.8"));
        const double versionWithComma = numericValue(QStringLiteral("1,8"));
        const QStringList items = itemsOf("1.50\r\n1,5\r\n");
        // Restored before the checks, because a failing QCOMPARE returns from the slot at once and
        // would leave the German default to whatever runs later.
        QLocale::setDefault(before);

        QCOMPARE(versionWithPoint, 1.8);
        QCOMPARE(versionWithComma, 1.0);
        QCOMPARE(items, (QStringList{"#1.5", "#1", "#5"}));
    }
};

QTEST_APPLESS_MAIN(TestItemReader)
#include "test_itemreader.moc"

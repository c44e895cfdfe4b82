#include "catalogue/itemreader.h"


namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEndChar(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// An optional sign, digits, and at most one "." followed by digits.
bool isDecimalNumber(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype intDigits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
        ++i;
        ++intDigits;
    }
    qsizetype fracDigits = 0;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 0x80) {
            ++i;
            ++fracDigits;
        }
        if (fracDigits == 0)
            return false;
    }
    return i == text.size() && (intDigits > 0 || fracDigits > 0);
}

} // namespace

bool ItemReader::atLineEnd() const
{
    return m_pos < m_text.size() && isLineEndChar(m_text[m_pos]);
}

void ItemReader::consumeLineEnd()
{
    // CR LF, or a line feed or a carriage return alone, as catalogues written anywhere have them.
    if (m_pos < m_text.size() && m_text[m_pos] == u'\r')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == u'\n')
        ++m_pos;
}

void ItemReader::consumeSeparator()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text[m_pos] == u',') {
        ++m_pos;
        // A comma at the end of a line closes its item; the line end adds no empty item.
        qsizetype p = m_pos;
        while (p < m_text.size() && isBlank(m_text[p]))
            ++p;
        if (p < m_text.size() && isLineEndChar(m_text[p])) {
            m_pos = p;
            consumeLineEnd();
        }
        return;
    }
    consumeLineEnd();
}

GeneralValue ItemReader::readItem()
{
    while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
        ++m_pos;

    if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
        const qsizetype start = m_pos + 1;
        qsizetype close = m_text.indexOf(u'"', start);
        if (close < 0)
            close = m_text.size();
        const QString text = m_text.mid(start, close - start);
        m_pos = std::min(close + 1, m_text.size());
        // Whatever stands between the closing quote and the separator is dropped.
        while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEndChar(m_text[m_pos]))
            ++m_pos;
        consumeSeparator();
        return GeneralValue(text);
    }

    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != u',' && !isLineEndChar(m_text[m_pos]))
        ++m_pos;
    qsizetype end = m_pos;
    while (end > start && isBlank(m_text[end - 1]))
        --end; // trailing blanks of an unquoted item are not part of it
    const QString text = m_text.mid(start, end - start);
    consumeSeparator();

    if (isDecimalNumber(text))
        return GeneralValue(text.toDouble());
    return GeneralValue(text);
}

double numericValue(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact.append(c);
    }
    qsizetype i = 0;
    if (i < compact.size() && (compact[i] == u'+' || compact[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < compact.size() && compact[i].unicode() >= '0' && compact[i].unicode() <= '9')
        ++i;
    if (i < compact.size() && compact[i] == u'.') {
        ++i;
        while (i < compact.size() && compact[i].unicode() >= '0' && compact[i].unicode() <= '9')
            ++i;
    }
    const QStringView number = QStringView(compact).left(i);
    if (i == digitsStart || number.mid(digitsStart) == u".")
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

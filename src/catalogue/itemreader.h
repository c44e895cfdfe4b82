#pragma once

#include "platform/generalvalue.h"

#include <QString>

// Splits the decoded catalogue text into items, one at a time, the way the platform's sequential
// item input reads a file: quoted items are texts; unquoted ones run to a comma or a line end, and
// one that is wholly a decimal number is read as that number.
class ItemReader {
public:
    explicit ItemReader(QString text) : m_text(std::move(text)) {}

    // The end-of-file test, made before every item.
    bool atEnd() const { return m_pos >= m_text.size(); }
    GeneralValue readItem();

private:
    bool atLineEnd() const;
    void consumeLineEnd();
    void consumeSeparator();

    QString m_text;
    qsizetype m_pos = 0;
};

// The numeric value of a text for the version check: spaces, tabs and line feeds are ignored, the
// rest is read from its start as a decimal number with "."; a text without a leading number is 0.
double numericValue(const QString &text);

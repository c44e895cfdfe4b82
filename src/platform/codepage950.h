#pragma once

#include <QByteArrayView>
#include <QString>

// The listener's ANSI code page, 950 (Traditional Chinese), with Microsoft's table. Bytes the table
// does not map become the substitution character; nothing here fails on untrusted input.
QString decodeCodePage950(QByteArrayView bytes);
QByteArray encodeCodePage950(const QString &text);

#pragma once

#include <QString>
#include <variant>

// A value that holds nothing (empty), a number or a text. Empty counts as 0 in arithmetic and
// comparisons and as the empty text where a text is needed.
class GeneralValue {
public:
    GeneralValue() = default;
    GeneralValue(double number) : m_value(number) {}
    GeneralValue(const QString &text) : m_value(text) {}
    GeneralValue(const char *) = delete; // say QStringLiteral: the encoding must be explicit

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<QString>(m_value); }

    // The text of the value; a number becomes its shortest decimal text with ".".
    QString toText() const;
    // The number of the value; empty is 0. A text is only turned into a number where asked.
    double toNumber() const;

    bool operator==(const GeneralValue &) const = default;

private:
    std::variant<std::monostate, double, QString> m_value;
};

// The system's ordinary number-to-text conversion: the shortest text that reads back as the value.
QString numberToText(double value);

#include "platform/generalvalue.h"

#include <QLocale>

QString numberToText(double value)
{
    // Fifteen significant digits, as the listener's system shows a double; no exponent for ordinary
    // catalogue values, "." as separator.
    QString text = QString::number(value, 'g', 15);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString GeneralValue::toText() const
{
    if (const auto *text = std::get_if<QString>(&m_value))
        return *text;
    if (const auto *number = std::get_if<double>(&m_value))
        return numberToText(*number);
    return QString();
}

double GeneralValue::toNumber() const
{
    if (const auto *number = std::get_if<double>(&m_value))
        return *number;
    if (const auto *text = std::get_if<QString>(&m_value)) {
        bool ok = false;
        const double v = text->trimmed().toDouble(&ok);
        return ok ? v : 0.0;
    }
    return 0.0;
}

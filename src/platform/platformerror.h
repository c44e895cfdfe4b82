#pragma once

#include <QString>
#include <stdexcept>

// A failure raised by a component, the shell, a file operation or a control: the kind of error
// that no handler of the program catches and that ends the program after the standard error report.
class PlatformError : public std::runtime_error {
public:
    PlatformError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers in the platform's own numbering, so reports read as the listener's system would word them.
namespace errnum {
inline constexpr int subscriptOutOfRange = 9;
inline constexpr int fileNotFound = 53;
inline constexpr int fileAccess = 75;
inline constexpr int invalidPropertyValue = 380;
inline constexpr int transferFailed = 35764;
inline constexpr int shellFailed = 53;
inline constexpr int componentFailed = 440;
}

/*
 * Converts between code page 950 bytes and UTF-16 text through ICU. Each non-empty call opens a
 * converter of its own, so calls share no conversion state. Output buffers are sized for the worst
 * case up front, which makes one pass enough, and ICU failures become PlatformError.
 */
#include "platform/codepage950.h"

#include "platform/platformerror.h"

#include <unicode/ucnv.h>

#include <memory>
#include <vector>

namespace {

// Microsoft's table. ICU's "cp950" alias is IBM's, which differs (the euro sign at A3E1, among others).
constexpr char converterName[] = "windows-950-2000";

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Throws if ICU's data lacks this table, so callers never get a null converter.
Converter openConverter()
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(converterName, &status));
    if (U_FAILURE(status) || !converter)
        throw PlatformError(errnum::componentFailed, QStringLiteral("無法開啟字碼頁 950 的轉換表"));
    return converter;
}

} // namespace

QString decodeCodePage950(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    Converter converter = openConverter();
    // One code page 950 byte never gives more than one UTF-16 unit.
    std::vector<UChar> out(static_cast<std::size_t>(bytes.size()) + 1);
    UErrorCode status = U_ZERO_ERROR;
    // The returned length leaves out the terminating NUL that the extra unit has room for. Three
    // bytes, one single-byte and one double-byte character, get a buffer of 4 and give length 2.
    const int32_t length = ucnv_toUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        throw PlatformError(errnum::componentFailed, QStringLiteral("字碼頁 950 的轉換失敗"));
    return QString(reinterpret_cast<const QChar *>(out.data()), length);
}

QByteArray encodeCodePage950(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    Converter converter = openConverter();
    // A UTF-16 unit takes at most two bytes here, plus one for the NUL: 3 units reserve 7 bytes.
    QByteArray out(text.size() * 2 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                                           reinterpret_cast<const UChar *>(text.utf16()),
                                           static_cast<int32_t>(text.size()), &status);
    // ICU warnings do not count as failures; only real errors throw.
    if (U_FAILURE(status))
        throw PlatformError(errnum::componentFailed, QStringLiteral("字碼頁 950 的轉換失敗"));
    // Cuts off the reserved bytes that were never written.
    out.truncate(length);
    return out;
}

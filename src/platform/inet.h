#pragma once

#include <QByteArray>
#include <QString>

// The internet transfer control: Protocol 4 is HTTP; OpenURL with data type 1 returns the whole
// body as bytes once the transfer has ended, and raises PlatformError when it fails.
class Inet {
public:
    static constexpr int icHTTP = 4;
    static constexpr int icByteArray = 1;

    virtual ~Inet() = default;
    virtual void Cancel() = 0;
    virtual void setProtocol(int protocol) = 0;
    virtual void setURL(const QString &url) = 0;
    virtual QByteArray OpenURL(int dataType) = 0;
};

#pragma once

#include "platform/inet.h"

#include <QString>
#include <chrono>

class QNetworkAccessManager;

// The transfer control on Qt Network. The calling thread waits in a local event loop that takes no
// user input. Three limits hold: no byte for idleTimeout, the whole transfer past deadline, or a body
// larger than maxBodyBytes.
class QtInet : public Inet {
public:
    // A catalogue of a thousand entries is under 100 KB; a body past this is no catalogue, and it
    // is never held in memory whole.
    static constexpr qint64 maxBodyBytes = 8 * 1024 * 1024;

    struct Timeouts {
        std::chrono::milliseconds idle{15000};
        std::chrono::milliseconds deadline{60000};
    };

    QtInet();
    explicit QtInet(Timeouts timeouts);
    ~QtInet() override;

    void Cancel() override;
    void setProtocol(int protocol) override;
    void setURL(const QString &url) override;
    QByteArray OpenURL(int dataType) override;

private:
    Timeouts m_timeouts;
    int m_protocol = icHTTP;
    QString m_url;
    QNetworkAccessManager *m_manager;
};

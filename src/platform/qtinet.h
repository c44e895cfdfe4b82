#pragma once

#include "platform/inet.h"

#include <QString>
#include <chrono>

class QNetworkAccessManager;

// The transfer control on Qt Network. The calling thread waits in a local event loop that takes no
// user input. Two limits hold: no byte for idleTimeout, or the whole transfer past deadline.
class QtInet : public Inet {
public:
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

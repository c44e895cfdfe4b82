#include "platform/qtinet.h"

#include "platform/platformerror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

QtInet::QtInet() : QtInet(Timeouts{}) {}

QtInet::QtInet(Timeouts timeouts) : m_timeouts(timeouts), m_manager(new QNetworkAccessManager) {}

QtInet::~QtInet()
{
    delete m_manager;
}

void QtInet::Cancel()
{
    // OpenURL only returns once its transfer has ended, so there is never one under way here.
}

void QtInet::setProtocol(int protocol)
{
    m_protocol = protocol;
}

void QtInet::setURL(const QString &url)
{
    m_url = url;
}

QByteArray QtInet::OpenURL(int dataType)
{
    if (m_protocol != icHTTP || dataType != icByteArray)
        throw PlatformError(errnum::invalidPropertyValue, QStringLiteral("無效的屬性值"));
    const QUrl url(m_url, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        throw PlatformError(errnum::transferFailed, QStringLiteral("無效的網址：%1").arg(m_url));

    QNetworkRequest request(url);
    request.setTransferTimeout(int(m_timeouts.idle.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_manager->get(request);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool pastDeadline = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        pastDeadline = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeouts.deadline);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        // The wait was cut short (the application is quitting): what arrived so far is no catalogue.
        reply->abort();
        reply->deleteLater();
        throw PlatformError(errnum::transferFailed, QStringLiteral("無法取得 %1：傳輸被中斷").arg(m_url));
    }

    const QNetworkReply::NetworkError error = reply->error();
    const QByteArray body = error == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    const QString errorText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    reply->deleteLater();

    if (pastDeadline)
        throw PlatformError(errnum::transferFailed,
                            QStringLiteral("要求逾時：%1 在 %2 秒內未傳送完畢").arg(m_url).arg(double(m_timeouts.deadline.count()) / 1000.0));
    // A server's error page is no catalogue: any status outside 2xx is a failed transfer.
    if (status != 0 && (status < 200 || status > 299))
        throw PlatformError(errnum::transferFailed,
                            QStringLiteral("伺服器回應 HTTP %1 %2：%3").arg(status).arg(reason, m_url));
    if (error != QNetworkReply::NoError) {
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
            throw PlatformError(errnum::transferFailed,
                                QStringLiteral("要求逾時：%1 在 %2 秒內沒有回應").arg(m_url).arg(double(m_timeouts.idle.count()) / 1000.0));
        throw PlatformError(errnum::transferFailed, QStringLiteral("無法取得 %1：%2").arg(m_url, errorText));
    }
    return body;
}

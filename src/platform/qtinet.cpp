#include "platform/qtinet.h"

#include "platform/platformerror.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
constexpr qint64 readChunkBytes = 256 * 1024;
}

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
    // A catalogue is small: asked for unpacked, what arrives is what counts against the limit. Qt
    // would otherwise unpack it and read a packed body on regardless of the read buffer below; a
    // server that packs it all the same gets no unpacking.
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = m_manager->get(request);
    // Qt stops reading from the server while this much lies unread, and the body is taken out as it
    // arrives, so memory stays bounded whatever the server sends.
    reply->setReadBufferSize(readChunkBytes);

    enum class Cut { none, deadline, tooLarge };
    Cut cut = Cut::none;
    QByteArray body;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    const auto cutShort = [&](Cut why) {
        if (cut != Cut::none)
            return;
        cut = why;
        if (!reply->isFinished())
            reply->abort();
    };
    // One byte past the limit is enough to know; the rest is never read.
    const auto take = [&] {
        if (cut == Cut::none && reply->isReadable())
            body += reply->read(maxBodyBytes + 1 - body.size());
        if (body.size() > maxBodyBytes)
            cutShort(Cut::tooLarge);
    };
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (!reply->isFinished()) // a reply that finished is judged by its own result
            cutShort(Cut::deadline);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBodyBytes)
            cutShort(Cut::tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    // A dialog's nested event loop may hold this wait open long after the reply finished: the
    // deadline no longer applies then.
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        deadline.stop();
        loop.quit();
    });
    deadline.start(m_timeouts.deadline);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!reply->isFinished()) {
        // The wait was cut short (the application is quitting): what arrived so far is no catalogue.
        reply->abort();
        reply->deleteLater();
        throw PlatformError(errnum::transferFailed, QStringLiteral("無法取得 %1：傳輸被中斷").arg(m_url));
    }
    take();

    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    reply->deleteLater();

    if (cut == Cut::tooLarge)
        throw PlatformError(errnum::transferFailed,
                            QStringLiteral("目錄超過 %1 MB 的上限：%2").arg(maxBodyBytes / (1024 * 1024)).arg(m_url));
    if (cut == Cut::deadline)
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

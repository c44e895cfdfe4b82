#include "platform/platformerror.h"
#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

void DesktopShell::Explorer(const QString &address, int windowStyle)
{
    Q_UNUSED(windowStyle) // the system browser decides how its window comes up
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        throw PlatformError(errnum::shellFailed, QStringLiteral("找不到檔案：無法啟動系統的網頁瀏覽器開啟 %1").arg(address));
}

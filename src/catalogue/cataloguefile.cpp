/*
 * Wraps a QTemporaryFile that holds the downloaded bytes between writing and reading. The calls go
 * create(), openAndReadAll(), close(), remove(), and all of them work on the one file whose name
 * Qt fixes at the first open. A step that fails throws PlatformError, and the destructor then
 * deletes what is left.
 */
#include "catalogue/cataloguefile.h"

#include "platform/platformerror.h"

#include <QDir>

CatalogueFile::CatalogueFile() : m_file(QDir::tempPath() + QStringLiteral("/tunebrook-catalogue-XXXXXX.htm"))
{
    m_file.setAutoRemove(true);
}

CatalogueFile::~CatalogueFile()
{
    m_file.remove(); // on error paths too
}

void CatalogueFile::create(const QByteArray &body)
{
    if (!m_file.open())
        throw PlatformError(errnum::fileAccess, QStringLiteral("路徑/檔案存取錯誤：無法建立暫存檔 (%1)").arg(m_file.errorString()));
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Writes are buffered, so a full disk may show only at the flush; close() alone would not
    // report it here.
    if (m_file.write(body) != body.size() || !m_file.flush())
        throw PlatformError(errnum::fileAccess, QStringLiteral("路徑/檔案存取錯誤：無法寫入暫存檔 (%1)").arg(m_file.errorString()));
    m_file.close();
}

QByteArray CatalogueFile::openAndReadAll()
{
    if (!m_file.open())
        throw PlatformError(errnum::fileNotFound, QStringLiteral("找不到檔案：%1").arg(m_file.fileName()));
    m_file.seek(0);
    return m_file.readAll();
}

void CatalogueFile::close()
{
    m_file.close();
}

void CatalogueFile::remove()
{
    // A file that is already gone counts as removed.
    if (!m_file.remove() && m_file.exists())
        throw PlatformError(errnum::fileAccess, QStringLiteral("路徑/檔案存取錯誤：無法刪除暫存檔 %1").arg(m_file.fileName()));
}

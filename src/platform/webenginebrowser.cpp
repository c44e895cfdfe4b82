#include "platform/webenginebrowser.h"

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
{
    // An off-the-record profile: the panel keeps nothing on disk, as the program saves nothing.
    m_profile = new QWebEngineProfile(parent);
    m_view = new QWebEngineView(parent);
    auto *page = new QWebEnginePage(m_profile, m_view);
    page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
}

WebEngineBrowser::~WebEngineBrowser()
{
    release();
}

void WebEngineBrowser::Navigate(const QString &address)
{
    if (m_view)
        m_view->load(QUrl(address));
}

QWidget *WebEngineBrowser::widget()
{
    return m_view;
}

void WebEngineBrowser::release()
{
    // The page must go before its profile, and both while Qt WebEngine is still up.
    delete m_view;
    m_view = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

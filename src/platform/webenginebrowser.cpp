#include "platform/webenginebrowser.h"

#include "platform/panelpage.h"

#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebEngineBrowser::WebEngineBrowser(QWidget *parent)
{
    // An off-the-record profile: the panel keeps nothing on disk, as the program saves nothing.
    m_profile = new QWebEngineProfile(parent);
    m_view = new QWebEngineView(parent);
    m_page = new PanelPage(m_profile, m_view);
    m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // No address of a page goes to the desktop's handlers, clicked or not.
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
}

WebEngineBrowser::~WebEngineBrowser()
{
    release();
}

void WebEngineBrowser::Navigate(const QString &address)
{
    if (!m_view)
        return;
    m_page->closeDialogs(false); // the listener has chosen another page over the dialog
    m_page->pageChosen();
    m_view->load(QUrl(address));
}

QWidget *WebEngineBrowser::widget()
{
    return m_view;
}

void WebEngineBrowser::release()
{
    if (!m_view)
        return;
    // The page must go before its profile, and both while Qt WebEngine is still up.
    if (m_page->inDialog()) {
        // The window closes from inside a dialog's wait, with the page on the stack below: answer
        // the dialog, and let the view, the page and then the profile go once that wait returns.
        m_page->closeDialogs(true);
        m_view->hide();
        m_profile->setParent(m_view);
        m_view->deleteLater();
    } else {
        delete m_view;
        delete m_profile;
    }
    m_view = nullptr;
    m_page = nullptr;
    m_profile = nullptr;
}

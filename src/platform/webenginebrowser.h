#pragma once

#include "platform/webbrowser.h"

#include <memory>

class QWebEngineView;
class QWebEngineProfile;
class PanelPage;

// The web panel on Qt WebEngine. The view and its page go before the profile, while the event loop
// still runs: call release() from the window's close, not from a static destructor. The page is
// held to web addresses inside the panel (PanelPage).
class WebEngineBrowser : public WebBrowser {
public:
    explicit WebEngineBrowser(QWidget *parent);
    ~WebEngineBrowser() override;

    void Navigate(const QString &address) override;
    QWidget *widget() override;
    QWebEngineView *view() const { return m_view; }
    void release();

private:
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    PanelPage *m_page = nullptr;
};

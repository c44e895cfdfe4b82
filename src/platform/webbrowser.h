#pragma once

#include <QString>

class QWidget;

// The web panel component: Navigate starts loading the address inside the panel and returns at once.
class WebBrowser {
public:
    virtual ~WebBrowser() = default;
    virtual void Navigate(const QString &address) = 0;
    // The panel's area on the window; the window places and sizes it.
    virtual QWidget *widget() = 0;
};

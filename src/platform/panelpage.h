#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWebEnginePage>

class QDialog;
class QWebEngineProfile;

// The web panel's page. Pages come from third parties, so it holds them inside the panel: it goes
// to web addresses only and never hands one to the desktop, opens no windows, and a page's
// JavaScript dialogs neither block the window nor come without end.
class PanelPage : public QWebEnginePage {
    Q_OBJECT

public:
    // A page that shows this many dialogs, each soon after the last, gets no more until the panel
    // shows another page or the listener chooses one.
    static constexpr int dialogsInQuickSuccession = 3;
    static constexpr qint64 quickSuccessionMs = 3000;

    // `view` is the panel's widget: the page's parent, and the area that a dialog holds.
    PanelPage(QWebEngineProfile *profile, QWidget *view);

    // True while a dialog of the page is open: its wait is then on the stack, and the page must
    // not be deleted until that wait has returned.
    bool inDialog() const { return m_dialogDepth > 0; }
    // Answers an open dialog as cancelled. With `forGood`, the page shows no dialog again.
    void closeDialogs(bool forGood);
    // The listener has chosen a page: the document that comes may show its dialogs, whatever the
    // last one did and at whatever address.
    void pageChosen() { m_pageChosen = true; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    void allowDialogsAgain();
    bool mayShowDialog();
    // Shows the dialog without blocking the window and waits for its answer.
    void runDialog(QDialog *dialog);

    QWidget *m_view;
    // Each new document of the main frame reports its address with this, before any script of its own.
    QString m_documentMark;
    QUrl m_documentUrl;
    bool m_pageChosen = false;

    QElapsedTimer m_clock;
    qint64 m_lastDialogClosed = 0;
    int m_quickDialogs = 0;
    bool m_dialogsSuppressed = false;
    bool m_closed = false;
    int m_dialogDepth = 0;
    QList<QPointer<QDialog>> m_openDialogs;
};

#include "platform/panelpage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QUuid>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWidget>

namespace {
// A page's text is the page's to choose; a box shows no more of it than a listener reads.
constexpr qsizetype longestDialogText = 2000;

QString dialogText(const QString &msg)
{
    return msg.size() > longestDialogText ? msg.left(longestDialogText) + QChar(0x2026) : msg;
}

QString dialogTitle(const QUrl &securityOrigin)
{
    return securityOrigin.host();
}
}

PanelPage::PanelPage(QWebEngineProfile *profile, QWidget *view)
    : QWebEnginePage(profile, view), m_view(view)
{
    m_clock.start();
    // Qt WebEngine tells when a load starts and ends, not when a new document replaces the page: a
    // load may end with none (an answer 204, a download, a cancel) and history.pushState changes the
    // address without one. A script in a world of its own, which the page can neither see nor reach,
    // runs first in each new document and says so, before the page's own scripts can ask for dialogs.
    m_documentMark = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(' ');
    QWebEngineScript mark;
    mark.setName(QStringLiteral("tunebrook-document"));
    mark.setWorldId(QWebEngineScript::ApplicationWorld);
    mark.setInjectionPoint(QWebEngineScript::DocumentCreation);
    mark.setRunsOnSubFrames(false);
    mark.setSourceCode(QStringLiteral("console.log('%1' + location.href);").arg(m_documentMark));
    scripts().insert(mark);
}

bool PanelPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    const QString scheme = url.scheme();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    // A frame may also hold what its page makes itself (blank, inline, blob documents): those
    // stay inside the panel too. Every other scheme belongs to some desktop handler.
    const bool madeByThePage = !isMainFrame
        && (url == QUrl(QStringLiteral("about:blank")) || url == QUrl(QStringLiteral("about:srcdoc"))
            || scheme == QLatin1String("data") || scheme == QLatin1String("blob"));
    return web || madeByThePage;
}

void PanelPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                         int lineNumber, const QString &sourceID)
{
    if (!message.startsWith(m_documentMark)) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
        return;
    }
    // A new document at another address is another page, which may show its dialogs again; a page
    // that reloads itself or comes back at its own address may not, unless the listener chose it.
    const QUrl url(message.mid(m_documentMark.size()));
    if (m_pageChosen || url.adjusted(QUrl::RemoveFragment) != m_documentUrl.adjusted(QUrl::RemoveFragment))
        allowDialogsAgain();
    m_pageChosen = false;
    m_documentUrl = url;
}

QWebEnginePage *PanelPage::createWindow(WebWindowType)
{
    return nullptr; // the panel shows pages in itself alone: no new windows, tabs or popups
}

void PanelPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!mayShowDialog())
        return;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, dialogTitle(securityOrigin),
                                                    dialogText(msg), QMessageBox::Ok, m_view->window());
    box->setTextFormat(Qt::PlainText);
    runDialog(box);
    delete box.data();
}

bool PanelPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    // Qt WebEngine asks this before a page that wants to be kept is left. Held back, or answered by
    // the listener's choice of another page, that question lets the panel go on.
    const bool leaving = msg
        == QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that you made may not be saved.");
    if (!mayShowDialog())
        return leaving;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::NoIcon, dialogTitle(securityOrigin),
                                                    dialogText(msg), QMessageBox::Ok | QMessageBox::Cancel,
                                                    m_view->window());
    box->setTextFormat(Qt::PlainText);
    box->setEscapeButton(QMessageBox::Cancel);
    runDialog(box);
    const QAbstractButton *clicked = box ? box->clickedButton() : nullptr;
    const bool accepted = clicked ? clicked == box->button(QMessageBox::Ok) : leaving;
    delete box.data();
    return accepted;
}

bool PanelPage::javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                                 QString *result)
{
    if (!mayShowDialog())
        return false;
    QPointer<QInputDialog> box = new QInputDialog(m_view->window());
    box->setWindowTitle(dialogTitle(securityOrigin));
    box->setLabelText(dialogText(msg));
    box->setTextValue(dialogText(defaultValue));
    runDialog(box);
    const bool accepted = box && box->result() == QDialog::Accepted;
    if (accepted && result)
        *result = box->textValue();
    delete box.data();
    return accepted;
}

void PanelPage::closeDialogs(bool forGood)
{
    if (forGood)
        m_closed = true;
    const QList<QPointer<QDialog>> open = m_openDialogs;
    for (const QPointer<QDialog> &dialog : open) {
        if (dialog)
            dialog->reject();
    }
}

void PanelPage::allowDialogsAgain()
{
    m_dialogsSuppressed = false;
    m_quickDialogs = 0;
}

bool PanelPage::mayShowDialog()
{
    if (m_closed || m_dialogsSuppressed)
        return false;
    if (m_quickDialogs > 0 && m_clock.elapsed() - m_lastDialogClosed > quickSuccessionMs)
        m_quickDialogs = 0;
    if (m_quickDialogs >= dialogsInQuickSuccession) {
        m_dialogsSuppressed = true;
        return false;
    }
    ++m_quickDialogs;
    return true;
}

void PanelPage::runDialog(QDialog *dialog)
{
    // Chromium wants the answer from this call, so the wait is a loop of its own. The dialog holds
    // the panel alone: the rest of the window answers meanwhile, and closing it ends the program.
    dialog->setWindowModality(Qt::NonModal);
    QPointer<QDialog> guard(dialog);
    m_openDialogs.append(guard);
    if (m_dialogDepth++ == 0)
        m_view->setEnabled(false);
    QEventLoop wait;
    connect(dialog, &QDialog::finished, &wait, &QEventLoop::quit);
    dialog->show();
    wait.exec(); // returns early too when the program quits
    m_openDialogs.removeAll(guard);
    if (--m_dialogDepth == 0)
        m_view->setEnabled(true);
    m_lastDialogClosed = m_clock.elapsed();
}

#include "platform/messagebox.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

OwnedMessageBox::OwnedMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                                 QWidget *owner)
    : QMessageBox(icon, title, text, buttons, owner)
{
    // A window manager frames the box only after it is mapped, without a move event, and may place
    // the frame where the box was asked to stand; the box is watched until it stands framed in the
    // middle for a few checks in a row (or for 3 s where no frame comes: no window manager).
    m_frameWatch.setInterval(10);
    connect(&m_frameWatch, &QTimer::timeout, this, [this] {
        const bool framed = frameGeometry().size() != size();
        const bool inTheMiddle = (frameGeometry().center() - m_centredAt).manhattanLength() <= 1;
        if (!inTheMiddle || frameGeometry().size() != m_centredFrame) {
            m_timesInTheMiddle = 0;
            centre();
        } else if (framed && ++m_timesInTheMiddle >= 5) {
            m_frameWatch.stop();
        }
        if (++m_frameChecks >= 300)
            m_frameWatch.stop();
    });
}

void OwnedMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event); // the box takes its size here
    centre();
    m_frameChecks = 0;
    m_timesInTheMiddle = 0;
    m_frameWatch.start();
}

void OwnedMessageBox::centre()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QPoint middle = owner && owner->isVisible() ? owner->frameGeometry().center()
                                                      : primary->availableGeometry().center();
    const QScreen *screen = QGuiApplication::screenAt(middle);
    if (!screen)
        screen = primary;
    const QRect available = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(middle);
    // An owner partly off the screen must not take its box along.
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    move(frame.topLeft());
    m_centredFrame = frameGeometry().size();
    m_centredAt = frame.center();
}

int QtMessageBoxes::MsgBox(const QString &prompt, int buttons, const QString &title)
{
    OwnedMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::NoButton, m_parent);
    box.setWindowModality(Qt::WindowModal);
    if (buttons == vb::vbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    // A box whose owner is hidden (the update question) stands on its own.
    if (!m_parent || !m_parent->isVisible())
        box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    if (buttons == vb::vbYesNo)
        return clicked == box.button(QMessageBox::Yes) ? vb::vbYes : vb::vbNo;
    return vb::vbOK;
}

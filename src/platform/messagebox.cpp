#include "platform/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

int QtMessageBoxes::MsgBox(const QString &prompt, int buttons, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::NoButton, m_parent);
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
    // A box whose owner is hidden (the update question) stands on its own in the middle of the screen.
    if (!m_parent || !m_parent->isVisible())
        box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    if (buttons == vb::vbYesNo)
        return clicked == box.button(QMessageBox::Yes) ? vb::vbYes : vb::vbNo;
    return vb::vbOK;
}

#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>

class QWidget;

// A box as the program's boxes stand: centred over its owner while the owner shows, and in the
// middle of the screen while it has none in view (the boxes of a start-up that has not yet shown
// the window), frame included in both. Qt would centre it on the hidden owner's unplaced position.
class OwnedMessageBox : public QMessageBox {
public:
    OwnedMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void centre();

    QTimer m_frameWatch;
    int m_frameChecks = 0;
    int m_timesInTheMiddle = 0;
    QSize m_centredFrame;
    QPoint m_centredAt;
};

// Message boxes as the program uses them: no icon, OK alone or Yes and No (Yes the default), modal.
namespace vb {
inline constexpr int vbOKOnly = 0;
inline constexpr int vbYesNo = 4;
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;
}

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the button that closed it (vbOK, vbYes or vbNo).
    virtual int MsgBox(const QString &prompt, int buttons, const QString &title) = 0;
};

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    int MsgBox(const QString &prompt, int buttons, const QString &title) override;

private:
    QWidget *m_parent;
};

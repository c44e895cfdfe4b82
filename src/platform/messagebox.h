#pragma once

#include <QString>

class QWidget;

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

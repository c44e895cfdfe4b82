#pragma once

#include <QPixmap>
#include <QWidget>

// An image control: shows its picture at the picture's own size and takes that size. Without a
// picture it draws nothing and still receives the mouse. Never takes the keyboard focus.
class ImageControl : public QWidget {
    Q_OBJECT
public:
    explicit ImageControl(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

signals:
    // Buttons and shift state are the platform's codes (vb::vbLeftButton ...), x and y in twips.
    void MouseDown(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_clickArmed = false;
};

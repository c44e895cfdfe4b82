#pragma once

#include <QPixmap>
#include <QPushButton>

// A command button in picture style: its face shows its picture, centred and cut off by the
// button's edges where it is larger.
class PictureButton : public QPushButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

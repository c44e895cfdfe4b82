#pragma once

#include <QAbstractButton>
#include <QPixmap>

// An option button in picture style: one face picture whatever the state, drawn pressed in while
// chosen. The options of one parent form one group with exactly one chosen.
class PictureOption : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureOption(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    bool Value() const { return isChecked(); }

    QSize sizeHint() const override;

signals:
    // The user chose this option (by mouse or by the arrow keys).
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fixGroupFocus();

    QPixmap m_picture;
};

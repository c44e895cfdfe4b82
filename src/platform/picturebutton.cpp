/*
 * Lets the style draw an empty button, then lays the stored picture and the focus frame over it;
 * clicked is passed on as Click.
 */
#include "platform/picturebutton.h"

#include <QPainter>
#include <QStyleOptionButton>

PictureButton::PictureButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &PictureButton::Click);
}

void PictureButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    if (!m_picture.isNull()) {
        const QRect face = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        // Keeps a picture larger than the button off its 2-pixel border.
        painter.setClipRect(rect().adjusted(2, 2, -2, -2));
        const QSize size = m_picture.deviceIndependentSize().toSize();
        // QRect::center() rounds down: a face from 0 to 99 gives 49, so a picture 20 wide starts
        // at 49 - 10 + 1 = 40.
        QPoint topLeft(face.center().x() - size.width() / 2 + 1, face.center().y() - size.height() / 2 + 1);
        if (isDown())
            topLeft += QPoint(1, 1);
        painter.drawPixmap(topLeft, m_picture);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

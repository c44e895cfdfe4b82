#include "platform/imagecontrol.h"

#include "platform/mouseargs.h"
#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageControl::setPicture(const QPixmap &picture)
{
    m_picture = picture; // implicitly shared with the holder: nothing is copied
    if (!m_picture.isNull())
        resize(m_picture.deviceIndependentSize().toSize());
    update();
}

void ImageControl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void ImageControl::mousePressEvent(QMouseEvent *event)
{
    const int button = vb::mouseButton(event->button());
    if (button == 0)
        return;
    // A click is a press and a release of the left or the right button over the control.
    if (button != vb::vbMiddleButton)
        m_clickArmed = true;
    const QPointF p = event->position();
    emit MouseDown(button, vb::shiftState(event->modifiers()), p.x() * twipsPerPixel,
                   p.y() * twipsPerPixel);
}

void ImageControl::mouseReleaseEvent(QMouseEvent *event)
{
    const int button = vb::mouseButton(event->button());
    if (button == 0)
        return;
    const QPointF p = event->position();
    const bool click = m_clickArmed && button != vb::vbMiddleButton && rect().contains(p.toPoint());
    if (button != vb::vbMiddleButton)
        m_clickArmed = false;
    emit MouseUp(button, vb::shiftState(event->modifiers()), p.x() * twipsPerPixel, p.y() * twipsPerPixel);
    if (click)
        emit Click();
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a double click, not a press; its release is a MouseUp only.
    if (vb::mouseButton(event->button()) == 0)
        return;
    m_clickArmed = false;
    emit DblClick();
}

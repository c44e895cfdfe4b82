#include "platform/hscrollbar.h"

HScrollBar::HScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setTracking(false); // while the thumb is dragged valueChanged waits for the release
    connect(this, &QAbstractSlider::valueChanged, this, [this] { emit Change(); });
}

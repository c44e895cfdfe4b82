#include "platform/hscrollbar.h"

#include <QKeyEvent>

HScrollBar::HScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    setTracking(false); // while the thumb is dragged valueChanged waits for the release
    connect(this, &QAbstractSlider::valueChanged, this, [this] { emit Change(); });
}

void HScrollBar::keyPressEvent(QKeyEvent *event)
{
    // Qt's scroll bars invert their controls so that Up steps towards the minimum; on a horizontal
    // bar that also makes Left step towards the maximum. Left steps left, as the arrow shows.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const bool towardsMinimum = (event->key() == Qt::Key_Left) != isRightToLeft();
        triggerAction(towardsMinimum ? SliderSingleStepSub : SliderSingleStepAdd);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

#include "platform/pictureoption.h"

#include <QPainter>
#include <QStyleOptionButton>

PictureOption::PictureOption(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &PictureOption::Click);
    connect(this, &QAbstractButton::toggled, this, [this](bool chosen) {
        if (chosen)
            fixGroupFocus();
    });
}

void PictureOption::fixGroupFocus()
{
    // Tab enters the group at its chosen option; the arrow keys move within it. Qt narrows the tab
    // focus this way only once an option has had the focus, so it is done whenever the choice changes.
    const auto group = parentWidget() ? parentWidget()->findChildren<PictureOption *>(Qt::FindDirectChildrenOnly)
                                      : QList<PictureOption *>{this};
    for (PictureOption *option : group)
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void PictureOption::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QSize PictureOption::sizeHint() const
{
    return m_picture.isNull() ? QSize(90, 31) : m_picture.deviceIndependentSize().toSize();
}

void PictureOption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Back colour: the colour of text on highlighted items.
    painter.fillRect(rect(), palette().color(QPalette::HighlightedText));

    QStyleOptionButton option;
    option.initFrom(this);
    option.features = QStyleOptionButton::None;
    option.state |= (isChecked() || isDown()) ? QStyle::State_Sunken : QStyle::State_Raised;
    if (isChecked())
        option.state |= QStyle::State_On;

    if (!m_picture.isNull()) {
        const QSize size = m_picture.deviceIndependentSize().toSize();
        QPoint topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
        if (isChecked() || isDown())
            topLeft += QPoint(1, 1); // pressed in
        painter.drawPixmap(topLeft, m_picture);
    }
    // A bevel: light above and left when raised, dark when pressed in.
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor shadow = palette().color(QPalette::Shadow);
    const bool in = option.state & QStyle::State_Sunken;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(in ? shadow : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(in ? light : shadow);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    if (in) {
        painter.setPen(dark);
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        painter.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

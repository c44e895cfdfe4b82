#pragma once

#include <QScrollBar>

// A horizontal scroll bar; Change follows each completed change of the value (not during a drag).
class HScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget *parent = nullptr);
    int Value() const { return value(); }

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

#pragma once

#include <QListWidget>
#include <cstdint>

// A list box: items are only appended, never sorted; the selected index is -1 while nothing is
// selected; the text at -1 is the empty text. Count and index are 16-bit, as the program reads them.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void AddItem(const QString &text);
    void Clear();
    std::int16_t ListCount() const;
    std::int16_t ListIndex() const;
    // -1 or the index of an item it holds; anything else raises PlatformError.
    void setListIndex(int index);
    // The text at an index; the empty text at -1. Raises PlatformError outside -1..count-1.
    QString List(int index) const;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override;
};

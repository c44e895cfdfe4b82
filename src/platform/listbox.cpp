#include "platform/listbox.h"

#include "platform/platformerror.h"

#include <QStyledItemDelegate>
#include <limits>

namespace {

// More characters than any row of the list can show. A catalogue may hold a title of millions of
// characters; laying all of them out for every size hint and every repaint takes seconds.
constexpr qsizetype shownCharacters = 1024;

QString shownPart(const QString &text)
{
    qsizetype cut = shownCharacters;
    if (text.at(cut - 1).isHighSurrogate())
        --cut; // never half a character
    return text.left(cut);
}

// Gives the view only the start of a long title to measure and draw; the style elides it to the row.
class ShownPartDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.size() > shownCharacters)
            option->text = shownPart(option->text);
    }
};

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new ShownPartDelegate(this));
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
}

void ListBox::AddItem(const QString &text)
{
    if (count() >= std::numeric_limits<std::int16_t>::max())
        throw PlatformError(errnum::invalidPropertyValue, QStringLiteral("清單已滿"));
    auto *item = new QListWidgetItem(text);
    // A screen reader gets the same start of a long title as the eye.
    if (text.size() > shownCharacters)
        item->setData(Qt::AccessibleTextRole, shownPart(text));
    addItem(item);
}

void ListBox::Clear()
{
    clear();
    setCurrentRow(-1);
}

std::int16_t ListBox::ListCount() const
{
    return static_cast<std::int16_t>(count());
}

std::int16_t ListBox::ListIndex() const
{
    const QListWidgetItem *item = currentItem();
    if (!item || !item->isSelected())
        return -1;
    return static_cast<std::int16_t>(row(item));
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw PlatformError(errnum::invalidPropertyValue, QStringLiteral("無效的屬性值"));
    if (index == -1) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
}

QString ListBox::List(int index) const
{
    if (index == -1)
        return QString();
    if (index < 0 || index >= count())
        throw PlatformError(errnum::invalidPropertyValue, QStringLiteral("無效的屬性值"));
    return item(index)->text();
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    // A single-choice list box has no way back to "nothing selected" for the user: Qt's Ctrl+click
    // and Ctrl+Space would clear the choice.
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

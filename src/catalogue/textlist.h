#pragma once

#include <QString>
#include <QStringList>

// A list of texts with a list box's reading and appending operations, for the catalogue's own
// logic where no window is at hand.
class TextList {
public:
    int ListCount() const { return int(m_items.size()); }
    QString List(int index) const { return index < 0 || index >= m_items.size() ? QString() : m_items[index]; }
    void AddItem(const QString &text) { m_items.append(text); }
    void Clear() { m_items.clear(); }
    const QStringList &items() const { return m_items; }

private:
    QStringList m_items;
};

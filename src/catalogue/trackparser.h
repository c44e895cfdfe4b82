#pragma once

#include "catalogue/trackcollections.h"

#include <QString>

// The collection separator: this item alone, character for character.
inline QString collectionSeparator() { return QStringLiteral("******"); }

// Turns the staged items into track entries of the two collections, appending every entry's URL to
// the URL list and its title to the title list. The lists need ListCount(), List(i) and AddItem().
// An entry beyond a collection's 500th is left out of both lists and both tables, so lists and
// tables stay consistent.
template <class StagingList, class TitleList, class UrlList>
void parseTrackEntries(const StagingList &List0, TitleList &List1, UrlList &List2, TrackCollections &c)
{
    GeneralValue collectionFlag;
    const int n = List0.ListCount();
    for (int itemNumber = 1; itemNumber <= n; ++itemNumber) {
        QString urlInProgress;
        const QString item = List0.List(itemNumber - 1);
        if (item == collectionSeparator()) {
            collectionFlag = 1.0;
            continue;
        }
        const qsizetype length = item.size();
        for (qsizetype position = 1; position <= length; ++position) {
            const QChar ch = item[position - 1];
            if (ch != u'|') {
                urlInProgress.append(ch);
                continue;
            }
            const QString title = item.mid(position);
            GeneralValue &count = collectionFlag.isEmpty() ? c.songcount1 : c.songcount2;
            const int slot = int(count.toNumber()) + 1;
            if (slot > TrackCollections::lastSlot)
                break;
            List2.AddItem(urlInProgress);
            List1.AddItem(title);
            count = double(slot);
            if (collectionFlag.isEmpty()) {
                c.songurl1[slot] = urlInProgress;
                c.songname1[slot] = title;
            } else {
                c.songurl2[slot] = urlInProgress;
                c.songname2[slot] = title;
            }
            break;
        }
    }
}

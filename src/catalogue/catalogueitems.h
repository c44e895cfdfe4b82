#pragma once

#include "catalogue/itemreader.h"
#include "platform/generalvalue.h"

#include <QString>

// The reading loop of start-up: the end-of-file test before every item, the first item kept apart
// as the version item, every later one appended to the staging list as text. onItem sees each item
// as it is read (counter from 1), before it is kept or appended; start-up itself needs no observer.
struct ReadResult {
    GeneralValue versionItem;
    int itemCount = 0;
};

struct IgnoreItems {
    void operator()(const GeneralValue &, int) const {}
};

template <class StagingList, class OnItem = IgnoreItems>
ReadResult readCatalogueItems(const QString &decoded, StagingList &List0, OnItem &&onItem = {})
{
    ReadResult result;
    ItemReader reader(decoded);
    while (!reader.atEnd()) {
        ++result.itemCount;
        const GeneralValue item = reader.readItem();
        onItem(item, result.itemCount);
        if (result.itemCount == 1)
            result.versionItem = item;
        else
            List0.AddItem(item.toText());
    }
    return result;
}

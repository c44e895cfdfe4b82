#pragma once

#include "platform/generalvalue.h"

#include <QString>
#include <array>

// The two collections as start-up builds them: 501 slots each, slot 0 unused, slots 1 to the count
// hold the entries in catalogue order. A count stays empty (counting as 0) until its first entry.
struct TrackCollections {
    static constexpr int tableSize = 501;
    static constexpr int lastSlot = 500;

    std::array<GeneralValue, tableSize> songname1{};
    std::array<GeneralValue, tableSize> songurl1{};
    std::array<GeneralValue, tableSize> songname2{};
    std::array<QString, tableSize> songurl2{};
    GeneralValue songcount1;
    GeneralValue songcount2;
};

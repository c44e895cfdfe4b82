#pragma once

#include <span>

// Every control's place and size in twips, from the top-left corner of the client area, in the
// order the controls are created. Images take their picture's size once they are given one.
struct ControlPlace {
    const char *name;
    int left;
    int top;
    int width;
    int height;
};

std::span<const ControlPlace> visibleControls();
std::span<const ControlPlace> hiddenControls();
std::span<const ControlPlace> pictureHolders();

// The window itself.
inline constexpr int clientWidthTwips = 14085;
inline constexpr int clientHeightTwips = 7560;

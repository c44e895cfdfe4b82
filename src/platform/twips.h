#pragma once

#include <QRect>
#include <cmath>

// Places and sizes are given in twips: 1440 to the inch, 15 to the pixel at 96 dots per inch.
inline constexpr int twipsPerPixel = 15;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }
inline double pixelsToTwips(int pixels) { return pixels * double(twipsPerPixel); }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

// What the designed window frame adds to the width: 3 pixels on each side.
inline constexpr int designFrameWidthTwips = 90;

/*
 * Turns Qt's mouse buttons and keyboard modifiers into the integer codes that ImageControl emits.
 */
#pragma once

#include <Qt>

// The arguments of MouseDown and MouseUp as the platform passes them.
namespace vb {
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

inline int mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return vbLeftButton;
    case Qt::RightButton: return vbRightButton;
    case Qt::MiddleButton: return vbMiddleButton;
    // Zero means no code; ImageControl's handlers then return without emitting.
    default: return 0;
    }
}

inline int shiftState(Qt::KeyboardModifiers m)
{
    // The bits combine: Shift with Alt gives 5.
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0)
        | (m.testFlag(Qt::AltModifier) ? 4 : 0);
}
}

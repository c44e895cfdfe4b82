#pragma once

#include <QString>

// The program's name as the window system shows it in the titles of its own boxes.
inline QString programName() { return QStringLiteral("清泉琴韻"); }

#pragma once

#include <QColor>

// Fixed greys that stand in for the system colours the windows name for their
// controls, and for the classic three-dimensional edge of a button: the
// colours of the platform the windows were laid out on, so every window looks
// the same whatever the desktop's theme.
namespace SystemColors {

inline constexpr QColor applicationWorkspace(171, 171, 171);
inline constexpr QColor highlight(255, 255, 255); // the lit side of a raised edge, inside
inline constexpr QColor light(227, 227, 227); // the lit side, outside
inline constexpr QColor shadow(160, 160, 160); // the shaded side, inside
inline constexpr QColor darkShadow(105, 105, 105); // the shaded side, outside

} // namespace SystemColors

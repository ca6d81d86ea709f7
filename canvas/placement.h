#pragma once

#include <QtGlobal>

// Where a dropped tile lands: the drop coordinate less the grab offset, or, with
// snapping, that difference brought down to the grid line at or before it (never
// to the nearest line). Everything is single precision, as the designs store it.
namespace placement {

inline constexpr qint16 gridStepX = 450;
inline constexpr qint16 gridStepY = 345;

float offset(float drop, float grab, qint16 step, bool snap);

// A drop onto a tile: measured from the target tile, so the grid is anchored there.
float onTile(float targetPos, float drop, float grab, qint16 step, bool snap);

} // namespace placement

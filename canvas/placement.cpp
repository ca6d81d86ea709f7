#include "canvas/placement.h"

#include <cmath>

namespace placement {

float offset(float drop, float grab, qint16 step, bool snap)
{
    const float difference = drop - grab;
    if (!snap)
        return difference;
    const float s = float(step);
    const float lines = std::floor(difference / s);
    return lines * s;
}

float onTile(float targetPos, float drop, float grab, qint16 step, bool snap)
{
    if (!snap) {
        // The pointer's place in the window first, then back by the grab offset.
        const float pointer = targetPos + drop;
        return pointer - grab;
    }
    return targetPos + offset(drop, grab, step, true);
}

} // namespace placement

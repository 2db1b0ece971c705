#pragma once

// Design units rounded to whole logical pixels, for widget geometry. Read them
// when laying out (size hints, paint), never cache them: the scaling follows
// the window.

#include "utils/format/size_config.h"

#include <cmath>

namespace zorv {

inline int hPx(double n)
{
    return static_cast<int>(std::lround(getH(n)));
}
inline int vPx(double n)
{
    return static_cast<int>(std::lround(getV(n)));
}

} // namespace zorv

#pragma once

#include <QColor>

namespace zorv::AppColors {

// The palette of the shared components and the light theme (0xAARRGGBB).
inline const QColor primary{0xFF3B81F4u};      // buttons, focus, links, the busy indicator
inline const QColor pageBackground{0xFFF7F7F8u};
inline const QColor white{0xFFFFFFFFu};
inline const QColor black{0xFF000000u};
inline const QColor greyBlue{0xFF636C79u};     // secondary texts
inline const QColor dark{0xFF2F3641u};
inline const QColor grey{0xFF99A0A8u};         // hints, disabled labels
inline const QColor disabled{0xFFE0E3E6u};     // disabled button background
inline const QColor border{0xFFF1F2F4u};
inline const QColor title{0xFF1C232Cu};        // drawer entries, headings
inline const QColor red{0xFFEB4143u};          // errors, offline
inline const QColor green{0xFF26BF56u};        // online
inline const QColor scrollHandle{0xFFB9BEC6u}; // the handle of a scroll bar, on a border-coloured track
// The modal barrier: black at 71 %.
inline const QColor barrier{0, 0, 0, 181};

} // namespace zorv::AppColors

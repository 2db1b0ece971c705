#pragma once

class QAbstractScrollArea;

namespace zorv {

// Lets a scroll area's content bounce at its ends, as the lists of a touch screen do: a drag
// (of the mouse, or of a finger) moves the content and pulls it past an end with resistance,
// and the wheel turned past an end pulls it a little; either way it springs back. It bounces
// also when the content fits and does not scroll. A press reaches the element under it at
// once; once it moves on into a drag, that element lets it go without a tap.
void makeBouncing(QAbstractScrollArea* area);

} // namespace zorv

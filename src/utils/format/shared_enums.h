#pragma once

#include <string>

namespace zorv {

// The progress of one screen action.
enum class SubmissionStatus { initial, inProgress, success, failure };

// The progress of a queue of steps of which some may fail.
enum class StateStatus { initial, loading, completed, fail, someFailSomeSuccess };

// The direction carried by the arrow intent.
enum class ArrowTo { up, down, left, right };

// The kinds of drawer entries, in the order the sell screen's drawer shows them.
enum class DrawerItemEnum { notifications, settings, update, finance, checks, feedback, about };

// Text forms: the enumeration's name, a point and the value's name
// ("SubmissionStatus.success").
std::string toString(SubmissionStatus value);
std::string toString(StateStatus value);
std::string toString(ArrowTo value);
std::string toString(DrawerItemEnum value);

} // namespace zorv

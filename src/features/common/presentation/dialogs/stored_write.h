#pragma once

// One way for a screen to run a write of the stored data (a box or the preferences): when the
// disk refuses it, the cashier reads what was not saved and why, in the screen's language, over
// the screen, and the caller is told so that it leaves its state as it was (no page pushed, no
// spinner left on, nothing shown as done). The error's own text goes to the log.
//
//   if (!storeOrTell([&] { Pref::setAll({...}); }, texts::choiceNotSaved, this)) {
//       return; // the page stays as it was and answers again
//   }
//   AppNavigation::push(new NextPage);
//
// A controller that has its page's Dialogs passes them instead of a widget.

#include <QString>

#include <functional>

class QWidget;

namespace zorv {

class Dialogs;

// What was not saved, followed by the cause (storageErrorText): "Sozlama saqlanmadi: " + cause.
using NotSavedText = std::function<QString(const QString& cause)>;

// Runs the write; false (the cashier told) when it threw.
bool storeOrTell(
    const std::function<void()>& write, const NotSavedText& notSaved, QWidget* context = nullptr);
bool storeOrTell(
    const std::function<void()>& write, const NotSavedText& notSaved, Dialogs& dialogs);

} // namespace zorv

// A dialog's title is heard as often as it shows, on every dialog as a cashier reaches it: its
// name says it, and the text inside is no second element saying the same.
#include "screen_tour.h"

#include "features/common/presentation/widgets/texts/app_base_text.h"
#include "shell/heard.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zorv {
namespace {

using namespace test;

// How many elements under the dialog carry the text in their name, description or value or in
// what a reader reads out of them; the dialog itself not counted.
int heardInside(QAccessibleInterface* dialog, const QString& text)
{
    int times = 0;
    walkShown(dialog, [&](QAccessibleInterface* iface) {
        if (iface == dialog) {
            return;
        }
        times += test::says(iface, text) ? 1 : 0;
    });
    return times;
}

// How many times the widget shows the text: in its shown labels and texts, and in the hints of
// its empty fields; and whether one of those labels shows nothing else (a title).
struct Shown {
    int times = 0;
    bool asATitle = false;
};
Shown shownInside(QWidget* root, const QString& text)
{
    Shown shown;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* base = qobject_cast<AppBaseText*>(w);
        const auto* field = qobject_cast<QLineEdit*>(w);
        const auto* box = qobject_cast<QPlainTextEdit*>(w);
        const QString words = label               ? label->text()
            : base                                ? base->text()
            : field && field->text().isEmpty()    ? field->placeholderText()
            : box && box->toPlainText().isEmpty() ? box->placeholderText()
                                                  : QString();
        shown.times += words.contains(text);
        shown.asATitle = shown.asATitle || ((label || base) && words.trimmed() == text);
    }
    return shown;
}

class EveryDialog : public ::testing::TestWithParam<TourStop> { };

// The dialog's name is its title; the title's own text is then no element of its own, wherever
// in the dialog it stands (alone, beside the close button, above a section): each other place
// that shows the same words is heard once, as it shows.
TEST_P(EveryDialog, ItsTitleIsHeardAsOftenAsItShows)
{
    for (const int language : {kUzbek, kRussian}) {
        SCOPED_TRACE(languageName(language).toStdString());
        TourStage t(language);
        GetParam().open(t);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        t.till.settle();
        QAccessibleInterface* dialog = topElement(t);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->role(), QAccessible::Dialog);
        const QString title = dialog->text(QAccessible::Name);
        ASSERT_FALSE(title.isEmpty()) << "a dialog is named";
        const Shown shown = shownInside(t.top(), title);
        // The title the dialog is named by is said by its name alone.
        EXPECT_EQ(heardInside(dialog, title), shown.times - (shown.asATitle ? 1 : 0))
            << "\"" << title.toStdString() << "\" shows " << shown.times << " times";
        int pressables = 0;
        walkShown(dialog, [&](QAccessibleInterface* iface) {
            pressables += iface->actionInterface()
                && iface->actionInterface()->actionNames().contains(
                    QAccessibleActionInterface::pressAction());
        });
        EXPECT_GE(pressables, 1) << "its buttons stay in the tree";
    }
}

std::vector<TourStop> dialogStops()
{
    std::vector<TourStop> dialogs;
    for (const TourStop& stop : tourStops()) {
        if (stop.dialog) {
            dialogs.push_back(stop);
        }
    }
    return dialogs;
}

INSTANTIATE_TEST_SUITE_P(Tour, EveryDialog, ::testing::ValuesIn(dialogStops()), tourStopName);

} // namespace
} // namespace zorv

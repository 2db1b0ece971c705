// The sign-in's chooser as a screen reader reads a combo box: named by what it asks, the choice
// its text, and its list its one child, the choice selected there, whose items pick as a tap on
// their rows does, whether the list is open or closed.
#include "features/authentication/presentation/widgets/app_choose_field.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"

#include "shell/shell_test_support.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

namespace zorv {
namespace {

// Gives Qt's accessibility interface for the widget, the object a screen reader queries.
QAccessibleInterface* of(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// Fires the interface's press action, as assistive technology does, then drains events so the pick
// or opening it causes has happened before the test looks. A failing ASSERT leaves only this
// helper.
void press(QAccessibleInterface* iface)
{
    ASSERT_NE(iface->actionInterface(), nullptr) << iface->text(QAccessible::Name).toStdString();
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::drainEvents();
}

// The widget's rectangle in global coordinates, which is what an accessible item's rect is
// compared with.
QRect onScreen(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

TEST(ChooseFieldAccessibility, ItsListIsItsChildWithTheChoiceSelectedAndItsItemsPickAsRowsDo)
{
    // Every call of the pick callback is appended here in order, so the test can tell whether a
    // press picked and what it picked.
    const std::vector<QString> items {"Naqd", "Karta", "Click"};
    std::vector<QString> picked;
    const auto label = [](const QString* item) {
        return item ? *item : QStringLiteral("To'lov turini tanlang");
    };
    QWidget window;
    window.resize(400, 500);
    auto* column = new QVBoxLayout(&window);
    // Starts with nothing chosen (nullopt). The label lambda returns the prompt when it is handed
    // no item, and that prompt becomes the list's name.
    auto* field = new AppChooseField<QString>(
        items, std::nullopt, [&](const QString& item) { picked.push_back(item); }, label);
    column->addWidget(field);
    column->addStretch(1);
    window.show();
    test::drainEvents();

    // The combo-box interface belongs to the field's frame, not to the field widget.
    QAccessibleInterface* combo = of(field->frame());
    ASSERT_EQ(combo->role(), QAccessible::ComboBox);
    ASSERT_NE(combo->textInterface(), nullptr) << "the choice reaches the bus as its text";
    EXPECT_EQ(combo->textInterface()->text(0, -1), QString()) << "nothing chosen yet";
    ASSERT_EQ(combo->childCount(), 1);
    QAccessibleInterface* list = combo->child(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("To'lov turini tanlang"));
    EXPECT_EQ(list->parent(), combo);
    EXPECT_EQ(combo->indexOfChild(list), 0);
    EXPECT_TRUE(list->state().offscreen) << "closed";

    // The items: one per choice, in order, none selected yet, off the screen while closed.
    const auto expectItems = [&](int selected, bool open) {
        ASSERT_EQ(list->childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            QAccessibleInterface* item = list->child(i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), items[static_cast<std::size_t>(i)]);
            EXPECT_EQ(item->parent(), list);
            EXPECT_EQ(list->indexOfChild(item), i);
            EXPECT_TRUE(item->state().selectable);
            EXPECT_EQ(item->state().selected, i == selected);
            EXPECT_EQ(item->state().offscreen, !open);
            if (open) {
                EXPECT_EQ(item->rect(), onScreen(field->rows().at(i))) << "where its row is";
            }
        }
    };
    expectItems(-1, false);

    // Pressing the second item while the list is shut calls the pick callback with "Karta" and
    // does not open the list.
    press(list->child(1));
    EXPECT_EQ(picked, std::vector<QString> {"Karta"}) << "a press picks also while closed";
    EXPECT_FALSE(field->isOpen());

    // The page renders the choice.
    field->set(
        items, QStringLiteral("Karta"), [&](const QString& item) { picked.push_back(item); },
        label);
    EXPECT_EQ(combo->text(QAccessible::Name), QStringLiteral("To'lov turini tanlang"))
        << "still named by what it asks";
    EXPECT_EQ(combo->textInterface()->text(0, -1), QStringLiteral("Karta"));
    expectItems(1, false);

    // Pressing the combo itself opens its list.
    press(combo);
    ASSERT_TRUE(field->isOpen()) << "the press opens the list, as a tap does";
    expectItems(1, true);
    // The rows sit inside the open list's widget, which has its own List interface under the same
    // name.
    QWidget* shown = field->rows().at(0)->parentWidget();
    EXPECT_EQ(of(shown)->role(), QAccessible::List) << "the open list itself";
    EXPECT_EQ(of(shown)->text(QAccessible::Name), QStringLiteral("To'lov turini tanlang"));
    // Picking the third item adds "Click" after "Karta" and shuts the list.
    press(list->child(2));
    EXPECT_EQ(picked, (std::vector<QString> {"Karta", "Click"}));
    EXPECT_FALSE(field->isOpen()) << "the pick closes the list, as a tap on its row does";
}

} // namespace
} // namespace zorv

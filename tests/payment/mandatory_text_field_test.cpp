/*
 * Tests `MandatoryTextField`, a labelled input wrapper. The tests check that the required mark
 * appears only when required, and that the default line edit reports only edits the user makes and
 * takes the focus when shown. They also check that a custom field is used as given and that
 * turning off autofocus leaves the focus alone. Focus checks run in a shown window that is made
 * active first.
 */
#include "features/common/presentation/widgets/mandatory_text_field.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include "shell/gallery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zorv {
namespace {

TEST(MandatoryTextField, LabelCarriesTheMarkOnlyWhenRequired)
{
    // Applies the first screen's sizing before any widget is built.
    test::applySizing(test::kScreens[0]);
    for (bool required : {true, false}) {
        MandatoryTextField field({.label = QStringLiteral("Ism"), .required = required});
        auto* label = field.findChild<MandatoryText*>();
        ASSERT_NE(label, nullptr);
        // The label keeps a trailing space; the mark is "*" only when the field is required and
        // empty otherwise.
        EXPECT_EQ(label->label(), QStringLiteral("Ism "));
        EXPECT_EQ(label->mark(), required ? QStringLiteral("*") : QString());
        EXPECT_TRUE(field.isRequired() == required);
    }
}

TEST(MandatoryTextField, PlainFieldReportsUserEditsAndTakesFocusWhenShown)
{
    test::applySizing(test::kScreens[0]);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QStringList edits;
    // A focusable line edit comes first, so the field has to take the focus for itself rather than
    // get it by default.
    auto* other = new QLineEdit;
    column->addWidget(other);
    auto* field = new MandatoryTextField(
        {.label = QStringLiteral("Ism"), .onChanged = [&](const QString& t) { edits << t; }});
    column->addWidget(field);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus is only reported inside an active window, so the test waits for the window to become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    ASSERT_NE(field->field(), nullptr);
    EXPECT_EQ(field->input(), field->field());
    EXPECT_TRUE(field->field()->hasFocus());
    QTest::keyClicks(field->field(), QStringLiteral("Ali"));
    field->field()->setText(QStringLiteral("set by the program"));
    // The text set by the program is not reported; only the three typed steps are.
    EXPECT_EQ(edits, (QStringList {"A", "Al", "Ali"}));
}

TEST(MandatoryTextField, CustomFieldIsUsedAsItComesAndNoFocusIsTakenWithoutAutofocus)
{
    test::applySizing(test::kScreens[0]);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    column->addWidget(first);
    auto* phone = new AppPhoneTextField;
    auto* custom = new MandatoryTextField(
        {.label = QStringLiteral("Telefon nomer"), .required = true, .customField = phone});
    // `autofocus` is off here, so this field must not take the focus.
    auto* plain = new MandatoryTextField({.label = QStringLiteral("Sharif"), .autofocus = false});
    column->addWidget(custom);
    column->addWidget(plain);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(custom->input(), phone);
    EXPECT_EQ(custom->field(), phone);
    // The custom phone field becomes both `input()` and `field()`, and is reparented into the
    // wrapper.
    EXPECT_EQ(phone->parentWidget(), custom);
    // The phone field asks for the focus itself; the plain field without autofocus leaves it.
    EXPECT_TRUE(phone->hasFocus());
    EXPECT_FALSE(plain->field()->hasFocus());
}

} // namespace
} // namespace zorv

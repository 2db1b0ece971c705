/*
 * Tests the phone and amount text fields by placing each in a fresh window column, showing the
 * window so the field can take the keyboard focus, then typing keys and checking the text after
 * every key, the callbacks' arguments and the colours of the attached labels. SetUp builds the
 * window and layout for every test, and add() places each field into it. The typeKeys helper
 * records the field's text after each key, so a rejected key shows up as a repeated entry.
 */
#include "features/common/presentation/widgets/app_summa_text_field/app_summa_text_field.h"
#include "features/common/presentation/widgets/phone_text_field/app_phone_text_field.h"

#include "utils/format/size_config.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace zorv {
namespace {

// Expected colour of an inactive prefix, hint or suffix label. kBlack below is the active colour.
const QColor kGrey(0xFF99A0A8);
const QColor kBlack(Qt::black);

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before any field is built, so each test starts from the same size setting.
        SizeConfig::init(1280, 1024);
        window_ = std::make_unique<QWidget>();
        window_->resize(600, 300);
        // The layout is parented to the window, so every field put in by add() is owned by window_
        // and destroyed with it after the test.
        column_ = new QVBoxLayout(window_.get());
    }

    // Hands back the same pointer, so a test can create, place and keep a field in one expression.
    template <typename Field> Field* add(Field* field)
    {
        column_->addWidget(field);
        return field;
    }

    void showWindow()
    {
        window_->show();
        window_->activateWindow();
        // Focus checks need an active window. A failed ASSERT here returns only from this helper,
        // not from the test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Types each key and records the field's text after it.
    static QStringList typeKeys(QLineEdit* field, const QString& keys)
    {
        QStringList texts;
        for (QChar key : keys) {
            // '<' stands for Backspace, and every other character is typed as itself.
            if (key == '<')
                QTest::keyClick(field, Qt::Key_Backspace);
            else
                QTest::keyClicks(field, QString(key));
            // One entry per key, even when the field rejects the key.
            texts << field->text();
        }
        return texts;
    }

    static QColor colourOf(QLabel* label) { return label->palette().color(QPalette::WindowText); }

    std::unique_ptr<QWidget> window_;
    QVBoxLayout* column_ = nullptr;
};

TEST_F(TextFieldTest, PhoneFieldMasksEveryKeystroke)
{
    QStringList changes;
    auto* field
        = add(new AppPhoneTextField({.onChanged = [&](const QString& text) { changes << text; }}));
    showWindow();
    EXPECT_TRUE(field->hasFocus()) << "takes the focus when first shown";

    // Trace: '9' gives "(9", 'a' is rejected and "(9" repeats. The nine digits 9,0,1,2,3,4,5,6,7
    // fill the mask to "(90) 123-45-67", so the trailing 8 and 9 leave it unchanged.
    const QStringList typed = typeKeys(field, "9a0123456789");
    EXPECT_EQ(typed,
        (QStringList {"(9", "(9", "(90", "(90) 1", "(90) 12", "(90) 123", "(90) 123-4",
            "(90) 123-45", "(90) 123-45-6", "(90) 123-45-67", "(90) 123-45-67", "(90) 123-45-67"}));
    EXPECT_EQ(changes.last(), "(90) 123-45-67");
    // The text holds only the masked local digits, never a "+998" prefix.
    EXPECT_FALSE(field->text().contains("+998"));

    // Each Backspace removes one digit, and a separator left dangling goes with it: "(90)
    // 123-45-67" becomes "(90) 123-45-6", then "(90) 123-45".
    EXPECT_EQ(typeKeys(field, "<<<"), (QStringList {"(90) 123-45-6", "(90) 123-45", "(90) 123-4"}));
}

TEST_F(TextFieldTest, PhoneFieldSubmitsItsTextOnEnter)
{
    QStringList submitted;
    auto* field = add(
        new AppPhoneTextField({.onSubmitted = [&](const QString& text) { submitted << text; }}));
    showWindow();
    // Nine digits fill the mask, and Enter submits the formatted text, not the raw digits.
    QTest::keyClicks(field, "901234567");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList {"(90) 123-45-67"});
}

TEST_F(TextFieldTest, PhonePrefixIsGreyWhileUnfocusedAndEmptyOrDisabled)
{
    struct Case {
        const char* what;
        std::optional<bool> enabled;
        bool focused;
        QString text;
        QColor expected;
    };
    // The prefix is grey when the field is unfocused and empty, or disabled whatever its text;
    // otherwise it is black.
    const std::vector<Case> cases {
        {"no flag, unfocused, empty", std::nullopt, false, "", kGrey},
        {"no flag, focused, empty", std::nullopt, true, "", kBlack},
        {"no flag, unfocused, filled", std::nullopt, false, "(90", kBlack},
        {"disabled, filled", false, false, "(90) 123", kGrey},
        {"enabled, focused", true, true, "", kBlack},
    };
    // A second focus target, so "unfocused" cases can move the focus off the field.
    auto* other = add(new QLineEdit);
    showWindow();
    for (const Case& c : cases) {
        auto* field = add(new AppPhoneTextField({.enabled = c.enabled}));
        // Fields added after the window is shown need their own show().
        field->show();
        field->setText(c.text);
        if (c.focused)
            field->setFocus();
        else
            other->setFocus();
        // Delivers the focus change and any restyling before the colour is read.
        QCoreApplication::processEvents();
        // An absent flag means the field is enabled.
        EXPECT_EQ(field->isEnabled(), c.enabled.value_or(true)) << c.what;
        EXPECT_EQ(colourOf(field->prefixLabel()), c.expected) << c.what;
        // Deleting the field takes it out of the layout, so no case sees the previous one.
        delete field;
    }
}

TEST_F(TextFieldTest, AmountFieldGroupsThousandsEveryKeystroke)
{
    QStringList changes;
    auto* field
        = add(new AppSummaTextField({.onChanged = [&](const QString& text) { changes << text; }}));
    showWindow();
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->placeholderText(), "Kiriting");
    EXPECT_EQ(field->suffixLabel()->text(), "UZS");

    // Trace: "1", "12", 'x' rejected, then each digit regroups from the right: "125", "1 250", "12
    // 500", "125 000", "1 250 000".
    EXPECT_EQ(typeKeys(field, "12x50000"),
        (QStringList {"1", "12", "12", "125", "1 250", "12 500", "125 000", "1 250 000"}));
    EXPECT_EQ(changes.last(), "1 250 000");
    // Backspace drops the last digit and regroups: "1 250 000" becomes "125 000".
    EXPECT_EQ(typeKeys(field, "<"), QStringList {"125 000"});
}

TEST_F(TextFieldTest, AmountHintAndCurrencyFollowTheTextAndTheFocusWhenFollowed)
{
    // Only `followed` sets focusNode, so only its hint reacts to focus.
    auto* plain = add(new AppSummaTextField);
    auto* followed = add(new AppSummaTextField({.focusNode = true}));
    showWindow();

    plain->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(plain->hintColour(), kGrey) << "focus alone does not count without a focus node";
    EXPECT_EQ(colourOf(plain->suffixLabel()), kGrey);
    QTest::keyClicks(plain, "5");
    // Text alone turns the suffix black, even without a focus node.
    EXPECT_EQ(colourOf(plain->suffixLabel()), kBlack);

    followed->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(followed->hintColour(), kBlack);
    EXPECT_EQ(followed->palette().color(QPalette::PlaceholderText), kBlack);
    plain->setFocus();
    QCoreApplication::processEvents();
    // Once the focus leaves and the field is still empty, `followed`'s suffix goes back to grey.
    EXPECT_EQ(colourOf(followed->suffixLabel()), kGrey);
}

} // namespace
} // namespace zorv

// The date sheet's wheel, turned as a cashier turns it: dragged with the mouse (a finger on the
// touch screen) and rolled with the mouse wheel, in both languages, against a program clock;
// the latest date it allows, the days of the month, the change action, and what the
// accessibility layer is told and may do.
#include "features/common/presentation/widgets/app_date_picker_sheet.h"
#include "features/common/presentation/widgets/date_wheel/app_date_wheel.h"
#include "features/common/presentation/widgets/date_wheel/wheel_column.h"

#include "gallery.h"
#include "l10n/app_localizations.h"
#include "shell_test_support.h"
#include "utils/format/size_config.h"
#include "utils/time/manual_clock.h"
#include "widget_input.h"

#include <gtest/gtest.h>

#include <QAccessible>

namespace zorv {
namespace {

class DateWheelTest : public ::testing::TestWithParam<bool> {
protected:
    DateWheelTest()
        : scoped_(clock)
    {
        test::applySizing(test::kScreens[0]);
        setCurrentLocalizations(uzbek() ? static_cast<const AppLocalizations*>(&uz_) : &ru_);
        sheet = new AppDatePickerSheet([this](const QDateTime& d) { told << d; });
        stage = std::make_unique<test::GalleryStage>(
            test::kScreens[0], sheet, test::kScreens[0].width - 48);
        wheel = sheet->wheel();
    }
    ~DateWheelTest() override
    {
        stage.reset();
        setCurrentLocalizations(nullptr);
    }

    static bool uzbek() { return GetParam(); }
    QString language() const { return uzbek() ? QStringLiteral("uz") : QStringLiteral("ru"); }

    // Drags the wheel by whole rows (positive: later rows come to the middle) and lets it
    // come to rest.
    void dragRows(WheelColumn* column, int rows)
    {
        test::drag(column, QPoint(0, -rows * WheelColumn::kRowHeight));
        test::settleAnimations(stage->window());
    }
    void rollRows(WheelColumn* column, int rows)
    {
        test::roll(column, -rows); // rolling towards oneself brings the later rows
        test::settleAnimations(stage->window());
    }
    static QDateTime midnight(QDate date) { return QDateTime(date, QTime(0, 0), Qt::LocalTime); }

    // The moment the sheet is made.
    ManualClock clock {QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))};
    AppDatePickerSheet* sheet = nullptr;
    AppDateWheel* wheel = nullptr;
    std::unique_ptr<test::GalleryStage> stage;
    QList<QDateTime> told;

private:
    ScopedClock scoped_;
    AppLocalizationsUz uz_;
    AppLocalizationsRu ru_;
};

TEST_P(DateWheelTest, StartsAtTheNewYear2000AndTurnsByDraggingAndRolling)
{
    EXPECT_EQ(sheet->height(), 263);
    EXPECT_EQ(wheel->date(), QDate(2000, 1, 1));
    EXPECT_EQ(wheel->monthWheel()->label(1), uzbek() ? "Yanvar" : "Январь");
    EXPECT_EQ(wheel->monthWheel()->label(12), uzbek() ? "Dekabr" : "Декабрь");
    test::saveToGallery(stage->shotOfComponent(), "date_sheet_start_" + language());

    dragRows(wheel->dayWheel(), 2);
    EXPECT_EQ(told, QList<QDateTime> {midnight(QDate(2000, 1, 3))}) << "once, where it stops";
    rollRows(wheel->monthWheel(), 5);
    EXPECT_EQ(told.last(), midnight(QDate(2000, 6, 3)));
    EXPECT_EQ(told.size(), 2) << "five notches, one rest";
    dragRows(wheel->yearWheel(), 3);
    EXPECT_EQ(told.last(), midnight(QDate(2003, 6, 3)));
    dragRows(wheel->yearWheel(), -1);
    EXPECT_EQ(told.last(), midnight(QDate(2002, 6, 3)));
    test::saveToGallery(stage->shotOfComponent(), "date_sheet_turned_" + language());

    // A tap on the row under the middle one turns to it.
    WheelColumn* day = wheel->dayWheel();
    QTest::mouseClick(day, Qt::LeftButton, {},
        QPoint(day->width() / 2, day->height() / 2 + WheelColumn::kRowHeight));
    test::settleAnimations(stage->window());
    EXPECT_EQ(told.last(), midnight(QDate(2002, 6, 4)));

    // The arrow keys turn the wheel that has the focus by a row.
    QTest::keyClick(wheel->yearWheel(), Qt::Key_Up);
    test::settleAnimations(stage->window());
    EXPECT_EQ(told.last(), midnight(QDate(2001, 6, 4)));
    QTest::keyClick(wheel->yearWheel(), Qt::Key_Down);
    test::settleAnimations(stage->window());
    EXPECT_EQ(told.last(), midnight(QDate(2002, 6, 4)));

    // Dragged back past the first row, it springs back to it and tells nothing new.
    const qsizetype before = told.size();
    dragRows(wheel->monthWheel(), -8);
    EXPECT_EQ(told.last(), midnight(QDate(2002, 1, 4)));
    dragRows(wheel->monthWheel(), -3);
    EXPECT_EQ(wheel->date(), QDate(2002, 1, 4));
    EXPECT_EQ(told.size(), before + 1);
}

TEST_P(DateWheelTest, NeverRestsAfterTheMomentTheSheetWasMade)
{
    // From 2000 to 2030 by the wheel: it stops at the sheet's year, and the month it held
    // (June, after March) turns back to the latest month.
    rollRows(wheel->monthWheel(), 5);
    rollRows(wheel->dayWheel(), 19);
    ASSERT_EQ(wheel->date(), QDate(2000, 6, 20));
    rollRows(wheel->yearWheel(), 30);
    EXPECT_EQ(wheel->date(), QDate(2024, 3, 5)) << "the sheet's day: 5 March 2024";
    EXPECT_EQ(told.last(), midnight(QDate(2024, 3, 5)));
    test::saveToGallery(stage->shotOfComponent(), "date_sheet_latest_" + language());

    // Dragged past the latest day or month it turns back; nothing later is ever told.
    dragRows(wheel->dayWheel(), 6);
    EXPECT_EQ(wheel->date(), QDate(2024, 3, 5));
    dragRows(wheel->monthWheel(), 2);
    EXPECT_EQ(wheel->date(), QDate(2024, 3, 5));
    dragRows(wheel->monthWheel(), -1);
    EXPECT_EQ(told.last(), midnight(QDate(2024, 2, 5)));
    rollRows(wheel->dayWheel(), 20);
    EXPECT_EQ(told.last(), midnight(QDate(2024, 2, 25)));
    dragRows(wheel->monthWheel(), 1);
    EXPECT_EQ(told.last(), midnight(QDate(2024, 3, 5))) << "the 25th is after the sheet's day";
    const QDateTime made = clock.now();
    for (const QDateTime& date : told) {
        EXPECT_LE(date, made) << date.toString(Qt::ISODate).toStdString();
    }

    // A later clock does not move the bound of a sheet already made.
    clock.advance(std::chrono::hours(24 * 40));
    rollRows(wheel->monthWheel(), 1);
    EXPECT_EQ(wheel->date(), QDate(2024, 3, 5));

    AppDatePickerSheet again([](const QDateTime&) {});
    EXPECT_EQ(again.wheel()->date(), QDate(2000, 1, 1)) << "a sheet made again starts at 2000";
    EXPECT_EQ(again.wheel()->latest(), QDate(2024, 4, 14));
}

TEST_P(DateWheelTest, TheDayWheelHoldsTheDaysOfTheChosenMonth)
{
    struct Step {
        const char* what;
        WheelColumn* (AppDateWheel::*wheel)() const;
        int rows;
        QDate expected;
    };
    const Step steps[] = {
        {"to the 31st", &AppDateWheel::dayWheel, 30, QDate(2000, 1, 31)},
        {"February of a leap year", &AppDateWheel::monthWheel, 1, QDate(2000, 2, 29)},
        {"and of a common year", &AppDateWheel::yearWheel, 1, QDate(2001, 2, 28)},
        {"no 29th then", &AppDateWheel::dayWheel, 1, QDate(2001, 2, 28)},
        {"April has 30 days", &AppDateWheel::monthWheel, 2, QDate(2001, 4, 28)},
        {"up to its 30th", &AppDateWheel::dayWheel, 5, QDate(2001, 4, 30)},
    };
    for (const Step& step : steps) {
        rollRows((wheel->*step.wheel)(), step.rows);
        EXPECT_EQ(wheel->date(), step.expected) << step.what;
        EXPECT_EQ(told.last(), midnight(step.expected)) << step.what;
    }
    EXPECT_EQ(wheel->dayWheel()->last(), 30);
}

TEST_P(DateWheelTest, EachWheelIsASpinBoxNamedInTheLanguageWithItsValueAndSteps)
{
    struct Expected {
        WheelColumn* column;
        QString name;
        QString value;
    };
    const Expected wheels[] = {
        {wheel->dayWheel(), uzbek() ? "Kun" : "День", "1"},
        {wheel->monthWheel(), uzbek() ? "Oy" : "Месяц", uzbek() ? "Yanvar" : "Январь"},
        {wheel->yearWheel(), uzbek() ? "Yil" : "Год", "2000"},
    };
    for (const Expected& e : wheels) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e.column);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::SpinBox);
        EXPECT_EQ(iface->text(QAccessible::Name), e.name);
        EXPECT_EQ(iface->text(QAccessible::Value), e.value);
        ASSERT_NE(iface->actionInterface(), nullptr);
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::increaseAction()));
        EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::decreaseAction()));
    }
    QAccessibleInterface* sheetIface = QAccessible::queryAccessibleInterface(sheet);
    ASSERT_NE(sheetIface, nullptr);
    EXPECT_EQ(sheetIface->text(QAccessible::Name), uzbek() ? "Sanani tanlang" : "Выберите дату");

    QAccessibleInterface* month = QAccessible::queryAccessibleInterface(wheel->monthWheel());
    month->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    test::settleAnimations(stage->window());
    EXPECT_EQ(month->text(QAccessible::Value), uzbek() ? "Fevral" : "Февраль");
    EXPECT_EQ(told, QList<QDateTime> {midnight(QDate(2000, 2, 1))}) << "as a notch does";
    month->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    month->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    test::settleAnimations(stage->window());
    EXPECT_EQ(wheel->date(), QDate(2000, 1, 1)) << "no row before the first";

    QAccessibleInterface* year = QAccessible::queryAccessibleInterface(wheel->yearWheel());
    ASSERT_NE(year->valueInterface(), nullptr);
    EXPECT_EQ(year->valueInterface()->currentValue().toInt(), 2000);
    EXPECT_EQ(year->valueInterface()->maximumValue().toInt(), 2024);
    year->valueInterface()->setCurrentValue(2031);
    test::settleAnimations(stage->window());
    EXPECT_EQ(year->valueInterface()->currentValue().toInt(), 2024) << "kept to the sheet's year";
    EXPECT_EQ(told.last(), midnight(QDate(2024, 1, 1)));
}

INSTANTIATE_TEST_SUITE_P(Languages, DateWheelTest, ::testing::Bool(),
    [](const auto& info) { return info.param ? "Uzbek" : "Russian"; });

} // namespace
} // namespace zorv

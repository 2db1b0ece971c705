/*
 * Builds the level menu: one AccessLevelButton per level, stacked in a column, with the live clock
 * and a date box below. Each button's tap passes its level to the onChoose callback given at
 * construction. Buttons are named with nameFor, so button() can find them again among the
 * children; the language hook uses this to relabel them in place. The date is read only in the
 * constructor and in refreshDate.
 */
#include "features/access_level/presentation/widgets/access_level.h"

#include "app/language_provider.h"
#include "features/access_level/presentation/widgets/oclock_widget.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/access.h"
#include "l10n/texts/common.h"
#include "utils/time/clock.h"

#include <QVBoxLayout>

namespace zorv {

AccessLevelButton::AccessLevelButton(const QString& label, Action onTap, QWidget* parent)
    : AppTap(nullptr, {}, parent)
{
    text_ = new AppBlackText(label, {.alignment = Qt::AlignCenter, .weight = 600, .size = 20});
    // The label is wrapped in an AccessButtonBg of height vPx(64), the same box used for the date
    // below.
    layout()->addWidget(new AccessButtonBg(text_, vPx(64), 10));
    // The accessible name tracks the label, here and in setLabel, so a screen reader reads the
    // current language.
    setAccessibleName(label);
    setOnTap(std::move(onTap));
}

void AccessLevelButton::setLabel(const QString& label)
{
    text_->setText(label);
    setAccessibleName(label);
}

QString AccessLevelButton::label() const
{
    return text_->text();
}

AccessLevel::AccessLevel(std::function<void(AccessLevelEnum)> onChoose, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccessLevel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(vPx(12));
    for (auto level : {AccessLevelEnum::sell, AccessLevelEnum::x, AccessLevelEnum::z,
             AccessLevelEnum::settings}) {
        auto* button
            = new AccessLevelButton(labelOf(level), [onChoose, level] { onChoose(level); });
        // This object name is what button() searches for.
        button->setObjectName(nameFor(level));
        column->addWidget(button);
    }
    column->addSpacing(vPx(12));
    clock_ = new OclockWidget;
    column->addWidget(clock_);
    date_ = new AppBlackText({}, {.alignment = Qt::AlignCenter, .weight = 600, .size = 20});
    date_->setObjectName(QStringLiteral("accessDate"));
    column->addWidget(new AccessButtonBg(date_, vPx(56), 10));
    // Fills the date box at once; nothing ties it to the clock's ticks.
    refreshDate();
    // The buttons stay while the language changes: a screen reader keeps the one it is on.
    followLanguage(this, [this] {
        for (auto level : {AccessLevelEnum::sell, AccessLevelEnum::x, AccessLevelEnum::z,
                 AccessLevelEnum::settings}) {
            button(level)->setLabel(labelOf(level));
        }
    });
}

void AccessLevel::refreshDate()
{
    // The date comes from the program clock, the same source the clock widget reads.
    const QDate today = Clock::current().now().date();
    // Day and month are not padded: day 5 of month 3 prints as 5.3 followed by the year.
    date_->setText(
        QStringLiteral("%1.%2.%3").arg(today.day()).arg(today.month()).arg(today.year()));
}

AccessLevelButton* AccessLevel::button(AccessLevelEnum level) const
{
    // Returns null if no child carries the name.
    return findChild<AccessLevelButton*>(nameFor(level));
}

QString AccessLevel::shownDate() const
{
    return date_->text();
}

QString AccessLevel::nameFor(AccessLevelEnum level)
{
    switch (level) {
    case AccessLevelEnum::sell:
        return QStringLiteral("level_sell");
    case AccessLevelEnum::x:
        return QStringLiteral("level_x");
    case AccessLevelEnum::z:
        return QStringLiteral("level_z");
    case AccessLevelEnum::settings:
        return QStringLiteral("level_settings");
    }
    // Reached only for a value outside the four levels.
    return {};
}

QString AccessLevel::labelOf(AccessLevelEnum level)
{
    // The report word is fetched once and shared by the X and Z labels, each of which puts its
    // fixed letter prefix before it.
    const QString report = localized(texts::kReportWord);
    switch (level) {
    case AccessLevelEnum::sell:
        return localized(texts::kSale);
    case AccessLevelEnum::x:
        return QStringLiteral("X - ") + report;
    case AccessLevelEnum::z:
        return QStringLiteral("Z - ") + report;
    case AccessLevelEnum::settings:
        return localized(texts::kSettings);
    }
    return {};
}

} // namespace zorv

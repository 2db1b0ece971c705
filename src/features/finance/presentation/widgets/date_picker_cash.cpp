/*
 * Implements the date field: a labelled, tappable box that opens AppDatePickerSheet as a bottom
 * sheet through AppNavigation. Picks made on the sheet go into a shared slot. When the sheet's
 * route finishes, the coroutine checks that the field still exists and that a date was picked. It
 * then stores the date, shows it in the box and calls onDate.
 */
#include "features/finance/presentation/widgets/date_picker_cash.h"

#include "app/async/spawn.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_container.h"
#include "features/common/presentation/widgets/app_date_picker_sheet.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/common/presentation/widgets/texts/mandatory_text.h"

#include <QHBoxLayout>
#include <QSvgWidget>
#include <QVBoxLayout>

#include <memory>

namespace zorv {

namespace {

const QString kHint = QStringLiteral("tanlang");

QString dateText(const QDateTime& date)
{
    // Day, month and four-digit year, zero-padded and separated by dots.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

DatePickerCash::DatePickerCash(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("DatePickerCash"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MandatoryText(QStringLiteral("Gacha"), true), 0, Qt::AlignLeft);
    column->addSpacing(vPx(5));

    auto* rowBox = new QWidget;
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(0, 0, 0, 0);
    text_ = new AppText99A0A8(kHint);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    auto* icon = new QSvgWidget(QStringLiteral(":/assets/icons/calendar.svg"));
    icon->setFixedSize(20, 20);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* box = new AppContainer(rowBox,
        {.colour = AppColors::white,
            .padding = QMargins(hPx(16), 0, hPx(16), 0),
            .radius = 5,
            .height = vPx(52),
            .border = AppBorder {AppColors::border, 1}});
    tap_ = new AppTap(box, {.onTap = [this] { open(); }});
    tap_->setObjectName(QStringLiteral("financeDate"));
    tap_->setAccessibleName(QStringLiteral("Gacha"));
    column->addWidget(tap_);
}

QString DatePickerCash::shownText() const
{
    return text_->text();
}

void DatePickerCash::open()
{
    // A tap while a sheet is open is ignored. sheet_ is a QPointer, so it clears itself once that
    // sheet is destroyed.
    if (sheet_) {
        return;
    }
    // Shared between the sheet's callback and the coroutine. Each pick overwrites it, so the last
    // pick wins, and it stays empty if nothing was picked.
    auto last = std::make_shared<std::optional<QDateTime>>();
    auto* sheet = new AppDatePickerSheet([last](const QDateTime& date) { *last = date; });
    sheet_ = sheet;
    // The field is passed as a QPointer so the coroutine can tell whether it still exists after
    // the await.
    spawn([](QPointer<DatePickerCash> self, QWidget* sheet,
              std::shared_ptr<std::optional<QDateTime>> last) -> QCoro::Task<> {
        QCoro::Task<RouteResult> shown = AppNavigation::showBottomSheet(sheet);
        (void)co_await std::move(shown);
        // The dialog, and this field with it, may have gone while the sheet was up.
        if (!self || !*last) {
            co_return;
        }
        self->picked_ = **last;
        // The box text changes only on a pick; until then it shows kHint.
        self->text_->setText(dateText(**last));
        if (self->params_.onDate) {
            self->params_.onDate(**last);
        }
    }(QPointer<DatePickerCash>(this), sheet, last));
}

} // namespace zorv

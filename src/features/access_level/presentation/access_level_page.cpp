#include "features/access_level/presentation/access_level_page.h"

#include "app/page_registry.h"
#include "app/theme/app_colors.h"
#include "features/access_level/presentation/widgets/access_blocked_widget.h"
#include "features/access_level/presentation/widgets/access_level.h"
#include "features/access_level/presentation/widgets/pin_code_level.h"
#include "features/common/presentation/widgets/access_keyboard.h"
#include "features/common/presentation/widgets/app_copyright_widget.h"
#include "features/common/presentation/widgets/buttons/app_black_button.h"
#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "features/shift/domain/open_shift_keypad_args.h"
#include "features/shift/domain/shift_records.h"
#include "l10n/app_localizations.h"
#include "utils/image/to_image_extention.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zorv {

namespace {

const QString kBackground = QStringLiteral("assets/images/access_level_bg.png");

} // namespace

AccessLevelPage::AccessLevelPage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccessLevelPage"));
    bloc_ = std::make_shared<AccessBloc>();
    bloc_->resumeStoredLockOut();
    // Before a level is chosen: a shift the back office opened or closed while the till could
    // not record it is recorded now.
    ShiftRecords::finishUnrecorded();

    title_ = new AppWhiteText({}, {.alignment = Qt::AlignCenter, .weight = 700, .size = 56});
    title_->setObjectName(QStringLiteral("accessTitle"));
    subtitle_ = new AppWhiteText({}, {.alignment = Qt::AlignCenter, .weight = 500, .size = 20});
    footer_ = new AppCopyrightWidget;
    footer_->setObjectName(QStringLiteral("accessFooter"));

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addStretch(1);
    column_->addWidget(title_);
    column_->addStretch(1);
    column_->addWidget(subtitle_);
    column_->addStretch(1);
    // index 5: the view; then the footer
    column_->addStretch(1);
    column_->addWidget(footer_, 0, Qt::AlignHCenter);
    column_->addStretch(1);

    back_ = new AppBackButton(
        [this] {
            bloc_->add(AccessChooseEvent {AccessStateStatus::access, {}});
        },
        true, kBlackButtonMargin, this);
    back_->setObjectName(QStringLiteral("accessBackButton"));
    back_->move(0, 0);

    retranslate();
    bloc_->listen(this, [this](const AccessState& state) { render(state); });
    render(bloc_->state());
}

AccessLevelPage::~AccessLevelPage()
{
    bloc_->close();
}

void AccessLevelPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pageBackground);
    const QPixmap background = ToImageExtention::toBgImage(kBackground);
    const int height = static_cast<int>(this->height() * 375.0 / 1024.0);
    painter.drawPixmap(QRect(0, 0, width(), height), background);
}

void AccessLevelPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The menu takes its texts when made, and is made again. A pad, a keypad or the waiting
    // overlay keeps its controller (the settings dialog over a PIN pad waits on it) and follows
    // the language itself.
    if (event->type() == QEvent::LocaleChange && shown_
        && shown_->status == AccessStateStatus::access) {
        const AccessState state = *shown_;
        shown_.reset();
        render(state);
    }
}

void AccessLevelPage::retranslate()
{
    title_->setText(QStringLiteral("Tovren"));
    subtitle_->setText(QStringLiteral("Sotuv jarayonini boshqarish va hisobot dasturi"));
}

QWidget* AccessLevelPage::makeView(const AccessState& state)
{
    blocked_ = nullptr;
    switch (state.status) {
    case AccessStateStatus::access:
        return new LevelBgWidget(new AccessLevel([this](AccessLevelEnum level) {
            bloc_->add(AccessChooseEvent {AccessStateStatus::pinCode, level});
        }));
    case AccessStateStatus::pinCode:
        return new LevelBgWidget(new PinCodeLevel(
            state.level,
            [this](AccessStateStatus status) {
                bloc_->add(AccessChooseEvent {status, {}});
            },
            bloc_->wrongPins()));
    case AccessStateStatus::openShift: {
        // While the back office may be opening the shift, the menu is out of reach: its answer
        // is always acted on.
        auto* keypad = PageRegistry::create(AppPage::openShiftKeypad,
            OpenShiftKeypadArgs {.onOpeningChanged = [self = QPointer(this)](bool opening) {
                if (self) {
                    self->back_->setVisible(!opening);
                }
            }});
        return new LevelBgWidget(keypad);
    }
    case AccessStateStatus::blocked:
        blocked_ = new AccessBlockedWidget(bloc_->lockOutSecondsLeft());
        return new LevelBgWidget(blocked_, QMargins(), vPx(520));
    }
    return nullptr;
}

void AccessLevelPage::render(const AccessState& state)
{
    if (shown_ == state) {
        return;
    }
    shown_ = state;
    if (view_) {
        // A view may be asking for this change from inside its own handler: it goes once
        // control is back in the event loop.
        view_->hide();
        view_->setParent(nullptr);
        view_->deleteLater();
    }
    view_ = makeView(state);
    column_->insertWidget(5, view_, 0, Qt::AlignHCenter);
    // The footer is left out under the starting-cash keypad; the back button shows in every
    // view but the menu, and never during a lock-out, which always runs its full time.
    footer_->setVisible(state.status != AccessStateStatus::openShift);
    back_->setVisible(
        state.status == AccessStateStatus::pinCode || state.status == AccessStateStatus::openShift);
    // It floats over the page, outside its layout: nothing else gives it its size.
    back_->adjustSize();
    back_->raise();
}

} // namespace zorv

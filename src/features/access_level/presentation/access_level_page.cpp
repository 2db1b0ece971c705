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
    // The views stand in one place; one shows at a time.
    viewHost_ = new QWidget;
    viewHost_->setObjectName(QStringLiteral("accessViews"));
    auto* views = new QVBoxLayout(viewHost_);
    views->setContentsMargins(0, 0, 0, 0);
    views->setSpacing(0);
    column_->addWidget(viewHost_, 0, Qt::AlignHCenter);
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

void AccessLevelPage::retranslate()
{
    title_->setText(QStringLiteral("Tovren"));
    subtitle_->setText(QStringLiteral("Sotuv jarayonini boshqarish va hisobot dasturi"));
}

QWidget* AccessLevelPage::viewFor(const AccessState& state)
{
    const auto place = [this](QWidget* view) {
        view->hide();
        static_cast<QVBoxLayout*>(viewHost_->layout())->addWidget(view, 0, Qt::AlignHCenter);
        return view;
    };
    switch (state.status) {
    case AccessStateStatus::access:
        if (!menu_) {
            menuView_
                = place(new LevelBgWidget(menu_ = new AccessLevel([this](AccessLevelEnum level) {
                      bloc_->add(AccessChooseEvent {AccessStateStatus::pinCode, level});
                  })));
        } else {
            menu_->refreshDate(); // the menu is drawn again
        }
        return menuView_;
    case AccessStateStatus::pinCode: {
        auto onStatus = [this](AccessStateStatus status) {
            bloc_->add(AccessChooseEvent {status, {}});
        };
        if (!pad_) {
            padView_ = place(new LevelBgWidget(
                pad_ = new PinCodeLevel(state.level, onStatus, bloc_->wrongPins())));
        } else if (shown_ && shown_->status == AccessStateStatus::pinCode) {
            // Only the level changed: the same showing goes on.
        } else {
            // Every showing is a fresh pad for the chosen level, in the same widgets.
            pad_->start(state.level, onStatus, bloc_->wrongPins());
        }
        return padView_;
    }
    case AccessStateStatus::openShift: {
        // A fresh keypad each time: it starts from no amount. While the back office may be
        // opening the shift, the menu is out of reach: its answer is always acted on.
        auto* keypad = PageRegistry::create(AppPage::openShiftKeypad,
            OpenShiftKeypadArgs {.onOpeningChanged = [self = QPointer(this)](bool opening) {
                if (self) {
                    self->back_->setVisible(!opening);
                }
            }});
        openShiftView_ = place(new LevelBgWidget(keypad));
        return openShiftView_;
    }
    case AccessStateStatus::blocked:
        if (!blocked_) {
            blockedView_ = place(
                new LevelBgWidget(blocked_ = new AccessBlockedWidget(bloc_->lockOutSecondsLeft()),
                    QMargins(), vPx(520)));
        } else {
            blocked_->restart(bloc_->lockOutSecondsLeft());
        }
        return blockedView_;
    }
    return nullptr;
}

void AccessLevelPage::render(const AccessState& state)
{
    if (shown_ == state) {
        return;
    }
    QWidget* previous = view_;
    const bool padWasShown = shown_ && shown_->status == AccessStateStatus::pinCode;
    view_ = viewFor(state);
    shown_ = state;
    if (previous && previous != view_) {
        previous->hide();
        if (previous == openShiftView_) {
            // The keypad may be asking for this change from inside its own handler: it goes
            // once control is back in the event loop.
            openShiftView_ = nullptr;
            previous->setParent(nullptr);
            previous->deleteLater();
        }
    }
    if (padWasShown && state.status != AccessStateStatus::pinCode) {
        pad_->finish();
    }
    view_->show();
    // The footer is left out under the starting-cash keypad; the back button shows in every
    // view but the menu, and never during a lock-out, which always runs its full time.
    footer_->setVisible(state.status != AccessStateStatus::openShift);
    back_->setVisible(
        state.status == AccessStateStatus::pinCode || state.status == AccessStateStatus::openShift);
    // It floats over the page, outside its layout: nothing else gives it its size.
    back_->adjustSize();
    back_->raise();
}

AccessBlockedWidget* AccessLevelPage::blockedOverlay() const
{
    return blocked_ && !blocked_->isHidden() && blockedView_ && !blockedView_->isHidden() ? blocked_
                                                                                          : nullptr;
}

} // namespace zorv

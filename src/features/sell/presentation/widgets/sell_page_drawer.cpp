/*
 * Builds the sell screen's drawer entries and the about panel. `items` returns seven `DrawerItem`
 * entries in a fixed order, and the constructor hands them straight to `AppDrawer`.
 * `AboutAppDialog` builds its paragraphs from the product name and the class constants, keeps
 * them, then lays out one word-wrapped label per paragraph, the first styled as a centred bold
 * heading.
 */
#include "features/sell/presentation/widgets/sell_page_drawer.h"

#include "features/common/presentation/widgets/design_units.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common.h"
#include "l10n/texts/sell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

// Every entry gets its own copy of the same `onTap`, so the `DrawerItemEnum` stored beside it is
// all that tells the entries apart. The label is the localized text taken at call time. The text
// key is passed next to it.
std::vector<DrawerItem> SellPageDrawer::items(std::function<void(DrawerItemEnum)> onTap)
{
    return {
        {DrawerItemEnum::notifications, onTap, localized(texts::kNotifications),
            QStringLiteral("assets/icons/notification.svg"), texts::kNotifications},
        {DrawerItemEnum::settings, onTap, localized(texts::kSettings),
            QStringLiteral("assets/icons/setting.svg"), texts::kSettings},
        {DrawerItemEnum::update, onTap, localized(texts::kUpdate),
            QStringLiteral("assets/icons/sync.svg"), texts::kUpdate},
        {DrawerItemEnum::finance, onTap, localized(texts::kFinance),
            QStringLiteral("assets/icons/finance.svg"), texts::kFinance},
        {DrawerItemEnum::checks, onTap, localized(texts::kReceipts),
            QStringLiteral("assets/icons/receipt.svg"), texts::kReceipts},
        {DrawerItemEnum::feedback, onTap, localized(texts::kSendFeedbackItem),
            QStringLiteral("assets/icons/feedback.svg"), texts::kSendFeedbackItem},
        {DrawerItemEnum::about, onTap, localized(texts::kAboutProgram),
            QStringLiteral("assets/icons/info_circle.svg"), texts::kAboutProgram},
    };
}

SellPageDrawer::SellPageDrawer(std::function<void(DrawerItemEnum)> onTap, QWidget* parent)
    : AppDrawer(items(std::move(onTap)), parent)
{
    setObjectName(QStringLiteral("SellPageDrawer"));
}

AboutAppDialog::AboutAppDialog(const QString& productName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AboutAppDialog"));
    setAutoFillBackground(true);
    setFixedWidth(hPx(400));
    // Four paragraphs: the heading, the description, the version block with embedded line breaks,
    // and the contact line. `paragraphs()` returns this same list, so it always matches what the
    // labels show.
    paragraphs_ = {
        QStringLiteral("О программе ") + productName,
        productName
            + QStringLiteral(" — программа кассира магазина: продажа по каталогу, "
                             "оплата несколькими способами, печать чека и отчёты смены."),
        QStringLiteral("Программное обеспечение виртуальной\nкассы «") + productName
            + QStringLiteral("»  (версия  ") + QString::fromLatin1(kVersion) + QStringLiteral(").")
            + QStringLiteral("\nООО «Zorv Soft», Ташкент"),
        QStringLiteral("Контакты: ") + QString::fromLatin1(kPhone),
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    for (int i = 0; i < paragraphs_.size(); ++i) {
        auto* label = new PlainTextLabel(paragraphs_[i]);
        label->setWordWrap(true);
        // Only index 0 is the heading. Every later paragraph gets the same 15px body style.
        if (i == 0) {
            label->setAlignment(Qt::AlignHCenter);
            label->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 700;"));
        } else {
            label->setStyleSheet(QStringLiteral("font-size: 15px;"));
        }
        column->addWidget(label);
    }
}

QStringList AboutAppDialog::paragraphs() const
{
    // Returns the stored list by value, so callers cannot change what the panel shows.
    return paragraphs_;
}

} // namespace zorv

#include "app/startup/startup_notices.h"

#include "app/accessibility/accessible_components.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/app_divider.h"
#include "features/common/presentation/widgets/app_info_circle.h"
#include "features/common/presentation/widgets/app_sized_box.h"
#include "features/common/presentation/widgets/buttons/app_button.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/common.h"
#include "utils/format/size_config.h"
#include "utils/shortcuts/shortcuts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zorv {

namespace {

std::vector<store::BoxRepair>& pendingRepairs()
{
    static std::vector<store::BoxRepair> repairs;
    return repairs;
}

// One language's text as its paragraphs, one below the other: the text widgets lay out one
// paragraph each, so the text's line breaks become paragraphs here, and a line that begins
// with spaces (a detail of the line above) is indented.
QWidget* paragraphs(const QString& text, const char* name)
{
    auto* block = new QWidget;
    block->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            column->addWidget(new VSizedBox(6));
            continue;
        }
        const bool detail = line.startsWith(QStringLiteral("  "));
        auto* paragraph = new AppBlackText(line.trimmed(),
            {.alignment = Qt::AlignLeft, .weight = detail ? 400 : 500, .size = detail ? 15 : 17});
        if (detail) {
            auto* indented = new QWidget;
            auto* row = new QHBoxLayout(indented);
            row->setContentsMargins(20, 0, 0, 0);
            row->addWidget(paragraph);
            column->addWidget(indented);
        } else {
            column->addWidget(paragraph);
        }
    }
    return block;
}

// Uzbek, a divider, Russian, under a bold heading.
std::vector<QWidget*> bilingualColumn(const BilingualText& text, const QString& heading)
{
    return {new AppBlackText(heading, {.alignment = Qt::AlignHCenter, .weight = 700, .size = 24}),
        new VSizedBox(24), paragraphs(text.uz, "textUz"), new VSizedBox(16), new AppDivider,
        new VSizedBox(16), paragraphs(text.ru, "textRu")};
}

std::vector<QWidget*> withAnswer(std::vector<QWidget*> column, QWidget* answer)
{
    column.push_back(new VSizedBox(32));
    column.push_back(answer);
    return column;
}

AppDialogBgParams noticeParams(std::function<void()> onEnter)
{
    AppDialogBgParams p;
    p.padding = QMargins(40, 40, 40, 40);
    p.width = SizeConfig::instance().h() * 80;
    p.crossAlignment = CrossAlignment::stretch;
    p.shortcuts.bindEnter(/*keypad=*/true);
    p.actions.on<IntentEnter>([onEnter = std::move(onEnter)](const IntentEnter&) { onEnter(); });
    return p;
}

} // namespace

void StartupRepairs::set(std::vector<store::BoxRepair> repairs)
{
    pendingRepairs() = std::move(repairs);
}

std::vector<store::BoxRepair> StartupRepairs::take()
{
    return std::exchange(pendingRepairs(), {});
}

StartupBoxes& StartupBoxes::instance()
{
    static StartupBoxes boxes;
    return boxes;
}

bool StartupBoxes::opening()
{
    return instance().opening_;
}

void StartupBoxes::setOpening(bool opening)
{
    StartupBoxes& boxes = instance();
    const bool ended = boxes.opening_ && !opening;
    boxes.opening_ = opening;
    if (ended) {
        emit boxes.opened();
    }
}

void StartupBoxes::giveUp()
{
    StartupBoxes& boxes = instance();
    QObject::disconnect(&boxes, &StartupBoxes::opened, nullptr, nullptr);
    boxes.opening_ = false;
}

void StartupBoxes::whenOpen(QObject* context, std::function<void()> then)
{
    if (!opening()) {
        then();
        return;
    }
    QObject::connect(
        &instance(), &StartupBoxes::opened, context, std::move(then), Qt::SingleShotConnection);
}

StartupRepairNotice::StartupRepairNotice(
    const std::vector<store::BoxRepair>& repairs, QWidget* parent)
    : AppDialogBgWidget(
        withAnswer(bilingualColumn(repairNoticeText(repairs),
                       QString::fromUtf8("Ma'lumotlar tiklandi · Данные восстановлены")),
            new AppButton({.onTap = [this] { AppNavigation::popRoute(this); },
                .label = QString::fromUtf8("Davom etish · Продолжить")})),
        noticeParams([this] { AppNavigation::popRoute(this); }), parent)
    , text_(repairNoticeText(repairs))
{
    setObjectName(QStringLiteral("StartupRepairNotice"));
    continue_ = findChild<AppButton*>();
}

StartupRefusalWindow::StartupRefusalWindow(
    const BilingualText& text, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , onClose_(std::move(onClose))
{
    // The refusal may come before the application frame, which installs it otherwise.
    installAccessibleComponents();
    setObjectName(QStringLiteral("StartupRefusalWindow"));
    setWindowTitle(QStringLiteral("Zorv POS"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::white);
    palette.setColor(QPalette::Base, AppColors::white);
    setPalette(palette);

    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(0);
    column->addWidget(new AppInfoCircle, 0, Qt::AlignHCenter);
    column->addWidget(new VSizedBox(24));
    for (QWidget* w : bilingualColumn(text, QStringLiteral("Zorv POS"))) {
        column->addWidget(w);
    }
    column->addWidget(new VSizedBox(32));
    close_ = new AppButton({.onTap = [this] { close(); },
        .label = QString::fromUtf8(texts::kClose.uz) + QString::fromUtf8(" · ")
            + QString::fromUtf8(texts::kClose.ru)});
    column->addWidget(close_);
    column->addStretch(1);

    // Should the text ever be taller than the screen, it scrolls rather than losing lines.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    scroll->setWidget(content_);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    ShortcutMap keys;
    keys.bindEnter(/*keypad=*/true).bind(Qt::Key_Escape, IntentEscape {});
    IntentActions actions;
    actions.on<IntentEnter>([this](const IntentEnter&) { close(); });
    actions.on<IntentEscape>([this](const IntentEscape&) { close(); });
    ShortcutScope::install(this, std::move(keys), std::move(actions));
}

void StartupRefusalWindow::fitTo(const QRect& available)
{
    // As wide as reads well, and as high as the text at that width, within the screen.
    const int width = std::min(kWidth, available.width() - 2 * kScreenMargin);
    const int height
        = std::min(content_->heightForWidth(width), available.height() - 2 * kScreenMargin);
    resize(width, height);
    move(available.center() - QPoint(width / 2, height / 2));
}

void StartupRefusalWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (onClose_) {
        auto onClose = std::move(onClose_);
        onClose_ = {};
        onClose();
    }
}

} // namespace zorv

/*
 * Assembles the side panel as one white column: the header, a scrolling list of entry tiles that
 * takes the free height, and a footer with the program's version. Each item is moved into a tile
 * in the given order, and tiles_ keeps that order. Tab and Shift+Tab go through KeyboardWalk
 * rather than Qt's default focus chain.
 */
#include "features/common/presentation/widgets/drawer/app_drawer.h"

#include "app/language_provider.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/widgets/bouncing_scroll.h"
#include "features/common/presentation/widgets/drawer/drawer_list_tile.h"
#include "features/common/presentation/widgets/drawer/drawer_top.h"
#include "features/common/presentation/widgets/keyboard_walk.h"
#include "features/common/presentation/widgets/texts/app_texts.h"
#include "l10n/texts/drawer.h"
#include "utils/format/size_config.h"
#include "utils/pref/pref.h"
#include "utils/pref/pref_keys.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zorv {

namespace {

QString versionText()
{
    // The version is read from preferences each time the text is built, and shown as the label, ":
    // V" and the number; a stored 12 reads "…: V12".
    const auto version = Pref::getInt(PrefKeys::appVersion, PrefDefaults::appVersion);
    return localized(texts::kProgramVersion) + QStringLiteral(": V") + QString::number(version);
}

} // namespace

AppDrawer::AppDrawer(std::vector<DrawerItem> items, QWidget* parent)
    : QWidget(parent)
    , top_(new DrawerTop)
    , footer_(nullptr)
    , walk_(new KeyboardWalk(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top_);

    auto* list = new QWidget;
    auto* entries = new QVBoxLayout(list);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(0);
    for (DrawerItem& item : items) {
        // Each item is moved into its tile; the vector's moved-from items are not read again.
        auto* tile = new DrawerListTile(std::move(item));
        tiles_.push_back(tile);
        entries->addWidget(tile);
    }
    // The stretch keeps a short list of entries at the top of the scroll area.
    entries->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // Tab stops on the entries, not on their list
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the list inside the scroll area's viewport, so the drawer's
    // white fill shows through both.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    makeBouncing(scroll);
    column->addWidget(scroll, 1);

    footer_ = new AppText636C79(QString());
    followLanguage(footer_, [footer = footer_] { footer->setText(versionText()); });
    auto* foot = new QWidget;
    auto* footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(24, 24, 24, 24);
    footLayout->addWidget(footer_);
    column->addWidget(foot);
}

QSize AppDrawer::sizeHint() const
{
    // The width is 28 of SizeConfig's h units; the height is left to the layout's own hint.
    return {static_cast<int>(std::lround(SizeConfig::instance().h() * 28)),
        QWidget::sizeHint().height()};
}

bool AppDrawer::focusNextPrevChild(bool next)
{
    // Qt calls this for Tab and Shift+Tab. walk_'s answer replaces the default move to the next or
    // previous child.
    return walk_->move(next);
}

void AppDrawer::paintEvent(QPaintEvent*)
{
    // White is filled over the whole rect on every paint, beneath the children.
    QPainter(this).fillRect(rect(), AppColors::white);
}

} // namespace zorv

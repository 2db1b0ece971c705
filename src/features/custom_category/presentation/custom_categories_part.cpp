/*
 * Shows the row of local catalogues: an "All" button, then a horizontally scrolling strip with one
 * button per stored catalogue and an add button. A watch on the catalogue box schedules rebuild(),
 * which reuses buttons by position and only adds or removes them at the end. A long press puts one
 * catalogue in edit mode (editedId_), and its button then shows rename and delete marks and rocks.
 * The name and confirmation dialogs write to the store, and the watch brings each change back into
 * the strip.
 */
#include "features/custom_category/presentation/custom_categories_part.h"

#include "app/accessibility/accessible_rules.h"
#include "app/language_provider.h"
#include "app/navigation/app_navigation.h"
#include "app/theme/app_colors.h"
#include "features/common/presentation/dialogs/stored_write.h"
#include "features/common/presentation/widgets/buttons/app_add_new_button.h"
#include "features/common/presentation/widgets/buttons/app_scale_transition.h"
#include "features/common/presentation/widgets/confirmation_dialog/confirmation_dialog.h"
#include "features/common/presentation/widgets/texts/plain_text_label.h"
#include "features/custom_category/presentation/custom_category_name_dialog.h"
#include "l10n/texts/common.h"
#include "l10n/texts/custom_category.h"
#include "storage/nusk/nusk_boxes.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace zorv {

namespace {

// The button's sizeHint adds 8 to this height, and the scroll area adds a further 20.
constexpr int kButtonHeight = 48;
// Side of the square rename and delete marks, placed on the button's top corners.
constexpr int kIconSide = 20;

enum class Mark { pencil, bin };

// The white rounded square of an edit-mode icon, drawn in red.
class MarkFace : public QWidget {
public:
    explicit MarkFace(Mark mark)
        : mark_(mark)
    {
        setFixedSize(kIconSide, kIconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppColors::softShadow, 1));
        p.setBrush(AppColors::white);
        // The half-pixel inset puts the 1 px outline on whole pixels instead of blurring it across
        // two.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(QPen(AppColors::danger, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Shifting 3 px into the 20 px square leaves a 14 × 14 drawing area with 3 px free on each
        // side.
        p.translate(3, 3); // an icon of 14 × 14
        if (mark_ == Mark::pencil) {
            p.drawLine(QPointF(2, 12), QPointF(11, 3));
            p.drawLine(QPointF(2, 12), QPointF(1.5, 12.5));
            p.drawLine(QPointF(9, 1.5), QPointF(12.5, 5));
        } else {
            p.drawLine(QPointF(2, 3.5), QPointF(12, 3.5));
            p.drawLine(QPointF(5.5, 1.5), QPointF(8.5, 1.5));
            p.drawRect(QRectF(3.5, 3.5, 7, 9));
        }
    }

private:
    Mark mark_;
};

} // namespace

CustomCategoryButton::CustomCategoryButton(Params params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* area = new QWidget;
    // The content widget lets the mouse through, so presses reach the tap around it, and the panel
    // itself is painted by this button.
    area->setAttribute(Qt::WA_TransparentForMouseEvents);
    tap_ = new AppTap(area, {.onTap = params_.onTap, .onLongPress = params_.onLongPress}, this);
    tap_->setAccessibleName(params_.text);
    tap_->setObjectName(QStringLiteral("customCategoryTap"));
    // editMode is cleared before the call, so a button built with editMode true gets past the
    // early return and actually creates its marks and starts rocking.
    const bool editMode = std::exchange(params_.editMode, false);
    setEditMode(editMode);
}

void CustomCategoryButton::setEditMode(bool on)
{
    // Repeated calls with the same value do nothing, so rebuild() can set the mode on every button
    // each time without restarting the animation.
    if (on == params_.editMode) {
        return;
    }
    params_.editMode = on;
    if (!on) {
        // The marks go with edit mode; the catalogue's own tap stays.
        delete rename_;
        delete delete_;
        // Nulling both pointers keeps placeMarks from touching deleted marks.
        rename_ = delete_ = nullptr;
        // Stopping also resets the angle to 0, and update() then repaints the button upright.
        _stopAnimate();
        update();
        return;
    }
    rename_ = new AppTap(new MarkFace(Mark::pencil), {.onTap = params_.onRename}, this);
    rename_->setObjectName(QStringLiteral("customCategoryRename"));
    delete_ = new AppTap(new MarkFace(Mark::bin), {.onTap = params_.onDelete}, this);
    delete_->setObjectName(QStringLiteral("customCategoryDelete"));
    // Each says what it does to which catalogue, in the language of the moment; the rules are
    // asked while the icon, a child of this button, lives.
    setAccessibleRules(rename_, {.name = [this] {
        return localized(texts::kRename) + QStringLiteral(": ") + params_.text;
    }});
    setAccessibleRules(delete_, {.name = [this] {
        return localized(texts::kDelete) + QStringLiteral(": ") + params_.text;
    }});
    // The marks are placed at once, because no resize may follow while the size stays the same.
    placeMarks();
    rename_->show();
    delete_->show();
    _animate();
}

void CustomCategoryButton::setText(const QString& text)
{
    if (text == params_.text) {
        return;
    }
    params_.text = text;
    tap_->setAccessibleName(text);
    // The width from sizeHint depends on the text, so the layout is asked to measure again.
    updateGeometry();
    update();
}

CustomCategoryButton::~CustomCategoryButton()
{
    // The timer is stopped first, so its callback, which uses this button, cannot run afterwards.
    _stopAnimate();
}

QSize CustomCategoryButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(params_.text);
    // The text width plus 40 is clamped to 110..200, so a 30 px name gives 110 and a 190 px name
    // gives 200, with paintEvent eliding the text that no longer fits.
    return {std::clamp(textWidth + 40, 110, 200), kButtonHeight + 8};
}

void CustomCategoryButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The tap covers the whole button, so the entire panel reacts to presses.
    tap_->setGeometry(rect());
    placeMarks();
}

void CustomCategoryButton::placeMarks()
{
    if (rename_) {
        rename_->move(0, 0);
        delete_->move(width() - kIconSide, 0);
        // The marks are raised above the tap so their presses reach them and not the catalogue's
        // own tap.
        rename_->raise();
        delete_->raise();
    }
}

void CustomCategoryButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is inset 6 px on the sides and top and 2 px at the bottom, and the marks at the
    // corners overlap it.
    const QRectF panel = QRectF(rect()).adjusted(6, 6, -6, -2);
    p.translate(panel.center());
    // angle_ is in radians, and the conversion to degrees makes the panel and its text turn about
    // the panel's centre.
    p.rotate(angle_ * 180.0 / 3.14159265358979);
    p.translate(-panel.center());
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::mutedFill);
    p.drawRoundedRect(panel, 8, 8);
    QFont f = font();
    f.setPixelSize(15);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(AppColors::dark);
    const QRectF text = panel.adjusted(10, 0, -10, 0);
    p.drawText(text, Qt::AlignCenter,
        QFontMetrics(f).elidedText(params_.text, Qt::ElideRight, int(text.width())));
}

double CustomCategoryButton::rockAngle(std::chrono::milliseconds sinceStart)
{
    // Each way is eased on its own: slow at both ends of every swing.
    const auto way = kRockWay.count();
    // One period lasts two ways: at t = 0 the angle is -kRockAngle, at t = way/2 the sine ease
    // gives 0.5 and so an angle of 0, and at t = way it reaches +kRockAngle before the second half
    // swings back.
    const auto t = sinceStart.count() % (2 * way);
    const QEasingCurve ease(QEasingCurve::InOutSine);
    if (t < way) {
        return -kRockAngle + 2 * kRockAngle * ease.valueForProgress(double(t) / way);
    }
    return kRockAngle - 2 * kRockAngle * ease.valueForProgress(double(t - way) / way);
}

void CustomCategoryButton::_animate()
{
    // The angle comes from time elapsed since this start, not from counting frames, so a late
    // frame does not shift the swing.
    rockStart_ = Clock::current().monotonic();
    angle_ = rockAngle(std::chrono::milliseconds(0));
    rock_.setCallback([this] {
        angle_ = rockAngle(Clock::current().monotonic() - rockStart_);
        update();
        // The callback starts the timer again, so each frame schedules the next until
        // _stopAnimate.
        rock_.start(kRockFrame);
    });
    rock_.start(kRockFrame);
}

void CustomCategoryButton::_stopAnimate()
{
    rock_.stop();
    angle_ = 0;
}

CustomCategoriesPart::CustomCategoriesPart(std::function<void()> onAll,
    std::function<void(const CustomCategoryModel&)> onChoose, QWidget* parent)
    : QWidget(parent)
    , onAll_(std::move(onAll))
    , onChoose_(std::move(onChoose))
{
    setObjectName(QStringLiteral("CustomCategoriesPart"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto* allColumn = new QVBoxLayout;
    allColumn->setSpacing(2);
    auto* label = new PlainTextLabel;
    label->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px;").arg(AppColors::css(AppColors::greyBlue)));
    allColumn->addWidget(label);
    // Callbacks hold a QPointer, so a tap arriving after this part is gone does nothing.
    QPointer<CustomCategoriesPart> self(this);
    all_ = new CustomCategoryButton({.onTap =
                                         [self] {
                                             if (self && self->onAll_) {
                                                 // The callback is run from a copy, so it stays alive
                                                 // through its own call.
                                                 const auto action = self->onAll_;
                                                 action();
                                             }
                                         },
        .text = localized(texts::kAll)});
    all_->setObjectName(QStringLiteral("customCategoryAll"));
    // The strip's own texts follow the language in place.
    followLanguage(this, [this, label] {
        label->setText(localized(texts::kCatalogues) + QStringLiteral(":"));
        all_->setText(localized(texts::kAll));
        // add_ is created only further down, so the language update checks it before using it.
        if (add_) {
            add_->setLabel(localized(texts::kNewCatalogue));
            add_->setAccessibleName(localized(texts::kNewCatalogue));
        }
    });
    allColumn->addWidget(all_);
    row->addLayout(allColumn);

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus); // Tab stops on the catalogues, not on their strip
    scroll_->setWidgetResizable(true);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is 76 px: a 56 px button plus 20, of which the strip's top margin takes 10.
    scroll_->setFixedHeight(kButtonHeight + 8 + 20);
    scroll_->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    strip_ = new QWidget;
    stripRow_ = new QHBoxLayout(strip_);
    stripRow_->setContentsMargins(0, 10, 0, 0);
    stripRow_->setSpacing(8);
    // "Yangi katalog" stands after the catalogues while fewer than four exist.
    add_ = new AppAddNewButton(
        [self] {
            if (self) {
                self->createCatalogue();
            }
        },
        localized(texts::kNewCatalogue));
    add_->setObjectName(QStringLiteral("customCategoryAdd"));
    // Its text stays on one line: where the strip is short of room it scrolls instead.
    add_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    add_->setAccessibleName(localized(texts::kNewCatalogue));
    stripRow_->addWidget(add_);
    // The stretch keeps the buttons packed to the left.
    stripRow_->addStretch(1);
    scroll_->setWidget(strip_);
    row->addWidget(scroll_, 1);

    watch_ = NuskBoxes::getCustomCategories().watch([self](const store::BoxEvent&) {
        if (self) {
            // A store change only schedules a rebuild and does not run it inside the store's
            // notification.
            self->rebuildLater_.schedule();
        }
    });
    rebuild();
}

CustomCategoriesPart::~CustomCategoriesPart() = default;

AppAddNewButton* CustomCategoriesPart::addButton() const
{
    // When the add button is hidden at the catalogue limit, callers get nullptr rather than a
    // hidden widget.
    return add_ && !add_->isHidden() ? add_ : nullptr;
}

void CustomCategoriesPart::rebuild()
{
    const auto box = NuskBoxes::getCustomCategories();
    std::vector<CustomCategoryModel> catalogues;
    std::vector<std::pair<std::int64_t, std::string>> shown;
    const auto values = box.values();
    for (auto it = values.begin(); it != values.end(); ++it) {
        // Known by its key: a record an earlier program left with another id is still renamed
        // and deleted.
        const CustomCategoryModel c
            = it.key().isInt() ? it->copyWith({.id = it.key().asInt()}) : *it;
        catalogues.push_back(c);
        shown.emplace_back(c.id, c.name);
    }
    // A change of a catalogue's products leaves the strip as it is (and a button held down
    // stays held).
    if (built_ && shown == shown_ && editedId_ == shownEditedId_) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            // Equal shown_ means the button count matches, so only the records behind the buttons
            // are refreshed and later taps act on current product lists.
            buttonCatalogues_[i] = catalogues[i];
        }
        return;
    }
    built_ = true;
    shown_ = std::move(shown);
    shownEditedId_ = editedId_;
    buttonCatalogues_ = catalogues;
    // The scroll position is saved before any button is added or removed and restored at the end.
    const int scrolled = scroll_->horizontalScrollBar()->value();
    // The buttons stay where they stand, each showing the catalogue of its place: the one a
    // cashier holds down, renames or leaves stays the same object for a screen reader. Only a
    // catalogue more or less adds or takes away a button, at the end.
    while (buttons_.size() > catalogues.size()) {
        CustomCategoryButton* surplus = buttons_.back();
        buttons_.pop_back();
        stripRow_->removeWidget(surplus);
        surplus->hide();
        // The surplus button is deleted only once control returns to the event loop, after leaving
        // the layout and hiding.
        surplus->deleteLater();
    }
    QPointer<CustomCategoriesPart> self(this);
    // The catalogue of a button's place, as the strip now shows it.
    const auto at = [](QPointer<CustomCategoriesPart> part,
                        std::size_t index) -> std::optional<CustomCategoryModel> {
        if (!part || index >= part->buttonCatalogues_.size()) {
            return std::nullopt;
        }
        return part->buttonCatalogues_[index];
    };
    // Buttons are created only for places beyond the existing ones.
    for (std::size_t index = buttons_.size(); index < catalogues.size(); ++index) {
        auto* button = new CustomCategoryButton({.onTap =
                                                     [self, at, index] {
                                                         const auto chosen = at(self, index);
                                                         if (!chosen) {
                                                             return;
                                                         }
                                                         // Choosing a catalogue ends edit mode on every
                                                         // button.
                                                         self->editedId_ = -1;
                                                         self->rebuildLater_.schedule();
                                                         if (self->onChoose_) {
                                                             const auto choose = self->onChoose_;
                                                             choose(*chosen);
                                                         }
                                                     },
            .onLongPress =
                [self, at, index] {
                    const auto held = at(self, index);
                    // A long press on the catalogue already in edit mode schedules nothing.
                    if (held && self->editedId_ != held->id) {
                        self->editedId_ = held->id;
                        self->rebuildLater_.schedule();
                    }
                },
            .onDelete =
                [self, at, index] {
                    if (const auto c = at(self, index)) {
                        self->deleteCatalogue(*c);
                    }
                },
            .onRename =
                [self, at, index] {
                    if (const auto c = at(self, index)) {
                        self->renameCatalogue(*c);
                    }
                }});
        // Inserting at index keeps every catalogue before the add button and the stretch.
        stripRow_->insertWidget(static_cast<int>(index), button);
        button->show();
        buttons_.push_back(button);
    }
    for (std::size_t index = 0; index < catalogues.size(); ++index) {
        const CustomCategoryModel& c = catalogues[index];
        CustomCategoryButton* button = buttons_[index];
        button->setText(QString::fromStdString(c.name));
        // Only the button whose id equals editedId_ shows marks, and -1 matches none.
        button->setEditMode(c.id == editedId_);
        button->setObjectName(QStringLiteral("customCategory_%1").arg(c.id));
    }
    // The add button shows only while fewer than kMaxCatalogues catalogues exist.
    add_->setVisible(catalogues.size() < kMaxCatalogues);
    scroll_->horizontalScrollBar()->setValue(scrolled);
}

void CustomCategoriesPart::createCatalogue()
{
    QPointer<CustomCategoriesPart> self(this);
    // A heap-held QPointer lets the callback, written before the dialog exists, reach that dialog;
    // it is freed when the dialog is destroyed.
    auto* holder = new QPointer<QWidget>();
    auto* dialog = new CustomCategoryNameDialog([self, holder](const QString& name) {
        if (*holder) {
            // The dialog is closed before the write, so a refusal message does not appear under
            // it.
            AppNavigation::popRoute(*holder);
        }
        // The record goes in one write under the key after the highest stored one, with that
        // key as its id: a refused write stores nothing, as the cashier is told, and no
        // catalogue is ever stored under a key that is not its id.
        auto box = NuskBoxes::getCustomCategories();
        std::optional<CustomCategoryModel> added;
        const bool stored = storeOrTell(
            [&] {
                // The key is the highest integer key plus 1, or 0 in an empty box: keys 0 and 2
                // give 3. Keys that are not integers are ignored.
                std::int64_t key = 0;
                for (const store::Key& taken : box.keys()) {
                    if (taken.isInt()) {
                        key = std::max(key, taken.asInt() + 1);
                    }
                }
                const CustomCategoryModel made(key, name.toStdString(), {});
                box.put(store::Key(key), made);
                added = made;
            },
            texts::catalogueNotSaved, self);
        if (!stored) {
            return;
        }
        // A freshly stored catalogue is opened at once, but only if the part still exists.
        if (self && self->onChoose_) {
            const auto choose = self->onChoose_;
            choose(*added);
        }
    });
    *holder = dialog;
    connect(dialog, &QObject::destroyed, [holder] { delete holder; });
    (void)appShowDialog(dialog, this);
}

void CustomCategoriesPart::renameCatalogue(const CustomCategoryModel& category)
{
    auto* holder = new QPointer<QWidget>();
    QPointer<CustomCategoriesPart> self(this);
    auto* dialog = new CustomCategoryNameDialog(
        [self, holder, id = category.id](const QString& name) {
            if (*holder) {
                AppNavigation::popRoute(*holder);
            }
            if (name.trimmed().isEmpty()) {
                return; // blanks keep the old name
            }
            auto box = NuskBoxes::getCustomCategories();
            // The rename starts from the stored record, so products saved since the dialog opened
            // are kept; a record deleted meanwhile is left alone.
            if (const auto stored = box.get(store::Key(id))) {
                (void)storeOrTell(
                    [&] {
                        // The id is set to the key, so the record and its key agree after the
                        // write.
                        box.put(store::Key(id),
                            stored->copyWith({.id = id, .name = name.toStdString()}));
                    },
                    texts::catalogueNotSaved, self);
            }
        },
        QString::fromStdString(category.name));
    *holder = dialog;
    connect(dialog, &QObject::destroyed, [holder] { delete holder; });
    (void)appShowDialog(dialog, this);
}

void CustomCategoriesPart::deleteCatalogue(const CustomCategoryModel& category)
{
    QPointer<CustomCategoriesPart> self(this);
    auto* holder = new QPointer<QWidget>();
    auto* dialog = new ConfirmationDialog(
        {.onConfirm =
                [self, holder, id = category.id] {
                    if (*holder) {
                        AppNavigation::popRoute(*holder);
                    }
                    if (!storeOrTell(
                            [id] { NuskBoxes::getCustomCategories().deleteKey(store::Key(id)); },
                            texts::catalogueNotDeleted, self)) {
                        return;
                    }
                    // The part may have gone while the dialog was open, and the write stands
                    // anyway.
                    if (!self) {
                        return;
                    }
                    // Deleting ends edit mode, and the strip is rebuilt without the removed
                    // catalogue.
                    self->editedId_ = -1;
                    self->rebuildLater_.schedule();
                    // The grid must not stay on a catalogue that no longer exists.
                    const auto* shown = std::get_if<CustomCategoryModel>(&self->current_);
                    if (shown && shown->id == id && self->onAll_) {
                        const auto home = self->onAll_;
                        home();
                    }
                },
            .title = localized(texts::kDeleteQuestion),
            .confirmLabel = localized(texts::kDelete)});
    *holder = dialog;
    connect(dialog, &QObject::destroyed, [holder] { delete holder; });
    (void)appShowDialog(dialog, this);
}

} // namespace zorv

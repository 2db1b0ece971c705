#pragma once

#include "app/async/coalescer.h"
#include "features/custom_category/data/models/custom_category_model.h"
#include "features/sell/data/models/any_category_model.h"
#include "store/box/change_notifier.h"
#include "utils/time/clock_timer.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace zorv {

class AppAddNewButton;
class AppTap;

// One catalogue's button: a grey panel with the text on one line. In edit mode it rocks
// between −0.1 and +0.1 radians, 200 ms each way with each way eased, on the program clock,
// and shows a pencil (rename) at its top left and a bin (delete) at its top right.
class CustomCategoryButton : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void()> onTap;
        QString text = {};
        bool editMode = false;
        std::function<void()> onLongPress = {};
        std::function<void()> onDelete = {};
        std::function<void()> onRename = {};
    };

    explicit CustomCategoryButton(Params params, QWidget* parent = nullptr);
    ~CustomCategoryButton() override;

    const QString& text() const { return params_.text; }
    void setText(const QString& text);
    bool isEditMode() const { return params_.editMode; }
    // Shows or hides the marks and the rocking; the button itself stays.
    void setEditMode(bool on);
    AppTap* tap() const { return tap_; }
    AppTap* renameButton() const { return rename_; }
    AppTap* deleteButton() const { return delete_; }
    double angle() const { return angle_; }

    static constexpr double kRockAngle = 0.1;
    static constexpr std::chrono::milliseconds kRockWay {200};
    static constexpr std::chrono::milliseconds kRockFrame {16};
    // The angle of the rocking this long after it started.
    static double rockAngle(std::chrono::milliseconds sinceStart);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void _animate();
    void _stopAnimate();
    void placeMarks();

    Params params_;
    AppTap* tap_;
    AppTap* rename_ = nullptr;
    AppTap* delete_ = nullptr;
    ClockTimer rock_;
    std::chrono::milliseconds rockStart_ {0};
    double angle_ = 0;
};

// The strip of local catalogues on the sell screen: "Kataloglar" / "Каталоги" over "Barchasi" /
// "Все", then one button per catalogue of the box "local_categories" in key order, then, while
// fewer than four exist, "Yangi katalog" / "Новый каталог". Brought up to date once per turn of
// the event loop whenever the box changes, its buttons kept in their places.
class CustomCategoriesPart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxCatalogues = 4;

    CustomCategoriesPart(std::function<void()> onAll,
        std::function<void(const CustomCategoryModel&)> onChoose, QWidget* parent = nullptr);
    ~CustomCategoriesPart() override;

    // The sell screen's current category: deleting the catalogue shown sends the grid home.
    void setCurrentCategory(const AnyCategoryModel& category) { current_ = category; }

    CustomCategoryButton* allButton() const { return all_; }
    const std::vector<CustomCategoryButton*>& buttons() const { return buttons_; }
    // "Yangi katalog" while it is offered (fewer than four catalogues), else null.
    AppAddNewButton* addButton() const;
    std::int64_t editedId() const { return editedId_; }

    // The three actions of the strip, also reached through its buttons.
    void createCatalogue();
    void renameCatalogue(const CustomCategoryModel& category);
    void deleteCatalogue(const CustomCategoryModel& category);

private:
    void rebuild();

    std::function<void()> onAll_;
    std::function<void(const CustomCategoryModel&)> onChoose_;
    AnyCategoryModel current_ = CategoryModel::empty();
    std::optional<store::Subscription> watch_;
    CustomCategoryButton* all_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    QHBoxLayout* stripRow_ = nullptr;
    std::vector<CustomCategoryButton*> buttons_;
    AppAddNewButton* add_ = nullptr;
    std::int64_t editedId_ = -1;
    Coalescer rebuildLater_ {[this] { rebuild(); }};
    // What the buttons show, to rebuild only when that changes; the records behind them.
    bool built_ = false;
    std::vector<std::pair<std::int64_t, std::string>> shown_;
    std::int64_t shownEditedId_ = -1;
    std::vector<CustomCategoryModel> buttonCatalogues_;
};

} // namespace zorv

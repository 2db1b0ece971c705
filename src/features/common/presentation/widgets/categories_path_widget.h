#pragma once

#include "features/sell/data/models/any_category_model.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace zorv {

class AppTap;
class PlainTextLabel;

// The grid's breadcrumb, 40 high: a home mark with "Barchasi" / "Все", then "  »  " and the
// name of each entry of the path. Every entry but the last is tappable. The path is as wide as
// its place: names that do not fit are cut with "…", the longest first.
class CategoriesPathWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    CategoriesPathWidget(std::function<void()> onHome,
        std::function<void(const AnyCategoryModel&)> onItem, QWidget* parent = nullptr);

    void setPath(const std::vector<AnyCategoryModel>& path);
    AppTap* homeButton() const { return home_; }
    // The tap areas of the path's entries, in order.
    const std::vector<AppTap*>& items() const { return items_; }
    QStringList itemTexts() const;
    // The entries' labels, in order: their texts whole, as painted cut (shownText).
    const std::vector<PlainTextLabel*>& labels() const { return labels_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();

    std::function<void()> onHome_;
    std::function<void(const AnyCategoryModel&)> onItem_;
    std::vector<AnyCategoryModel> path_;
    AppTap* home_;
    std::vector<AppTap*> items_;
    std::vector<PlainTextLabel*> labels_;
};

} // namespace zorv

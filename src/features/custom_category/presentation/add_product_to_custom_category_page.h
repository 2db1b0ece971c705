#pragma once

#include "features/custom_category/presentation/bloc/custom_category_bloc.h"

#include <QWidget>

#include <memory>

namespace zorv {

class AppButton;
class CategoriesPathWidget;
class GridViewWidget;

// The product picker of one local catalogue: its products on the left (a tap takes one out),
// the shop's catalogue on the right (a tap puts a product in or takes it out), three search
// buttons on top and "Submit" below. Closes with the catalogue as stored on Submit or Enter,
// without a result on Escape; every toggle is stored at once either way.
class AddProductToCustomCategoryPage : public QWidget {
    Q_OBJECT
public:
    explicit AddProductToCustomCategoryPage(
        const CustomCategoryModel& category, QWidget* parent = nullptr);
    ~AddProductToCustomCategoryPage() override;

    CustomCategoryBloc& bloc() const { return *bloc_; }
    GridViewWidget* selectedGrid() const { return selected_; }
    GridViewWidget* catalogueGrid() const { return catalogue_; }
    CategoriesPathWidget* path() const { return path_; }
    AppButton* submitButton() const { return submit_; }
    QWidget* searchButton(SearchTypeEnum type) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const CustomCategoryState& s);

    std::shared_ptr<CustomCategoryBloc> bloc_;
    GridViewWidget* selected_ = nullptr;
    GridViewWidget* catalogue_ = nullptr;
    CategoriesPathWidget* path_ = nullptr;
    AppButton* submit_ = nullptr;
    QWidget* searchButtons_[3] = {};
    bool answered_ = false;
};

} // namespace zorv

#pragma once

#include <QListView>

namespace zorv {

// The rows of the search, with 40 of free space after the last one inside the scrolled list.
class SearchedProductsView : public QListView {
    Q_OBJECT
public:
    static constexpr int kEndSpace = 40;
    using QListView::QListView;

protected:
    void updateGeometries() override;
};

} // namespace zorv

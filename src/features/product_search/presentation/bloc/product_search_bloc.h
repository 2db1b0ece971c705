#pragma once

#include "app/bloc/bloc.h"
#include "features/common/presentation/widgets/virtual_keyboard/keyboard_edit.h"
#include "features/product_search/data/models/search_type_enum.h"
#include "features/sell/data/models/product_model.h"
#include "utils/format/shared_enums.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorv {

// The products a search runs over, read once when the dialog opens, in the box's order. The
// lower-cased names are made once here (Cyrillic included), so a typed character only
// compares.
class SearchCatalogue {
public:
    SearchCatalogue(std::vector<std::shared_ptr<const ProductModel>> products, SearchTypeEnum type);
    // Every product of the box "products".
    static std::shared_ptr<const SearchCatalogue> fromBox(SearchTypeEnum type);

    std::size_t size() const { return products_.size(); }
    const ProductModel& at(std::size_t i) const { return *products_[i]; }
    const std::shared_ptr<const ProductModel>& shared(std::size_t i) const { return products_[i]; }
    // Whether product i matches the (non-empty) text.
    bool matches(std::size_t i, const QString& text, const std::string& utf8) const;

private:
    std::vector<std::shared_ptr<const ProductModel>> products_;
    std::vector<QString> lowerNames_; // only for a name search
    SearchTypeEnum type_;
};

enum class SDStatus { pure };

// Rows are positions in the catalogue.
struct ProductSearchState {
    QString text = {}; // the search field's text
    SDStatus status = SDStatus::pure;
    std::shared_ptr<const std::vector<std::uint32_t>> products;
    int selectedIndex = -1;

    // The fields a copy replaces; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> text = std::nullopt;
        std::optional<SDStatus> status = std::nullopt;
        std::optional<std::shared_ptr<const std::vector<std::uint32_t>>> products = std::nullopt;
        std::optional<int> selectedIndex = std::nullopt;
    };
    ProductSearchState copyWith(Changes changes) const
    {
        return {std::move(changes.text).value_or(text), changes.status.value_or(status),
            std::move(changes.products).value_or(products),
            changes.selectedIndex.value_or(selectedIndex)};
    }

    std::size_t count() const { return products ? products->size() : 0; }
    bool operator==(const ProductSearchState& o) const
    {
        return text == o.text && status == o.status && selectedIndex == o.selectedIndex
            && (products == o.products || (products && o.products && *products == *o.products));
    }
};

struct ProductsSearchTypeEvent {
    QString text; // the field's text after the cashier's edit
};
// A key of the on-screen keyboard acts where the field's caret or selection is (spot); without
// a spot, at the controller's own insert position (cursorFromEnd).
struct ProductSearchTypeFromVirtualKeyboardEvent {
    QString character;
    std::optional<FieldSpot> spot = std::nullopt;
};
struct PSBackSpacePressedEvent {
    std::optional<FieldSpot> spot = std::nullopt;
};
struct SDarrowEvent {
    ArrowTo arrowTo = ArrowTo::down;
};
struct SDreturnEvent { };

// The product search's controller:
//   ProductsSearchTypeEvent   _type: rows for the text; the first row lights when none was lit
//   ProductSearchTypeFromVirtualKeyboardEvent _typeVirtual: types at the caret or over the
//                             selection
//   PSBackSpacePressedEvent   _backSpace: removes the selection or the character before the
//                             caret
//   SDarrowEvent              _arrow: Up/Down move the highlight (wrapping), Left/Right the caret
//   SDreturnEvent             _return: answers the only row, or the highlighted one, or nothing
class ProductSearchBloc : public Bloc<ProductSearchState, ProductsSearchTypeEvent,
                              ProductSearchTypeFromVirtualKeyboardEvent, PSBackSpacePressedEvent,
                              SDarrowEvent, SDreturnEvent> {
public:
    using Answer = std::function<void(std::optional<ProductModel>)>;

    // The longest search text, in UTF-16 units: far beyond any name, barcode or SKU, and short
    // enough that every key is answered at once. The field takes no more, nor does the
    // on-screen keyboard; a longer text handed in is cut to it.
    static constexpr int kMaxTextLength = 128;

    ProductSearchBloc(std::shared_ptr<const SearchCatalogue> catalogue, SearchTypeEnum searchType,
        Answer onAnswer);

    const SearchCatalogue& catalogue() const { return *catalogue_; }
    SearchTypeEnum searchType() const { return searchType_; }
    int cursorFromEnd() const { return cursorFromEnd_; }
    const ProductModel& productAt(int row) const;

private:
    QCoro::Task<> _type(const ProductsSearchTypeEvent& e);
    QCoro::Task<> _typeVirtual(const ProductSearchTypeFromVirtualKeyboardEvent& e);
    QCoro::Task<> _backSpace(const PSBackSpacePressedEvent& e);
    QCoro::Task<> _arrow(const SDarrowEvent& e);
    QCoro::Task<> _return(const SDreturnEvent& e);

    // The rows for a text; narrows the last result when the text only grew.
    std::shared_ptr<const std::vector<std::uint32_t>> _search(const QString& text);
    void clampCursor();
    // The event's spot, or the controller's own insert position.
    FieldSpot spotOf(const std::optional<FieldSpot>& given);
    // The text an on-screen key made, with the insert position where its caret stands.
    void typedVirtually(FieldEdit edit);

    std::shared_ptr<const SearchCatalogue> catalogue_;
    SearchTypeEnum searchType_;
    Answer onAnswer_;
    int cursorFromEnd_ = 0;
    QString lastText_;
    std::shared_ptr<const std::vector<std::uint32_t>> lastRows_;
};

} // namespace zorv

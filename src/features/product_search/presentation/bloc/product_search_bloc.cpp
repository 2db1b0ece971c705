/*
 * Runs the product search dialog's controller over a catalogue read once from the box "products".
 * Each text change goes through _search, which turns the text into catalogue positions, and then
 * into a new state whose products vector the view reads by row. Typing in the field goes through
 * _type. Typing on the on-screen keyboard goes through _typeVirtual and _backSpace, which edit the
 * text at a FieldSpot and keep their own insert position as cursorFromEnd_, a distance from the
 * text's end. Arrows move the highlight or that position, and _return hands the chosen product to
 * the answer callback.
 */
#include "features/product_search/presentation/bloc/product_search_bloc.h"

#include "storage/nusk/nusk_boxes.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace zorv {

SearchCatalogue::SearchCatalogue(
    std::vector<std::shared_ptr<const ProductModel>> products, SearchTypeEnum type)
    : products_(std::move(products))
    , type_(type)
{
    // Names are lower-cased once here; matches() compares a name search against lowerNames_ by
    // position, so this vector must run parallel to products_.
    if (type_ == SearchTypeEnum::byProductName) {
        lowerNames_.reserve(products_.size());
        for (const auto& p : products_) {
            lowerNames_.push_back(QString::fromStdString(p->name).toLower());
        }
    }
}

std::shared_ptr<const SearchCatalogue> SearchCatalogue::fromBox(SearchTypeEnum type)
{
    const auto box = NuskBoxes::getProducts();
    std::vector<std::shared_ptr<const ProductModel>> products;
    products.reserve(box.length());
    const auto values = box.values();
    // The loop goes by key so each product is taken as the box's shared object; a key with no
    // shared value is left out, so positions follow only the products kept.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (auto shared = box.getShared(it.key())) {
            products.push_back(std::move(shared));
        }
    }
    return std::make_shared<SearchCatalogue>(std::move(products), type);
}

bool SearchCatalogue::matches(std::size_t i, const QString& text, const std::string& utf8) const
{
    // Barcode and SKU are byte substring searches of the UTF-8 text, case kept; a name search
    // compares the lowered QString. For example, a name search for "MIL" is lowered to "mil" and
    // finds "Milk".
    switch (type_) {
    case SearchTypeEnum::byBarcode:
        return products_[i]->barcode.find(utf8) != std::string::npos;
    case SearchTypeEnum::bySKU:
        return products_[i]->sku.find(utf8) != std::string::npos;
    case SearchTypeEnum::byProductName:
        break;
    }
    return lowerNames_[i].contains(text);
}

ProductSearchBloc::ProductSearchBloc(
    std::shared_ptr<const SearchCatalogue> catalogue, SearchTypeEnum searchType, Answer onAnswer)
    : Bloc([&] {
        // Before anything is typed every product is listed.
        auto all = std::make_shared<std::vector<std::uint32_t>>(catalogue->size());
        // For a catalogue of 3 products the first rows are 0, 1, 2.
        std::iota(all->begin(), all->end(), 0u);
        return ProductSearchState {.products = std::move(all)};
    }())
    , catalogue_(std::move(catalogue))
    , searchType_(searchType)
    , onAnswer_(std::move(onAnswer))
{
    on<ProductsSearchTypeEvent>(&ProductSearchBloc::_type);
    on<ProductSearchTypeFromVirtualKeyboardEvent>(&ProductSearchBloc::_typeVirtual);
    on<PSBackSpacePressedEvent>(&ProductSearchBloc::_backSpace);
    on<SDarrowEvent>(&ProductSearchBloc::_arrow);
    on<SDreturnEvent>(&ProductSearchBloc::_return);
}

const ProductModel& ProductSearchBloc::productAt(int row) const
{
    // A row is a position in the current result, and the result holds the position in the
    // catalogue: with products {4, 9}, row 1 is catalogue item 9.
    return catalogue_->at((*state().products)[static_cast<std::size_t>(row)]);
}

std::shared_ptr<const std::vector<std::uint32_t>> ProductSearchBloc::_search(const QString& raw)
{
    // An empty text lists no rows, not every row, and drops the cached result so the next text is
    // searched in full.
    if (raw.isEmpty()) {
        lastText_.clear();
        lastRows_.reset();
        return std::make_shared<std::vector<std::uint32_t>>();
    }
    const QString text = searchType_ == SearchTypeEnum::byProductName ? raw.toLower() : raw;
    // The UTF-8 form is taken from the raw text, so barcode and SKU searches keep their case.
    const std::string utf8 = raw.toStdString();
    auto rows = std::make_shared<std::vector<std::uint32_t>>();
    // A longer text matches a subset of what its start matched.
    if (lastRows_ && !lastText_.isEmpty() && text.startsWith(lastText_)) {
        // For example, after "ab" matched rows {2, 7, 9}, typing "abc" tests only those three;
        // deleting a character, or any text that does not start with the last one, scans the whole
        // catalogue.
        for (std::uint32_t i : *lastRows_) {
            if (catalogue_->matches(i, text, utf8)) {
                rows->push_back(i);
            }
        }
    } else {
        for (std::size_t i = 0; i < catalogue_->size(); ++i) {
            if (catalogue_->matches(i, text, utf8)) {
                rows->push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    // lastText_ holds the lowered text for a name search, so the startsWith test above compares
    // like with like.
    lastText_ = text;
    lastRows_ = rows;
    return rows;
}

void ProductSearchBloc::clampCursor()
{
    // The insert position can never lie before the text's start or past its end: with text "abc"
    // it stays within 0 to 3.
    cursorFromEnd_ = std::clamp(cursorFromEnd_, 0, static_cast<int>(state().text.size()));
}

QCoro::Task<> ProductSearchBloc::_type(const ProductsSearchTypeEvent& e)
{
    // Text beyond kMaxTextLength is cut off before searching, so the state never holds a longer
    // text.
    const QString text = e.text.left(kMaxTextLength);
    auto products = _search(text);
    const int count = static_cast<int>(products ? products->size() : 0);
    int selected = state().selectedIndex;
    // With 4 rows and none lit, row 0 lights; with 2 rows and row 5 lit, row 1 lights; with no
    // rows, selected becomes -1.
    if (count > 0 && selected == -1) {
        selected = 0;
    } else if (selected >= count) {
        // The highlight always addresses a row that exists: it is cut back to the last one.
        selected = count - 1;
    }
    emitState(state().copyWith(
        {.text = text, .products = std::move(products), .selectedIndex = selected}));
    // The cursor is clamped after the new text is in the state, since a shorter text can leave
    // cursorFromEnd_ past its start.
    clampCursor();
    co_return;
}

FieldSpot ProductSearchBloc::spotOf(const std::optional<FieldSpot>& given)
{
    clampCursor();
    // Without a spot, the position is counted from the text's end: "hello" with cursorFromEnd_ 2
    // gives position 3, with an empty selection.
    return given.value_or(FieldSpot {static_cast<int>(state().text.size()) - cursorFromEnd_, 0});
}

void ProductSearchBloc::typedVirtually(FieldEdit edit)
{
    // A caret at 3 in "hello" stores 2, so later keys keep their place relative to the end.
    cursorFromEnd_ = static_cast<int>(edit.text.size()) - edit.caret;
    auto products = _search(edit.text);
    // An on-screen edit always clears the highlight, unlike _type, which lights the first row.
    emitState(state().copyWith(
        {.text = std::move(edit.text), .products = std::move(products), .selectedIndex = -1}));
}

QCoro::Task<> ProductSearchBloc::_typeVirtual(const ProductSearchTypeFromVirtualKeyboardEvent& e)
{
    const FieldSpot spot = spotOf(e.spot);
    FieldEdit edit = typedAt(state().text, spot, e.character);
    // A key that would make the text longer than the limit is dropped, leaving the state as it
    // was.
    if (edit.text.size() > kMaxTextLength) {
        co_return;
    }
    typedVirtually(std::move(edit));
    co_return;
}

QCoro::Task<> ProductSearchBloc::_backSpace(const PSBackSpacePressedEvent& e)
{
    if (state().text.isEmpty()) {
        co_return;
    }
    typedVirtually(deletedAt(state().text, spotOf(e.spot)));
    co_return;
}

QCoro::Task<> ProductSearchBloc::_arrow(const SDarrowEvent& e)
{
    const int count = static_cast<int>(state().count());
    if (count == 0) {
        co_return;
    }
    clampCursor();
    int selected = state().selectedIndex;
    switch (e.arrowTo) {
    case ArrowTo::up:
        // Up wraps from the first row to the last: with 5 rows, 0 gives (-1 % 5 + 5) % 5 = 4.
        selected = ((selected - 1) % count + count) % count;
        break;
    case ArrowTo::down:
        selected = (selected + 1) % count;
        break;
    case ArrowTo::right:
        // Left and Right move only the insert position, between 0 and the text's length, and clear
        // the highlight.
        if (cursorFromEnd_ > 0) {
            --cursorFromEnd_;
        }
        selected = -1;
        break;
    case ArrowTo::left:
        if (cursorFromEnd_ < static_cast<int>(state().text.size())) {
            ++cursorFromEnd_;
        }
        selected = -1;
        break;
    }
    emitState(state().copyWith({.selectedIndex = selected}));
    co_return;
}

QCoro::Task<> ProductSearchBloc::_return(const SDreturnEvent&)
{
    const ProductSearchState& s = state();
    std::optional<ProductModel> answer;
    // A single row is answered whether or not it is highlighted; with several rows, an
    // out-of-range or missing highlight answers nothing.
    if (s.count() == 1) {
        answer = productAt(0);
    } else if (s.count() > 1 && s.selectedIndex >= 0
        && s.selectedIndex < static_cast<int>(s.count())) {
        answer = productAt(s.selectedIndex);
    }
    // The callback is copied to a local first, so the std::function object being called outlives
    // the destruction of onAnswer_ during the call.
    const auto reply = onAnswer_; // it closes the dialog, and this controller with it
    if (reply) {
        reply(std::move(answer));
    }
    co_return;
}

} // namespace zorv

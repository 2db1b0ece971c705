#pragma once

#include "app/async/coalescer.h"
#include "store/box/change_notifier.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

// Lookup tables from a product's barcode and from its packing box's barcode to the first
// product that carries it, over the box "products", so a scanned code is found without walking
// every product. The first key holding a code is the first match in box order (product keys are
// integers, in ascending order).
//
// The tables are sorted arrays of code hashes, made from the box on first use and kept current
// from its change notices: a notice that leaves a product's codes as they were (a stock write)
// costs a binary search; one that adds, removes or recodes a product (a sync) marks the tables
// for making again in a later turn of the event loop, or at the next lookup, whichever comes
// first. A code found here is a candidate: the caller checks it against the stored product
// (two codes may share a hash).
class ProductBarcodeIndex : public QObject {
public:
    ProductBarcodeIndex() = default;

    // Makes the tables from the open box "products" and subscribes to its changes when they
    // are not current.
    void build();
    bool isCurrent() const { return current_; }

    // The key of the first product whose barcode hashes as the code; failing that, of the
    // first whose packing box's barcode does. None for the empty code.
    std::optional<std::int64_t> find(const std::string& code);

    std::size_t size() const { return byKey_.size(); }

private:
    struct Codes {
        std::int64_t key;
        std::uint64_t product; // 0: no code
        std::uint64_t box;
    };
    struct Link {
        std::uint64_t code;
        std::int64_t key;
        bool operator<(const Link& other) const
        {
            return code != other.code ? code < other.code : key < other.key;
        }
    };

    static std::uint64_t hashOf(const std::string& code);
    static std::optional<std::int64_t> first(const std::vector<Link>& table, std::uint64_t code);
    void changed(const store::BoxEvent& event);
    void markStale();

    bool current_ = false;
    Coalescer rebuildLater_ {[this] {
        try {
            build();
        } catch (...) {
            // The next lookup tries again.
        }
    }};
    std::vector<Codes> byKey_; // ascending key
    std::vector<Link> byProduct_; // ascending (code, key)
    std::vector<Link> byBox_;
    store::Subscription subscription_;
};

} // namespace zorv

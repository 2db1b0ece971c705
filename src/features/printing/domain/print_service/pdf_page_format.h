#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace zorv {

// A page format in points (1/72 inch). A receipt roll has no fixed length: its height is
// unbounded and the document is as long as its content.
struct PdfPageFormat {
    static constexpr double point = 1.0;
    static constexpr double mm = 72.0 / 25.4;
    static constexpr double unbounded = std::numeric_limits<double>::infinity();

    double width = 0;
    double height = unbounded;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;

    bool operator==(const PdfPageFormat&) const = default;

    bool hasUnboundedHeight() const { return height == unbounded; }

    // 80 mm wide for the 80 mm roll; every other paper size (58 included, or none saved)
    // prints on a 57 mm page. The printer is told of 5 mm margins on each side.
    static PdfPageFormat forPaperSize(std::optional<std::int64_t> paperSize);
};

} // namespace zorv

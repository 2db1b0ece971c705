#pragma once

#include "store/object/nusk_object.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

// A receipt printer saved by the settings; the record of the box "printers".
// It is bound to its box entry (it learns its box and key when stored), and
// it has no value equality: a printer equals only itself.
struct PrinterModel : store::NuskObject {
    std::optional<std::string> name;
    // The printer's address as the operating system reports it; identifies it.
    std::optional<std::string> url;
    std::optional<std::string> model;
    std::optional<std::string> location;
    std::optional<std::string> comment;
    // Paper width in millimetres.
    std::optional<std::int64_t> paperSize;

    PrinterModel() = default;
    PrinterModel(std::optional<std::string> name, std::optional<std::string> url,
        std::optional<std::string> model, std::optional<std::string> location,
        std::optional<std::string> comment, std::optional<std::int64_t> paperSize)
        : name(std::move(name))
        , url(std::move(url))
        , model(std::move(model))
        , location(std::move(location))
        , comment(std::move(comment))
        , paperSize(paperSize)
    { }

    bool operator==(const PrinterModel& other) const { return this == &other; }
};

} // namespace zorv

#pragma once

#include <stdexcept>
#include <string>

namespace zorv::store {

// The engine's own refusals. what() is "NuskError: " + message.
class NuskError : public std::runtime_error {
public:
    explicit NuskError(const std::string& message)
        : std::runtime_error("NuskError: " + message)
        , message_(message)
    { }

    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A value of another kind than the one asked for: a record field of the wrong
// kind, a typed box meeting a value of another record type.
class NuskTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by every read that needs more bytes than remain before the limit.
inline constexpr const char* kNotEnoughBytes = "Not enough bytes available.";

} // namespace zorv::store

/*
 * Fills a Text in one of its three forms and frees shared blocks: null for empty, the pointer's
 * own bytes for short texts, or a counted heap block with a trailing zero byte for longer ones.
 */
#include "features/common/data/models/text.h"

#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>

namespace zorv {

void Text::assign(std::string_view text)
{
    bits_ = 0;
    if (text.empty()) {
        return;
    }
    if (text.size() <= kInlineBytes) {
        // Length shifted past tag bit 1: a 5-byte text gives low byte 0x0B, its bytes from byte 1
        // on.
        std::uintptr_t bits = (static_cast<std::uintptr_t>(text.size()) << 1) | 1U;
        std::memcpy(reinterpret_cast<char*>(&bits) + 1, text.data(), text.size());
        bits_ = bits;
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("a record's text is longer than 4 GiB");
    }
    // The bytes end in a zero byte, as a C string does.
    void* memory = ::operator new(sizeof(Block) + text.size() + 1);
    // Starts with one reference, the one this Text holds.
    auto* block = new (memory) Block {{1}, static_cast<std::uint32_t>(text.size())};
    std::memcpy(block->chars(), text.data(), text.size());
    block->chars()[text.size()] = '\0';
    bits_ = reinterpret_cast<std::uintptr_t>(block);
}

void Text::freeBlock(Block* block) noexcept
{
    block->~Block();
    ::operator delete(block);
}

std::ostream& operator<<(std::ostream& out, const Text& text)
{
    return out << text.view();
}

} // namespace zorv

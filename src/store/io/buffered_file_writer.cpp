/*
 * Appends bytes to an in-memory builder and writes it at the running position once it reaches
 * kFlushLimit, or on flush().
 */
#include "store/io/buffered_file_writer.h"

namespace zorv::store {

void BufferedFileWriter::add(std::span<const std::uint8_t> bytes)
{
    builder_.insert(builder_.end(), bytes.begin(), bytes.end());
    if (builder_.size() >= kFlushLimit) {
        flush();
    }
}

void BufferedFileWriter::flush()
{
    if (builder_.empty()) {
        return;
    }
    file_.writeAt(position_, builder_);
    position_ += builder_.size();
    builder_.clear();
}

} // namespace zorv::store

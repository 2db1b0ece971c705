/*
 * Reads a file in sequence through one growable buffer: loadBytes() refills it from the file,
 * viewBytes() and skipBytes() consume held bytes, and offset() gives the file position of the next
 * unconsumed byte.
 */
#include "store/io/buffered_file_reader.h"

#include <cstring>
#include <stdexcept>

namespace zorv::store {

BufferedFileReader::BufferedFileReader(File& file, std::uint64_t start, std::size_t bufferSize)
    : file_(file)
    , buffer_(bufferSize)
    , fileOffset_(start)
{ }

// Unconsumed bytes move to the buffer front before the rest is filled; e.g. with 64000 bytes, 10
// left and a request of 100000, the 10 go into a new 100000-byte buffer, followed by up to 99990
// read bytes.
std::size_t BufferedFileReader::loadBytes(std::size_t count)
{
    const std::size_t unconsumed = held_ - position_;
    if (unconsumed >= count) {
        return unconsumed;
    }
    if (buffer_.size() < count) {
        std::vector<std::uint8_t> bigger(count);
        std::memcpy(bigger.data(), buffer_.data() + position_, unconsumed);
        buffer_ = std::move(bigger);
    } else if (unconsumed > 0 && position_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + position_, unconsumed);
    }
    // A short read at end of file can leave held_ below count.
    const std::size_t read = file_.readAt(fileOffset_, std::span(buffer_).subspan(unconsumed));
    held_ = unconsumed + read;
    position_ = 0;
    fileOffset_ += read;
    return held_;
}

std::span<const std::uint8_t> BufferedFileReader::viewBytes(std::size_t count)
{
    if (count > remainingInBuffer()) {
        throw std::out_of_range("Not enough bytes available.");
    }
    auto view = std::span<const std::uint8_t>(buffer_).subspan(position_, count);
    position_ += count;
    return view;
}

void BufferedFileReader::skipBytes(std::size_t count)
{
    (void)viewBytes(count);
}

} // namespace zorv::store

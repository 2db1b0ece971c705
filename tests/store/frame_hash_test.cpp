// Frames and values hash the way they compare, so they can key hash tables.
#include "store/binary/frame.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace zorv::store {
namespace {

// A one-field record type, so record values can be built and compared through its defaulted ==.
struct Point {
    int x = 0;
    bool operator==(const Point&) const = default;
};

TEST(FrameHash, EqualFramesHashAlikeWhateverTheirOffset)
{
    const List nested {Value(1), Value("a"), Value(IntList {1, 2}), Value(BoolList {true, false})};
    const std::vector<std::pair<Frame, Frame>> equal = {
        {Frame::valueFrame(Key(3), Value(nested)), Frame::valueFrame(Key(3), Value(nested))},
        {Frame::deletion(Key("k")), Frame::deletion(Key("k"))},
        {Frame::valueFrame(Key(1), Value::record(Point {4})),
            Frame::valueFrame(Key(1), Value::record(Point {4}))},
        {Frame::valueFrame(Key(1), Value(0.0)), Frame::valueFrame(Key(1), Value(-0.0))},
    };
    // The pairs are copied, so the differing offsets and shared length leave the vector alone.
    // Equality and the hash must both ignore offset, and 0.0 and -0.0 must compare and hash alike.
    for (auto [a, b] : equal) {
        a.offset = 10;
        b.offset = 99;
        a.length = b.length = 12;
        ASSERT_EQ(a, b) << a.toString();
        EXPECT_EQ(std::hash<Frame> {}(a), std::hash<Frame> {}(b)) << a.toString();
    }
}

TEST(FrameHash, DeletionAndValueKindsSetFramesApart)
{
    std::unordered_set<Frame> frames;
    frames.insert(Frame::valueFrame(Key(1), Value(1)));
    frames.insert(Frame::valueFrame(Key(1), Value(1.0)));
    frames.insert(Frame::valueFrame(Key(1), Value(true)));
    frames.insert(Frame::valueFrame(Key(1), Value("1")));
    frames.insert(Frame::deletion(Key(1)));
    // The integer, double, bool, string and deletion frames for key 1 all stay apart, and this
    // repeat of the first is dropped, leaving 5.
    frames.insert(Frame::valueFrame(Key(1), Value(1))); // already there
    EXPECT_EQ(frames.size(), 5u);
    // A deletion must not hash like a value frame holding an empty Value.
    EXPECT_NE(std::hash<Frame> {}(Frame::deletion(Key(1))),
        std::hash<Frame> {}(Frame::valueFrame(Key(1), Value())));
}

} // namespace
} // namespace zorv::store

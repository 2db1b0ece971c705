// The memory of a box's nodes, frames and records: pieces are reused, and
// records outlive the box that read them.
#include "store_fixture.h"

#include "store/util/block_arena.h"

#include <gtest/gtest.h>

#include <thread>

namespace zorv::store::test {
namespace {

// Pieces up to kMaxPiece are reused by size class: a freed 40-byte piece serves a later 33-byte
// request. Anything above kMaxPiece is left out of piecesInUse.
TEST(BlockArena, FreedPieceIsReusedByTheNextOfItsSizeAndLargePiecesUseTheHeap)
{
    BlockArenaHandle arena(BlockArena::create());
    void* a = arena->allocate(40);
    void* b = arena->allocate(48);
    EXPECT_NE(a, b);
    arena->deallocate(a, 40);
    EXPECT_EQ(arena->allocate(33), a) << "33 and 40 bytes are both pieces of 48";
    void* large = arena->allocate(BlockArena::kMaxPiece + 1);
    // The count is two, the reused a and b; the piece one byte over kMaxPiece is not counted.
    EXPECT_EQ(arena->piecesInUse(), 2U);
    arena->deallocate(large, BlockArena::kMaxPiece + 1);
    // a is freed with the size of its first use, 40, though it was handed out again for 33.
    arena->deallocate(a, 40);
    arena->deallocate(b, 48);
    EXPECT_EQ(arena->piecesInUse(), 0U);
}

// The creator's own hold is dropped with release() while a shared string made in the arena is
// still alive. That string is then read on this thread and destroyed on another.
TEST(BlockArena, PiecesStayValidAfterTheOwnerLetsGoAndMayBeFreedOnAnotherThread)
{
    BlockArena* arena = BlockArena::create();
    // At 300 characters the text is too long to be held inside the string object itself.
    auto text = makeSharedIn<std::string>(arena, 300, 'x');
    arena->release();
    EXPECT_EQ(*text, std::string(300, 'x'));
    // Moving the only shared_ptr into the thread makes that thread the one that frees the piece.
    std::thread([t = std::move(text)]() mutable { t.reset(); }).join();
}

// A record read in place, so that records read at open live among the box's
// own pieces.
struct Note {
    std::int64_t id = 0;
    std::string text;
    bool operator==(const Note&) const = default;
};

// readInto first reads a field count, then byte and value pairs. Field 0 goes to id and any other
// field number to text, so the two pairs that writeValue emits read back into an equal Note.
class NoteAdapter final : public InPlaceTypeAdapterOf<Note> {
public:
    int typeId() const override { return 60; }
    void readInto(BinaryReader& r, Note& out) const override
    {
        // n is the count that writeValue writes first, which is 2 for every Note.
        const int n = r.readByte();
        for (int i = 0; i < n; ++i) {
            const int field = r.readByte();
            const Value value = r.read();
            if (field == 0) {
                out.id = value.asInt();
            } else {
                out.text = value.asString();
            }
        }
    }
    void writeValue(BinaryWriter& w, const Note& v) const override
    {
        w.writeByte(2);
        w.writeByte(0);
        w.write(v.id);
        w.writeByte(1);
        w.write(v.text);
    }
};

// The padding makes each text longer than a short string, so the nodes of every round hold texts
// of similar size.
Note note(std::int64_t id, int round)
{
    return {id,
        "note " + std::to_string(id) + " of round " + std::to_string(round)
            + " with a text longer than a short string"};
}

class BoxArenaTest : public StoreFixture {
protected:
    Box<Note> openNotes()
    {
        root->registerAdapter<Note>(std::make_shared<NoteAdapter>());
        return root->openBox<Note>("notes", folder("notes"));
    }
    // Writes notes for int keys 0 to 999 in one putAll, then waits for any compaction it started,
    // so arena counts are read only after obsolete frames are gone.
    static void putRound(Box<Note>& box, int round)
    {
        std::vector<std::pair<Key, Note>> entries;
        for (int i = 0; i < 1000; ++i) {
            entries.emplace_back(i, note(i, round));
        }
        box.putAll(std::move(entries));
        box.awaitCompaction();
    }
};

// The notes are read while the reopened box replays its file. After the root is closed and reset,
// the three shared_ptrs must still read back the round-0 values.
TEST_F(BoxArenaTest, RecordsReadAtOpenOutliveTheirBoxAndTheRoot)
{
    {
        auto box = openNotes();
        putRound(box, 0);
    }
    reopenRoot();
    auto box = openNotes();
    std::vector<std::shared_ptr<Note>> kept;
    for (int key : {0, 499, 999}) {
        kept.push_back(box.getShared(key));
    }
    root->close();
    root.reset();
    EXPECT_EQ(*kept[0], note(0, 0));
    EXPECT_EQ(*kept[1], note(499, 0));
    EXPECT_EQ(*kept[2], note(999, 0));
}

// Rounds 1 and 2 warm up. Their piece count is the baseline that each further full overwrite must
// return to, without reserving more bytes.
TEST_F(BoxArenaTest, OverwritingEveryRecordAgainAndAgainReusesTheBoxesMemory)
{
    auto box = openNotes();
    putRound(box, 0);
    // The pointer is read once and used after later rounds, so the test relies on the keystore
    // keeping the same arena.
    BlockArena* arena = box.impl().keystore().arena();
    putRound(box, 1);
    putRound(box, 2);
    const std::size_t pieces = arena->piecesInUse();
    const std::size_t reserved = arena->reservedBytes();
    for (int round = 3; round < 12; ++round) {
        putRound(box, round);
        EXPECT_EQ(arena->piecesInUse(), pieces) << round;
    }
    EXPECT_LE(arena->reservedBytes(), reserved);
    // Round 11 is the last one in the loop, so key 7 holds note(7, 11).
    EXPECT_EQ(*box.get(7), note(7, 11));
}

} // namespace
} // namespace zorv::store::test

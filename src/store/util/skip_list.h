#pragma once

#include "store/util/block_arena.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <random>
#include <utility>

namespace zorv::store {

// An ordered map on a skip list of at most 12 levels, each further level
// taken with probability one half. Cmp(a, b) returns negative, zero or
// positive; lookups may ask with another type Q than K where Cmp also
// compares (Q, K) and (K, Q). Not copyable; nodes are owned by the list.
template <class K, class V, class Cmp> class IndexableSkipList {
    static constexpr int kMaxLevels = 12;

    struct Node {
        K key;
        V value;
        int levels;

        // The `levels` links live right behind the node, in the same block.
        Node** next() noexcept
        {
            return reinterpret_cast<Node**>(reinterpret_cast<char*>(this) + linksOffset());
        }

        static constexpr std::size_t linksOffset() noexcept
        {
            return (sizeof(Node) + alignof(Node*) - 1) / alignof(Node*) * alignof(Node*);
        }

        static std::size_t bytes(int levels) noexcept
        {
            return linksOffset() + sizeof(Node*) * static_cast<std::size_t>(levels);
        }
        static Node* make(BlockArena* arena, K key, V value, int levels)
        {
            const std::size_t size = bytes(levels);
            void* mem = arena != nullptr ? arena->allocate(size) : ::operator new(size);
            Node* n = nullptr;
            try {
                n = new (mem) Node {std::move(key), std::move(value), levels};
            } catch (...) {
                release(arena, mem, size);
                throw;
            }
            for (int i = 0; i < levels; ++i) {
                new (&n->next()[i]) Node*(nullptr);
            }
            return n;
        }
        static void destroy(BlockArena* arena, Node* n)
        {
            const std::size_t size = bytes(n->levels);
            n->~Node();
            release(arena, n, size);
        }
        static void release(BlockArena* arena, void* mem, std::size_t size) noexcept
        {
            if (arena != nullptr) {
                arena->deallocate(mem, size);
            } else {
                ::operator delete(mem);
            }
        }
    };

public:
    class Iterator {
    public:
        explicit Iterator(Node* n = nullptr)
            : node_(n)
        { }
        const K& key() const { return node_->key; }
        V& value() const { return node_->value; }
        Iterator& operator++()
        {
            node_ = node_->next()[0];
            return *this;
        }
        bool operator==(const Iterator& o) const { return node_ == o.node_; }
        explicit operator bool() const { return node_ != nullptr; }

    private:
        Node* node_;
    };

    explicit IndexableSkipList(Cmp cmp = Cmp())
        : cmp_(std::move(cmp))
        , random_(std::random_device {}())
    {
        for (auto& h : head_) {
            h = nullptr;
        }
        for (auto& t : tails_) {
            t = nullptr;
        }
    }
    ~IndexableSkipList() { clear(); }
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    // Nodes from now on come from `arena` (which must outlive the list), or
    // from the general heap when it is nullptr. Only for an empty list.
    void useArena(BlockArena* arena) noexcept { arena_ = arena; }

    std::size_t length() const noexcept { return length_; }
    int levelsInUse() const noexcept { return levels_; }

    // Inserts or replaces; returns the value held before, if any. `stored`,
    // when given, receives where the value now lives.
    std::optional<V> insert(K key, V value, V** stored = nullptr)
    {
        // Keys often arrive in ascending order (replay of a file written in
        // key order, automatic keys): a key beyond the last one is linked
        // behind the last node of each level without a search, so such an
        // index is built in one pass.
        if (last_ == nullptr || cmp_(last_->key, key) < 0) {
            const int top = drawTopLevel();
            Node* node = Node::make(arena_, std::move(key), std::move(value), top + 1);
            for (int level = 0; level <= top; ++level) {
                Node** links = tails_[level] == nullptr ? head_ : tails_[level]->next();
                links[level] = node;
                tails_[level] = node;
            }
            last_ = node;
            ++length_;
            if (stored != nullptr) {
                *stored = &node->value;
            }
            return std::nullopt;
        }
        if (Node* found = getNode(key)) {
            std::optional<V> old(std::move(found->value));
            found->value = std::move(value);
            if (stored != nullptr) {
                *stored = &found->value;
            }
            return old;
        }
        const int top = drawTopLevel();
        Node* node = Node::make(arena_, std::move(key), std::move(value), top + 1);
        Node** links = head_;
        for (int level = levels_ - 1; level >= 0; --level) {
            while (links[level] != nullptr && cmp_(links[level]->key, node->key) < 0) {
                links = links[level]->next();
            }
            if (level <= top) {
                node->next()[level] = links[level];
                links[level] = node;
                if (node->next()[level] == nullptr) {
                    tails_[level] = node;
                }
            }
        }
        if (node->next()[0] == nullptr) {
            last_ = node;
        }
        ++length_;
        if (stored != nullptr) {
            *stored = &node->value;
        }
        return std::nullopt;
    }

    // Removes the key; returns its value, or none when absent.
    template <class Q> std::optional<V> remove(const Q& key)
    {
        Node* node = getNode(key);
        if (node == nullptr) {
            return std::nullopt;
        }
        Node** links = head_;
        Node* pred = nullptr;
        for (int level = levels_ - 1; level >= 0; --level) {
            while (links[level] != nullptr && links[level] != node
                && cmp_(links[level]->key, key) < 0) {
                pred = links[level];
                links = links[level]->next();
            }
            if (links[level] == node) {
                links[level] = node->next()[level];
                if (tails_[level] == node) {
                    tails_[level] = pred;
                }
            }
        }
        if (last_ == node) {
            last_ = pred;
        }
        if (node->levels == levels_ && levels_ > 1 && head_[levels_ - 1] == nullptr) {
            --levels_;
        }
        std::optional<V> old(std::move(node->value));
        Node::destroy(arena_, node);
        --length_;
        return old;
    }

    template <class Q> V* get(const Q& key) const
    {
        Node* n = getNode(key);
        return n == nullptr ? nullptr : &n->value;
    }

    Iterator begin() const { return Iterator(head_[0]); }
    Iterator end() const { return Iterator(nullptr); }

    void clear()
    {
        Node* n = head_[0];
        while (n != nullptr) {
            Node* next = n->next()[0];
            Node::destroy(arena_, n);
            n = next;
        }
        for (auto& h : head_) {
            h = nullptr;
        }
        for (auto& t : tails_) {
            t = nullptr;
        }
        last_ = nullptr;
        levels_ = 1;
        length_ = 0;
    }

private:
    template <class Q> Node* getNode(const Q& key) const
    {
        Node* const* links = head_;
        for (int level = levels_ - 1; level >= 0; --level) {
            while (links[level] != nullptr && cmp_(key, links[level]->key) > 0) {
                links = links[level]->next();
            }
        }
        Node* candidate = links[0];
        return candidate != nullptr && cmp_(candidate->key, key) == 0 ? candidate : nullptr;
    }

    // The new node's top level index; the list grows by one level at most.
    int drawTopLevel()
    {
        int top = randomLevel();
        if (top >= levels_) {
            top = levels_;
            ++levels_;
        }
        return top;
    }

    int randomLevel()
    {
        // Each zero draw adds a level: the number of trailing zero bits of a
        // uniform word, capped at 11.
        std::uint64_t bits = random_();
        int level = 0;
        while (level < kMaxLevels - 1 && (bits & 1U) == 0) {
            ++level;
            bits >>= 1;
        }
        return level;
    }

    Cmp cmp_;
    BlockArena* arena_ = nullptr;
    std::mt19937_64 random_;
    Node* head_[kMaxLevels];
    Node* tails_[kMaxLevels]; // last node of each level, nullptr when the level is empty
    Node* last_ = nullptr;
    int levels_ = 1;
    std::size_t length_ = 0;
};

} // namespace zorv::store

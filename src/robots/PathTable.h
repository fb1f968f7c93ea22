#pragma once
// Paths found by their bytes, quick for a hundred thousand of them: one array
// of slots probed in turn (open addressing, at most half full, doubled when
// it would be more), so that adding a path allocates nothing of its own, as
// QHash's nodes do. The hash is Qt's with the process's random seed, so that
// no file can be written to make its paths collide. The table keeps views:
// the bytes they point to must outlive it.

#include <QByteArrayView>
#include <QHashFunctions>
#include <vector>

template <typename Value>
class PathTable {
public:
    void Reserve(qsizetype count)
    {
        size_t wanted = 16;
        while (wanted < size_t(count) * 2)
            wanted *= 2;
        if (wanted > slots_.size())
            Rehash(wanted);
    }
    qsizetype Size() const { return size_; }

    const Value *Find(QByteArrayView path) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot &slot = slots_[SlotOf(path, Hash(path))];
        return slot.used ? &slot.value : nullptr;
    }
    // The value of `path`; a new path is added with Value{}.
    Value &operator[](QByteArrayView path)
    {
        if (size_t(size_ + 1) * 2 > slots_.size())
            Rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const size_t hash = Hash(path);
        Slot &slot = slots_[SlotOf(path, hash)];
        if (!slot.used) {
            slot = {path, hash, Value{}, true};
            ++size_;
        }
        return slot.value;
    }

private:
    struct Slot {
        QByteArrayView path;
        size_t hash = 0;
        Value value{};
        bool used = false;
    };

    size_t Hash(QByteArrayView path) const { return qHash(path, seed_); }

    // The slot that holds `path`, or the free one where it goes.
    size_t SlotOf(QByteArrayView path, size_t hash) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = slots_[at];
            if (!slot.used || (slot.hash == hash && slot.path == path))
                return at;
        }
    }

    void Rehash(size_t count)
    {
        std::vector<Slot> old(count);
        old.swap(slots_);
        const size_t mask = count - 1;
        for (Slot &slot : old) {
            if (!slot.used)
                continue;
            size_t at = slot.hash & mask;
            while (slots_[at].used)
                at = (at + 1) & mask;
            slots_[at] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    qsizetype size_ = 0;
    size_t seed_ = QHashSeed::globalSeed();
};

// Open-addressing hash table of owned key and value pairs, and a ring of
// index nodes built from an array.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"

// A key whose hash is its own value converted to H (the address, for a
// pointer key).
template <class K, class H = unsigned long long>
struct HashKeySimple {
    K key{};

    HashKeySimple() = default;
    HashKeySimple(const K& k) : key(k) {}  // lookups pass the plain value

    H Hash() const {
        if constexpr (std::is_pointer_v<K>)
            return static_cast<H>(reinterpret_cast<uintptr_t>(key));
        else
            return static_cast<H>(key);
    }
    bool operator==(const HashKeySimple& o) const { return key == o.key; }
};

// Hash and equality of a key kind. Plain keys give Hash() and ==; owned key
// objects give ShortHashKey() and IsEqual() (both virtual in the key class).
template <class K>
struct HashKeyTraits {
    static uint64_t Hash(const K& k) { return static_cast<uint64_t>(k.Hash()); }
    static bool Equal(const K& stored, const K& k) { return stored == k; }
};

template <class U>
struct HashKeyTraits<SObject<U>> {
    static uint64_t Hash(const SObject<U>& k) {
        return k.IsNull() ? 0 : static_cast<uint64_t>(k->ShortHashKey());
    }
    static bool Equal(const SObject<U>& stored, const SObject<U>& k) {
        if (stored.IsNull() || k.IsNull())
            return stored.IsNull() && k.IsNull();
        return stored->IsEqual(*k.Get());
    }
};

// Kept at most P per cent full; grows only, by doubling until the fill limit
// holds what the insertion asks room for. There is no removal of single
// pairs, so every probe sequence ends at the first empty bucket.
template <class K, class V, int P = 75>
class HashContainer {
    static_assert(P > 0 && P <= 100, "fill limit in per cent");

public:
    using PairT = Pair<K, V>;
    using Traits = HashKeyTraits<K>;

    HashContainer() = default;
    // Room for n pairs: the smallest power of two not below n buckets.
    explicit HashContainer(int n) {
        if (n < 1)
            return;
        int b = 1;
        while (b < n && b < (1 << 30))
            b <<= 1;
        buckets.ReAllocNull(b);
    }
    HashContainer(const HashContainer&) = delete;
    HashContainer& operator=(const HashContainer&) = delete;

    int Count() const { return count; }
    int BucketCount() const { return buckets.count; }
    PairT* GetPair(int i) const { return buckets.items[i]; }

    // Inserts pair, taking ownership, or replaces (and deletes) the pair of an
    // equal key. extra is the number of insertions to make room for. False,
    // with the pair left to the caller, when there is no bucket or none free.
    bool Move(PairT* pair, int extra) {
        if (pair == nullptr)
            return false;
        const int64_t need = int64_t(count) + extra;
        int b = buckets.count;
        if (b > 0 && need > int64_t(b) * P / 100) {
            int64_t grown = b;
            int64_t limit = 0;
            do {
                limit = grown * 2 * P / 100;
                grown *= 2;
            } while (limit < need && grown < (int64_t(1) << 30));
            ResizeAndRehash(int(grown));
            b = buckets.count;
        }
        if (b <= 0)
            return false;
        int i = Bucket(Traits::Hash(pair->first), b);
        for (int k = 0; k < b; ++k) {
            PairT* stored = buckets.items[i];
            if (stored == nullptr) {
                buckets.items[i] = pair;
                ++count;
                return true;
            }
            if (Traits::Equal(stored->first, pair->first)) {
                ReplaceInCont(buckets.items, buckets.count, pair, i);
                return true;
            }
            i = i + 1 == b ? 0 : i + 1;
        }
        return false;
    }

    // The bucket of the pair whose key equals key, or -1.
    int FindInternal(const K& key) const {
        const int b = buckets.count;
        if (b <= 0)
            return -1;
        int i = Bucket(Traits::Hash(key), b);
        for (int k = 0; k < b; ++k) {
            const PairT* stored = buckets.items[i];
            if (stored == nullptr)
                return -1;
            if (Traits::Equal(stored->first, key))
                return i;
            i = i + 1 == b ? 0 : i + 1;
        }
        return -1;
    }

    // The pair of an equal key, or null.
    PairT* FindPair(const K& key) const {
        const int i = FindInternal(key);
        return i < 0 ? nullptr : buckets.items[i];
    }

    // Rebuilds the table with n buckets and reinserts every pair in bucket
    // order. A table that holds pairs keeps at least one bucket, so that no
    // pair is lost.
    void ResizeAndRehash(int n) {
        if (n <= 0 && count > 0)
            n = 1;
        PairT** old = buckets.items;
        const int oldCount = buckets.count;
        const int oldCapacity = buckets.capacity;
        buckets.items = nullptr;
        buckets.count = 0;
        buckets.capacity = 0;
        count = 0;
        if (n > 0)
            buckets.ReAllocNull(n);
        for (int i = 0; i < oldCount; ++i) {
            PairT* p = old[i];
            old[i] = nullptr;
            if (p != nullptr && !Move(p, 1))
                delete p;  // cannot happen: room was made
        }
        HeapFree(old, oldCapacity);
    }

    // Deletes every pair and frees the buckets.
    void Reset() {
        count = 0;
        buckets.ResetMem();
    }

    int32_t count = 0;
    Container<PairT> buckets;  // count and capacity both equal the bucket count

private:
    static int Bucket(uint64_t hash, int b) { return int(hash % uint64_t(b)); }
};

// A node of a circular doubly linked ring built over an array; each node
// remembers its position in that array. The node built first is the ring's
// handle and is owned by the caller; it deletes the others.
template <class T>
class BStack {
public:
    // An unlinked node.
    BStack() = default;

    // A ring over n values: this node is index 0, n - 1 new nodes follow in
    // order and the last links back to this one. With n = 0 this node is alone.
    BStack(const T* values, int n) : prev(this), next(this) {
        if (n < 1)
            return;
        index = 0;
        value = values[0];
        BStack* last = this;
        for (int i = 1; i < n; ++i) {
            auto* node = new BStack;
            node->index = i;
            node->value = values[i];
            node->prev = last;
            last->next = node;
            last = node;
        }
        last->next = this;
        prev = last;
    }
    BStack(const BStack&) = delete;
    BStack& operator=(const BStack&) = delete;

    // Deletes every other node of this node's ring.
    virtual ~BStack() {
        BStack* x = next;
        while (x != nullptr && x != this) {
            BStack* y = nullptr;
            if (x->prev != x) {
                y = x->next;
                x->prev->next = y;
                y->prev = x->prev;
                x->prev = nullptr;
                x->next = nullptr;
            }
            delete x;
            x = y;
        }
    }

    // Takes this node out of its ring and returns its successor, which
    // becomes the current node; null when the node was alone (the ring ends).
    // The node is left unlinked for its owner to delete.
    BStack* Unlink() {
        BStack* succ = next != this ? next : nullptr;
        if (succ != nullptr && prev != nullptr) {
            prev->next = succ;
            succ->prev = prev;
        }
        prev = nullptr;
        next = nullptr;
        return succ;
    }

    bool IsAlone() const { return next == this; }

    int32_t index = -1;
    T value{};
    BStack* prev = nullptr;
    BStack* next = nullptr;
};

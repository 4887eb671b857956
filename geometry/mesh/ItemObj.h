#pragma once
// An integer key with an object, e.g. an edge index with a pick on it.

// Lists of these are sorted by the key alone.
template <class K, class O>
struct ItemObj {
    K i;
    O obj;

    bool operator<(const ItemObj& o) const { return i < o.i; }
    bool operator>(const ItemObj& o) const { return i > o.i; }
};

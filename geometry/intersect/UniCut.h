#pragma once
// Unified cut: one parameter on a surface edge direction or a shared edge,
// shared by every source that asked for it.

// Unified cuts are ordered by their parameter alone. The own link and the
// owned source records join this record with the surface cutter.
template <class T>
struct UniCut {
    T t;

    explicit UniCut(T t_) : t(t_) {}

    bool operator<(const UniCut& o) const { return t < o.t; }
    bool operator>(const UniCut& o) const { return t > o.t; }
};

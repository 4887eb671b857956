#pragma once
// Curve ends near curve ends: the ends of a sketch mostly lie on a few
// shared positions (four ends at every crossing of a grid), so the near
// index holds each position once and a query hands out the tags of every
// end at each position it finds. A query answers the tags the near index
// of every end would (NearPoints: each coordinate strictly within dist),
// repeated ones included, in no defined order.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/spatial/NearPoints.h"
#include "foundation/Vec.h"

class NearEnds {
public:
    // No ends, the storage kept.
    void Clear();
    void Reserve(int n);
    // End k is the k-th added.
    void Add(const Vec3<double>& p, int tag) {
        m_ends.Add(End{p, tag}, m_ends.Count() < 16 ? 16 : m_ends.Count());
    }
    void Build(double dist);
    int Count() const { return m_ends.Count(); }

    // Calls f(tag) for every end near end k (0 <= k < Count()), once built.
    template <class F>
    void ForEachNearEnd(int k, F&& f) const {
        m_near.ForEachNearPoint(m_posOf[k], [&](int g) { EachTag(g, f); });
    }
    // Calls f(tag) for every end near p, once built.
    template <class F>
    void ForEach(const Vec3<double>& p, F&& f) const {
        m_near.ForEach(p, [&](int g) { EachTag(g, f); });
    }

private:
    template <class F>
    void EachTag(int g, F& f) const {
        for (int i = m_first[g]; i < m_first[g + 1]; ++i)
            f(m_tags[i]);
    }
    int Slot(const Vec3<double>& p) const;

    struct End {
        Vec3<double> at;
        int32_t tag;
    };
    DynamicArray<End> m_ends;          // in the order added
    DynamicArray<int32_t> m_posOf;     // end k -> its position
    DynamicArray<Vec3<double>> m_pos;  // the positions, first seen first
    DynamicArray<int32_t> m_slots;     // open hash of positions, -1 empty
    DynamicArray<int32_t> m_first;     // tags of position g: m_tags[m_first[g] .. m_first[g + 1])
    DynamicArray<int32_t> m_tags;
    NearPoints m_near;  // of the positions, tagged with their index
};

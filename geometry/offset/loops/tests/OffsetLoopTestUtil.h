// Chains, loop walks and brute-force distances shared by the offset loop tests.
#pragma once

#include <memory>
#include <vector>

#include "geometry/offset/curves/tests/OffsetTestUtil.h"
#include "foundation/Container.h"
#include "geometry/offset/loops/OffsetLoop.h"

namespace oltest {

using namespace offtest;
using OLoop = OffsetLoop<double>;
using OS = OSeg<double>;

// The chain of lines through the points (closed: back to the first).
inline void Poly(Container<Seg>& chain, std::initializer_list<V3> pts, bool closed) {
    std::vector<V3> v(pts);
    const int n = int(v.size());
    for (int i = 0; i + 1 < n; ++i)
        chain.Add(new LineSegment<double>(v[i], v[i + 1]), n);
    if (closed)
        chain.Add(new LineSegment<double>(v[n - 1], v[0]), n);
}

// The elements in chain order.
inline std::vector<OS*> Elems(const OLoop& l) {
    std::vector<OS*> v;
    for (OS* o = l.First(); o != nullptr; o = l.Next(o))
        v.push_back(o);
    return v;
}

inline std::vector<int> Kinds(const OLoop& l) {
    std::vector<int> v;
    for (OS* o : Elems(l))
        v.push_back(o->kind);
    return v;
}

inline V3 Cp(const Seg& s, int i) {
    V3 p;
    s.CalcCp(p, i < 0 ? s.Count() + i : i);
    return p;
}

// What the loop hands on for o: its kept pieces, else its whole offset.
inline std::vector<const Seg*> Result(const OS& o) {
    std::vector<const Seg*> v;
    if (o.pieces.Count() > 0) {
        for (const Seg* s : o.pieces)
            if (s != nullptr)
                v.push_back(s);
    } else if (!o.offset.IsNull()) {
        v.push_back(o.offset.Get());
    }
    return v;
}

inline double NearestChain(const Container<Seg>& chain, const V3& p) {
    double best = 1e300;
    for (const Seg* s : chain)
        best = std::min(best, NearestDist(*s, p, 400));
    return best;
}

}  // namespace oltest

#pragma once
// Division of one segment at its sorted cuts into pieces.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "geometry/base/Cut.h"

// Which pieces a division keeps.
//  0 every piece of positive parameter length between consecutive cuts,
//    and the lead and tail pieces when they have positive length;
//  1 only pieces from an orient 0 cut to the next orient 1 cut, the lead
//    piece when the first cut has orient 1, the tail piece when the last has
//    orient 0 (positive length only); a cut of orient -1 refuses the list;
//  2 every piece, zero-length ones and the lead and tail included, plus one
//    point piece per extra hit of a cut.
enum e_SegDivMode : int32_t {
    e_SegDivMode_Pos = 0,
    e_SegDivMode_Orient = 1,
    e_SegDivMode_All = 2,
};

namespace divsegcuts_detail {

template <class L>
bool CutsSorted(const L& cuts) {
    for (int i = 1; i < cuts.Count(); ++i)
        if (cuts[i - 1].t > cuts[i].t || cuts[i].t != cuts[i].t)
            return false;
    return cuts.Count() == 0 || cuts[0].t == cuts[0].t;
}

// The shared point a piece end takes, or null for none.
inline const ShaPnt* CutSha(const ShaPnt& s) {
    return s.index != -1 ? &s : nullptr;
}

}  // namespace divsegcuts_detail

// Appends the pieces of seg between its cuts (a list of Cut values indexed
// by [], ascending by t) and returns the slots added. An unsorted list, or in
// mode 1 a cut without orientation, adds nothing and gives start -1.
// S is a curve segment (BaseSeg or its planar form).
template <class S, class L>
Interval DivideSegCutsFnc(Container<S>& out, const S& seg, const L& cuts, e_SegDivMode mode,
                          decltype(cuts[0].t) thresh) {
    using T = decltype(cuts[0].t);
    if (!divsegcuts_detail::CutsSorted(cuts))
        return Interval(-1, 0);
    if (mode == e_SegDivMode_Orient)
        for (int i = 0; i < cuts.Count(); ++i)
            if (cuts[i].orient == -1)
                return Interval(-1, 0);
    if (mode != e_SegDivMode_Pos && mode != e_SegDivMode_Orient && mode != e_SegDivMode_All)
        return Interval(-1, 0);
    const int start = out.Count();
    const int n = cuts.Count();
    const int step = n + 1;
    if (n == 0) {
        out.Add(seg.Clone(), step);
        return Interval(start, 1);
    }
    const T ts = seg.StartT(), te = seg.EndT();
    const bool all = mode == e_SegDivMode_All;
    ShaPnt endSha[2];
    const ShaPnt* s0 = nullptr;
    const ShaPnt* s1 = nullptr;
    if (!seg.closed && seg.Count() > 0) {
        const auto& a = seg.PC(0);
        const auto& b = seg.PC(seg.Count() - 1);
        endSha[0] = ShaPnt{a.state, a.pnt};
        endSha[1] = ShaPnt{b.state, b.pnt};
        if (a.pnt >= 0)
            s0 = &endSha[0];
        if (b.pnt >= 0)
            s1 = &endSha[1];
    }
    // A crop that fails (a zero-length piece) leaves an empty slot; mode 2
    // fills it below.
    auto piece = [&](T a, T b, const ShaPnt* sa, const ShaPnt* sb) {
        out.Add(seg.CloneCrop(a, b, sa, sb, thresh), step);
    };
    auto extraHits = [&](int j) {
        if (all)
            for (int h = 1; h < cuts[j].hits; ++h)
                out.Add(nullptr, step);
    };
    const auto& c0 = cuts[0];
    if (all || (c0.t > ts && (mode == e_SegDivMode_Pos || c0.orient == 1)))
        piece(ts, c0.t, s0, divsegcuts_detail::CutSha(c0.shaPnt));
    extraHits(0);
    for (int j = 0; j + 1 < n; ++j) {
        const auto& a = cuts[j];
        const auto& b = cuts[j + 1];
        const bool keep =
            all || (a.t < b.t && (mode == e_SegDivMode_Pos || (a.orient == 0 && b.orient == 1)));
        if (keep)
            piece(a.t, b.t, divsegcuts_detail::CutSha(a.shaPnt), divsegcuts_detail::CutSha(b.shaPnt));
        extraHits(j + 1);
    }
    const auto& cl = cuts[n - 1];
    if (all || (cl.t < te && (mode == e_SegDivMode_Pos || cl.orient == 0)))
        piece(cl.t, te, divsegcuts_detail::CutSha(cl.shaPnt), s1);
    const int count = out.Count() - start;
    if (all && seg.Count() > 0) {
        for (int i = start; i < start + count; ++i) {
            if (out[i] != nullptr)
                continue;
            const auto* src = &seg.PC(0);
            if (i == start + count - 1)
                src = &seg.PC(seg.Count() - 1);
            else if (i > start && out[i - 1] != nullptr && out[i - 1]->Count() > 0)
                src = &out[i - 1]->PC(out[i - 1]->Count() - 1);
            S* z = seg.CloneEmpty();
            if (z == nullptr)
                continue;
            z->AllocLine(*src, *src);
            ReplaceInCont(out.items, out.Count(), z, i);
        }
    }
    return Interval(start, count);
}

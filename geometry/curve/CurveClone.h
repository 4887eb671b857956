#pragma once
// Curves: clones and whole-curve edits. A clone is a new curve owned by the
// caller and bound to the given point table; the source is never changed.
// References copied from the source keep their point indices; new points
// (divisions, offsets, extensions, detached ends) come from the caller's
// counter or are left for the caller to create.

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>

#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"

namespace curveclone_detail {

// A point index flagged in a per-point flag array; references without a
// point, or beyond the array, are never flagged.
inline bool IsFlagged(const DynamicArray<bool>& flags, int k) {
    return k >= 0 && k < flags.Count() && flags[k];
}

// The chain's junction rule: a names another point than b when it has none,
// or the indices or the states differ.
template <class T>
bool IsRefDiffer(const PRef<T>& a, const PRef<T>& b) {
    return a.pnt < 0 || a.pnt != b.pnt || a.state != b.state;
}

// A reference takes the counter's next index; state 3 (new) when it names one.
template <class T>
void TakeNewPnt(PRef<T>& r, NewPntCnt& cnt) {
    r.pnt = cnt.Take();
    if (r.pnt >= 0)
        r.state = e_PRefState_NewPnt;
}

// Every segment's own detach: positions stay, points, states and UV runs go.
template <class T>
void ClearChainPnt(Container<BaseSeg<T>>& chain) {
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j])
            chain[j]->ClearPnt();
}

// Writes f (position) into every control point's cached position only, then
// drops the segment's caches and rebuilds its box.
template <class T, class F>
void MapCpNoPnt(BaseSeg<T>& s, F&& f) {
    for (int i = 0; i < s.Count(); ++i) {
        PRef<T>& r = s.PM(i);
        r.ChangeCpNoPnt(f(r.CalcCp()));
    }
    s.DropQueryCache();
    s.RefreshBox();
}

// A growth step that stays positive when the product is 0 or too large.
inline int GrowthStep(int64_t n) {
    return n < 1 ? 1 : (n > INT_MAX ? INT_MAX : int(n));
}

}  // namespace curveclone_detail

// ---------------------------------------------------------------------------
// Plain and transformed copies.

template <class T>
Element<T>* NurbsCurve<T>::Clone(Points<T>& table) const {
    auto* c = new NurbsCurve(&table);
    // The element header and closed flag; the bubble and the UV remap link
    // belong to this curve alone.
    c->hostPol = this->hostPol;
    c->mat = this->mat;
    c->sketch = this->sketch;
    c->elemIndex = this->elemIndex;
    c->box = this->box;
    c->closed = closed;
    c->CopyNCur(*this);
    return c;
}

template <class T>
Element<T>* NurbsCurve<T>::CloneCsToWorld(Points<T>& table, const CSys<T>& cs, e_CloneP mode) const {
    auto* c = new NurbsCurve(&table);
    const int n = SegCount();
    for (int j = 0; j < n; ++j)
        if (SegT* s = m_chain[j]->CloneCsToWorld(cs, mode))
            c->MoveSegBB(s, n);
    c->closed = closed;
    c->hostPol = this->hostPol;
    c->mat = this->mat;
    c->sketch = this->sketch;
    c->elemIndex = this->elemIndex;
    return c;
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CloneNoPnt(Points<T>& table) const {
    auto* c = static_cast<NurbsCurve*>(Clone(table));
    curveclone_detail::ClearChainPnt(c->m_chain);
    return c;
}

// ---------------------------------------------------------------------------
// Copies without points, split at points.

template <class T>
Element<T>* NurbsCurve<T>::CloneDelPnt(Points<T>& table, const DynamicArray<bool>& delFlags) const {
    using curveclone_detail::IsRefDiffer;
    std::unique_ptr<NurbsCurve> c(new NurbsCurve(&table));
    const int n = SegCount();
    // Where the chain built so far ends; it points into the new curve's
    // segments or into this curve's, both of which outlive the loop.
    const Ref* last = nullptr;
    for (int j = 0; j < n; ++j) {
        const SegT& src = *m_chain[j];
        if (SegT* s = src.CloneDelPnt(delFlags)) {
            if (last && IsRefDiffer(*last, s->PC(0)))
                c->MoveSegBB(new LineSegment<T>(*last, s->PC(0)), n);
            if (!s->IsLocked() && !s->closed)
                last = &s->PC(s->Count() - 1);
            c->MoveSegBB(s, n);
            continue;
        }
        if (src.IsLocked() || src.closed)
            continue;
        const Ref* r = nullptr;
        for (int i = src.Count() - 1; i >= 0 && !r; --i)
            if (!curveclone_detail::IsFlagged(delFlags, src.Pnt(i)))
                r = &src.PC(i);
        if (r && last && IsRefDiffer(*last, *r))
            c->MoveSegBB(new LineSegment<T>(*last, *r), n);
        if (r)
            last = r;
    }
    if (c->SegCount() == 0)
        return nullptr;
    c->RefreshClosed();
    return c.release();
}

template <class T>
Container<NurbsCurve<T>>* NurbsCurve<T>::CloneExplPntCur(Points<T>& table, DynamicArray<int>& pairs,
                                                         const DynamicArray<bool>& flags) const {
    using curveclone_detail::IsFlagged;
    const int n = SegCount();
    int s = 0;
    // A closed curve starts right after the last segment ending on a flagged
    // point, so that no piece runs across a split.
    if (closed && n >= 2)
        for (int i = n - 1; i >= 0; --i) {
            const SegT& g = *m_chain[i];
            if (g.Count() > 0 && IsFlagged(flags, g.Pnt(g.Count() - 1))) {
                s = (i + 1) % n;
                break;
            }
        }
    std::unique_ptr<Container<NurbsCurve>> out(new Container<NurbsCurve>());
    for (int i = 0; i < n; ++i) {
        const SegT& g = *m_chain[(s + i) % n];
        if (out->Count() == 0 || (g.Count() > 0 && IsFlagged(flags, g.Pnt(0))))
            out->Add(new NurbsCurve(&table), n);
        if (SegT* c = g.Clone())
            out->Last()->MoveSegBB(c, n);
    }
    const int P = out->Count();
    if (P == 0)
        return nullptr;
    const int J = closed ? P : P - 1;
    const int step = curveclone_detail::GrowthStep(2 * int64_t(flags.Count()));
    for (int u = 0; u < J; ++u) {
        NurbsCurve& a = *(*out)[u];
        NurbsCurve& b = *(*out)[(u + 1) % P];
        if (a.SegCount() == 0 || b.SegCount() == 0)
            continue;
        SegT& sa = *a.m_chain.Last();
        SegT& sb = *b.m_chain[0];
        if (sa.Count() == 0 || sb.Count() == 0)
            continue;
        Ref& A = sa.PM(sa.Count() - 1);
        Ref& B = sb.PM(0);
        pairs.Add(A.pnt, step);
        pairs.Add(B.pnt, step);
        // The caller makes new points for the detached ends from the pairs.
        A.ResetId();
        B.ResetId();
    }
    return out.release();
}

// One element can hold one piece only: a curve that splits into several
// pieces answers null here (pairs untouched) and is split with
// CloneExplPntCur instead.
template <class T>
Element<T>* NurbsCurve<T>::CloneExplPnt(Points<T>& table, DynamicArray<int>& pairs,
                                        const DynamicArray<bool>& flags) const {
    DynamicArray<int> own;
    std::unique_ptr<Container<NurbsCurve>> pieces(CloneExplPntCur(table, own, flags));
    if (!pieces || pieces->Count() != 1)
        return nullptr;
    for (int i = 0; i < own.Count(); ++i)
        pairs.Add(own[i], own.Count());
    NurbsCurve* c = pieces->ExcludeItemSwapLast(0);
    return c;
}

// ---------------------------------------------------------------------------
// Division and offsets along the curve.

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CloneDivDirtyPnt(Points<T>& table, NewPntCnt& cnt,
                                               const DynamicArray<unsigned>& divs, double x) const {
    const int n = SegCount();
    if (n == 0 || divs.Count() != n)
        return nullptr;
    int64_t total = 0;
    for (int j = 0; j < n; ++j)
        total += divs[j];
    const int step = curveclone_detail::GrowthStep(total);
    Chain chain;
    for (int j = 0; j < n; ++j) {
        const int d = divs[j] > unsigned(INT_MAX) ? INT_MAX : int(divs[j]);
        m_chain[j]->CloneDivCntDirtyPnt(chain, cnt, d, T(x), step);
    }
    auto* c = new NurbsCurve(table, chain, closed != 0);
    c->RefreshClosed();
    return c;
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CloneOffsetDirtyPnt(Points<T>& table, NewPntCnt& cnt,
                                                  const DynamicArray<int>& sel, double d, f_FwdRev dir,
                                                  bool extend) const {
    const int n = SegCount();
    // A distance that is no number cannot be measured along the curve.
    if (d == 0 || std::isnan(d) || n == 0)
        return nullptr;
    int64_t need = 0;
    for (int i = 0; i < n; ++i)
        need += m_chain[i]->TpCount();
    // The selection holds one entry per true point; a shorter one is refused
    // rather than read past its end.
    if (sel.Count() < need)
        return nullptr;
    const T D = T(d);
    const bool open = closed == 0;
    const bool fwd = (dir & f_FwdRev_Fwd) != 0, rev = (dir & f_FwdRev_Rev) != 0;
    std::unique_ptr<NurbsCurve> c(new NurbsCurve(&table));
    const int step = curveclone_detail::GrowthStep(2 * int64_t(n));
    auto copyWhole = [&](const SegT& g) {
        SegT* k = g.Clone();
        if (!k)
            return;
        k->DirtyPnt();
        k->flags = 0;
        k->id = -1;
        c->MoveSegBB(k, step);
    };
    int sc = 0;
    for (int i = 0; i < n; ++i) {
        const SegT& g = *m_chain[i];
        const T L = g.CalcLength();
        const int t = g.TpCount();
        const int s0 = t > 0 ? sel[sc] : -1;
        const int s1 = t > 0 ? sel[sc + t - 1] : -1;
        if (i == 0 && open && extend && s0 >= 0 && rev)
            if (SegT* e = g.CloneExtendDirtyPnt(D, e_FwdRev(1))) {
                curveclone_detail::TakeNewPnt(e->PM(0), cnt);
                c->MoveSegBB(e, step);
            }
        if (L <= D) {
            copyWhole(g);
        } else {
            DynamicArray<T> ts;
            if (s0 >= 0 && fwd)
                ts.Add(g.CalcLengthT(D), 2);
            if (s1 >= 0 && rev)
                ts.Add(g.CalcLengthT(L - D), 2);
            if (ts.Count() == 0) {
                copyWhole(g);
            } else {
                if (ts.Count() == 2 && ts[1] < ts[0])
                    std::swap(ts[0], ts[1]);
                Chain pieces;
                g.CloneDivTDirtyPnt(pieces, cnt, ts, 3);
                for (int j = 0; j < pieces.Count(); ++j) {
                    SegT* p = pieces[j];
                    pieces.items[j] = nullptr;
                    if (p)
                        c->MoveSegBB(p, step);
                }
            }
        }
        if (i == n - 1 && open && extend && s1 >= 0 && fwd)
            if (SegT* e = g.CloneExtendDirtyPnt(D, e_FwdRev(0))) {
                curveclone_detail::TakeNewPnt(e->PM(e->Count() - 1), cnt);
                c->MoveSegBB(e, step);
            }
        sc += t;
    }
    return c.release();
}

// ---------------------------------------------------------------------------
// Numbering of new points.

template <class T>
void NurbsCurve<T>::AllocNewPntNoPnt(NewPntCnt& cnt) {
    SegT::AllocNewPntNoPntCur(cnt, m_chain, closed != 0);
}

template <class T>
void NurbsCurve<T>::AllocNewPntNoPnt(NewPntCnt& cnt, Container<BaseCurve<T>>& curves, bool closedChain) {
    const int n = curves.Count();
    for (int j = 0; j < n; ++j) {
        if (j == 0 && !closedChain)
            continue;
        BaseCurve<T>* prev = curves[(j - 1 + n) % n];
        BaseCurve<T>* cur = curves[j];
        // Empty curves (or slots) have no junction to share.
        if (!prev || !cur || prev->SegCount() == 0 || cur->SegCount() == 0)
            continue;
        SegT& first = *cur->SegM()[0];
        SegT& end = *prev->SegM().Last();
        if (first.Count() == 0 || end.Count() == 0)
            continue;
        if (!Ref::WeldNew(cnt, prev->LastPM(), first.PM(0)))
            continue;
        // Ends that did not meet moved to their middle: the boxes follow.
        for (SegT* s : {&end, &first}) {
            s->DropQueryCache();
            s->RefreshBox();
        }
        for (BaseCurve<T>* c : {prev, cur})
            if (c->box.set)
                c->RefreshBox();
    }
    for (int j = 0; j < n; ++j)
        if (curves[j])
            curves[j]->AllocNewPntNoPnt(cnt);
}

// ---------------------------------------------------------------------------
// Whole-curve edits.

template <class T>
bool NurbsCurve<T>::MultiplyLeg(int n) {
    const int k = SegCount();
    // Without segments there is no chord to repeat along.
    if (n < 2 || closed || k == 0)
        return false;
    V3 S, E;
    m_chain[0]->CalcStartPos(S);
    m_chain[k - 1]->CalcEndPos(E);
    const V3 D = E - S;
    // Ends that meet leave no chord to repeat along (every copy would land
    // on the first); refused before anything changes, as a segment refuses
    // a two-point fit without a chord.
    if (!(D.Length() > T(1e-10)))
        return false;
    curveclone_detail::ClearChainPnt(m_chain);
    const V3 step = D / T(n);
    const T L2 = D.Dot(D);
    Chain out;
    const int growth = curveclone_detail::GrowthStep(int64_t(n) * k);
    for (int r = 0; r < n; ++r)
        for (int j = 0; j < k; ++j) {
            SegT* c = m_chain[j]->Clone();
            if (!c)
                continue;
            curveclone_detail::MapCpNoPnt(*c, [&](const V3& p) {
                const T s = L2 != T(0) ? (p - S).Dot(D) / L2 : T(0);
                return p - D * s + step * s + step * T(r);
            });
            out.Add(c, growth);
        }
    m_chain.Reset();
    for (int j = 0; j < out.Count(); ++j) {
        m_chain.Add(out[j], out.Count());
        out.items[j] = nullptr;
    }
    out.count = 0;
    closed = 0;
    if (this->box.set)
        this->RefreshBox();
    return true;
}

template <class T>
void NurbsCurve<T>::MirrorX(T c) {
    for (int j = 0; j < SegCount(); ++j)
        curveclone_detail::MapCpNoPnt(*m_chain[j], [&](V3 p) {
            p.x = T(2) * c - p.x;
            return p;
        });
    if (this->box.set)
        this->RefreshBoxRecur();
}

template <class T>
void NurbsCurve<T>::MirrorY(T c) {
    for (int j = 0; j < SegCount(); ++j)
        curveclone_detail::MapCpNoPnt(*m_chain[j], [&](V3 p) {
            p.y = T(2) * c - p.y;
            return p;
        });
    if (this->box.set)
        this->RefreshBoxRecur();
}

template <class T>
void NurbsCurve<T>::Flatten(e_PAxis axis, T h) {
    for (int j = 0; j < SegCount(); ++j)
        m_chain[j]->Flatten(axis, h);
    if (this->box.set)
        this->RefreshBox();
}

template <class T>
void NurbsCurve<T>::TransfTo2Pnt(const V3& a, const V3& b, const V3& kT, const V3& kS) {
    const int k = SegCount();
    if (k == 0)
        return;
    const SegT& first = *m_chain[0];
    const SegT& lastSeg = *m_chain[k - 1];
    if (first.Count() == 0 || lastSeg.Count() == 0)
        return;
    const V3 S = first.PC(0).CalcCp();
    const V3 E = lastSeg.PC(lastSeg.Count() - 1).CalcCp();
    const T ls = (S - E).Length(), lt = (a - b).Length();
    // Without a chord on either side there is no frame to carry the shape:
    // the curve stays as it was, as a segment refuses the same fit.
    if (!(ls > T(1e-10)) || !(lt > T(1e-10)))
        return;
    CSys<T> src, dst;
    src.Alloc2PntIKleg(S, E, kS);
    dst.Alloc2PntIKleg(a, b, kT);
    dst.I *= lt;
    dst.J *= lt;
    dst.K *= lt;
    bool moved = false;
    for (int j = 0; j < k; ++j)
        moved |= m_chain[j]->TransfScale(dst, src, ls);
    if (moved && this->box.set)
        this->RefreshBox();
}

template <class T>
bool NurbsCurve<T>::MergeCurPnts(const NurbsCurve& other, T tol) {
    if (!this->points)
        return false;
    bool merged = false;
    for (int j = 0; j < other.SegCount(); ++j) {
        const SegT& o = *other.m_chain[j];
        for (int k = 0; k < SegCount(); ++k) {
            SegT& s = *m_chain[k];
            if (!s.box.IsBoxOverlap(o.box, double(tol)))
                continue;
            if (SegT::Merge(*this->points, s, o, tol) > 0)
                merged = true;
        }
    }
    if (merged && this->box.set)
        this->RefreshBox();
    return merged;
}

template <class T>
void NurbsCurve<T>::PntAddLegacy(int n) {
    for (int j = 0; j < SegCount(); ++j) {
        SegT& s = *m_chain[j];
        for (int i = 0; i < s.Count(); ++i) {
            Ref& r = s.PM(i);
            // A reference without a point stays without one.
            if (r.pnt >= 0)
                r.pnt += n;
        }
    }
}

template <class T>
void NurbsCurve<T>::ExportPnt(DynamicArray<int>& out) const {
    if (out.Capacity() == 0)
        out.ReAllocMem(CalculateMaxPntCount());
    const int k = SegCount();
    const int step = curveclone_detail::GrowthStep(CalculateMaxPntCount());
    for (int j = 0; j < k; ++j) {
        const SegT& s = *m_chain[j];
        if (s.Count() <= 1)
            continue;
        for (int i = 0; i + 1 < s.Count(); ++i)
            out.Add(s.Pnt(i), step);
    }
    if (out.Count() > 0 && !closed && k > 0) {
        const SegT& s = *m_chain[k - 1];
        if (s.Count() > 0)
            out.Add(s.Pnt(s.Count() - 1), step);
    }
}

template <class T>
int NurbsCurve<T>::CalculateMaxPntCount() const {
    int sum = 0;
    for (int j = 0; j < SegCount(); ++j)
        sum += m_chain[j]->Count();
    return sum;
}

// ---------------------------------------------------------------------------
// Copies without flagged segments, and simplified copies.

namespace curveclone_detail {

// b continues a: the same point (not negative) in the same kind of
// reference, or, with merge, one merged point for both valid indices.
template <class T>
bool IsRefContinued(const PRef<T>& a, const PRef<T>& b, const MergePnts<T>* merge) {
    if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
        return true;
    if (!merge || a.pnt < 0 || b.pnt < 0)
        return false;
    const int g = merge->GroupOf(a.pnt);
    return g >= 0 && g == merge->GroupOf(b.pnt);
}

}  // namespace curveclone_detail

template <class T>
Container<BaseCurve<T>>* NurbsCurve<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& del,
                                                    const MergePnts<T>* merge) const {
    using namespace curveclone_detail;
    const int n = m_chain.Count();
    Chain work;
    work.ReAllocMem(n);
    for (int i = 0; i < n; ++i)
        work.Add(m_chain[i] && !(i < del.Count() && del[i]) ? m_chain[i]->Clone() : nullptr, n);
    // A closed curve starts after its last gap, so that the run across the
    // seam comes out whole.
    int start = 0;
    if (closed)
        for (int i = n - 1; i >= 0; --i)
            if (!work[i]) {
                start = (i + 1) % n;
                break;
            }
    std::unique_ptr<Container<BaseCurve<T>>> out(new Container<BaseCurve<T>>);
    NurbsCurve* cur = nullptr;
    for (int j = 0; j < n; ++j) {
        const int i = (start + j) % n;
        SegT* s = work.items[i];
        if (!s)
            continue;
        work.items[i] = nullptr;
        if (!cur || !IsRefContinued(cur->LastP(), s->PC(0), merge)) {
            cur = new NurbsCurve(&table);
            out->Add(cur, 4);
        }
        cur->MoveSegBB(s, n);
    }
    if (out->Count() == 0)
        return nullptr;
    if (closed && out->Count() == 1) {
        NurbsCurve& c = *cur;
        if (IsRefContinued(c.LastP(), c.m_chain[0]->PC(0), merge)) {
            c.LastPM().Weld(c.m_chain[0]->PC(0));
            c.RefreshClosed();
        }
    }
    return out.release();
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CloneMinimizeDirtyPnt(Points<T>& table, DynamicArray<f_RemPnt>& fixed,
                                                    DynamicArray<KnotTopo>& removed, double cornTol,
                                                    double knotTol) const {
    const int n = m_chain.Count();
    if (n == 0)
        return static_cast<NurbsCurve*>(this->CloneDirtyPnt(table));
    Chain chain;
    bool changed = false;
    if (knotTol > 0) {
        for (int i = 0; i < n; ++i) {
            const SegT* s = m_chain[i];
            if (!s)
                continue;
            if (s->IsKnotRemovablePnt(fixed)) {
                const EdgTopo e{this->elemIndex, 0, i};
                if (SegT* k = s->CloneMinimizeKnot(knotTol, &removed, &e)) {
                    chain.Add(k, n);
                    changed = true;
                    continue;
                }
            }
            chain.Add(s->Clone(), n);
        }
        // Degenerate segments go; when both neighbours stood on its two ends
        // the gap closes on the next segment's start.
        const T eps = T(2.220446049250313e-16);
        for (int j = 0; j < chain.Count();) {
            SegT* s = chain[j];
            if (!s->IsSingularP(eps)) {
                ++j;
                continue;
            }
            const int m = chain.Count();
            const bool wrap = closed != 0 && m > 2;
            SegT* prev = j > 0 ? chain[j - 1] : (wrap ? chain[m - 1] : nullptr);
            SegT* next = j + 1 < m ? chain[j + 1] : (wrap ? chain[0] : nullptr);
            if (prev && next && prev != s && next != s && SegT::IsLock(*prev, *s) && SegT::IsLock(*s, *next))
                prev->PM(prev->Count() - 1).Copy(next->PC(0));
            DeleteItemInCont(chain.items, chain.count, j);
            changed = true;
        }
        // The corners are merged whether or not a knot went.
        if (cornTol > 0) {
            Chain merged;
            SegT::CloneMinimizeCorn(merged, fixed, chain, closed != 0, T(cornTol));
            changed = changed || merged.Count() != chain.Count();
            chain.Reset();
            for (int j = 0; j < merged.Count(); ++j) {
                chain.Add(merged.items[j], merged.Count());
                merged.items[j] = nullptr;
            }
        }
    } else if (cornTol > 0) {
        SegT::CloneMinimizeCorn(chain, fixed, m_chain, closed != 0, T(cornTol));
        changed = chain.Count() != n;
    }
    if (chain.Count() == 0)
        return changed ? nullptr : static_cast<NurbsCurve*>(this->CloneDirtyPnt(table));
    for (int j = 0; j < chain.Count(); ++j)
        chain[j]->DirtyNonRemapPnt();
    return new NurbsCurve(table, chain, closed != 0);
}

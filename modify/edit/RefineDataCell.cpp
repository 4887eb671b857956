/*
 * Plans knot insertions for a model's edges as records that point by runs into three shared
 * arrays. AllocAllEtp groups the edges into records, AllocAdaptiveKnotT then fills the knot runs,
 * and Draw shows them on the source elements. Since the runs are plain indices, changing one of
 * the shared arrays means rebuilding the runs that point into it. The remaining methods store,
 * read back, copy and compare the four arrays.
 */
#include "modify/edit/RefineDataCell.h"

#include <algorithm>
#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/surface/grid/GridSurface.h"

namespace {

// The count goes first, then the records as raw memory. An empty array writes the count alone, so
// element 0 is not touched when there is none.
template <class A>
bool WriteArr(const A& a, MemBlockW& w) {
    const int32_t n = a.Count();
    if (!w.WriteNextRaw(&n, sizeof n))
        return false;
    return n == 0 || w.WriteNextRaw(static_cast<const void*>(&a[0]), uint64_t(n) * sizeof(a[0]));
}

// An empty run may start at -1, the value given to records without knots or removals. For others
// the count is compared with the room left rather than adding start and count, which could
// overflow: with n = 5, start 3 allows count 2 but not 3.
bool RunIn(const Interval& r, int n) {
    if (r.count == 0)
        return r.start >= -1 && r.start <= n;
    return r.count > 0 && r.start >= 0 && r.start <= n && r.count <= n - r.start;
}

template <class T>
bool IsGrid(const Element<T>* e) {
    return e && (e->Type() == e_ElemType_BezierSurface || e->Type() == e_ElemType_NurbsSurface);
}

}  // namespace

template <class T>
void RefineDataCell<T>::AllocMem(int records, int edges, int knotCount, int remCount) {
    recs.ReAllocMem(records);
    etps.ReAllocMem(edges);
    knots.ReAllocMem(knotCount);
    rems.ReAllocMem(remCount);
}

// Gives each eligible edge a number across the whole model and keeps a done flag per number, so an
// edge already taken into a row does not start a second record.
template <class T>
void RefineDataCell<T>::AllocAllEtp(const Nurbs<T>& m) {
    recs.Reset();
    etps.Reset();
    knots.Reset();
    rems.Reset();
    auto eligible = [&](int i) {
        const Element<T>* e = m.ElemAt(i);
        if (!e)
            return false;
        if (const auto* c = dynamic_cast<const BaseCurve<T>*>(e))
            return !c->IsPolyLine();
        // Relies on the order of the element type enum: the flat surface and every type after it
        // take part.
        return e->Type() >= e_ElemType_FlatSurface;
    };
    DynamicArray<int> first;
    first.ReAlloc(m.elems.Count());
    int total = 0;
    for (int i = 0; i < m.elems.Count(); ++i) {
        // Ineligible elements add nothing to the total: edge counts of 4, ineligible and 3 give
        // first values 0, 4, 4 and a total of 7.
        first[i] = total;
        if (eligible(i))
            total += m.elems[i]->CalcElemEdgCount();
    }
    DynamicArray<bool> done;
    done.ReAlloc(total);
    for (int k = 0; k < total; ++k)
        done[k] = false;
    // The number is the element's first number, plus the edges of its earlier loops, plus the edge
    // index. With first 4 and a loop 0 of 4 edges, edge 2 of loop 1 gets 4 + 2 + 4 = 10. Edges
    // that are invalid or not eligible give -1.
    auto numberOf = [&](const SurfEtp& e) {
        const Element<T>* el = m.ElemAt(e.elem);
        if (!el || !eligible(e.elem) || !el->IsEtpValid(EdgTopo{e.elem, e.loop, e.edge}))
            return -1;
        int k = first[e.elem] + e.edge;
        for (int l = 0; l < e.loop; ++l)
            k += el->EdgCount(l);
        return k < total ? k : -1;
    };
    DynamicArray<SurfEtp> row;
    for (int i = 0; i < m.elems.Count(); ++i) {
        if (!eligible(i))
            continue;
        const Element<T>* el = m.elems[i];
        EdgTopo e{i, 0, 0};
        do {
            const SurfEtp se{e.elem, e.loop, e.edge, -1};
            const int k = numberOf(se);
            // In this do-while, continue still evaluates the condition, so the walk moves on to
            // the next edge.
            if (k < 0 || done[k])
                continue;
            const int at = etps.Count();
            if (el->Type() >= e_ElemType_FlatSurface) {
                row.Reset();
                m.CalcSurEtpRow(row, SurfEtp{e.elem, e.loop, e.edge, 1});
                // If no row is found, the edge becomes a record of its own, with orientation -1
                // for none.
                if (row.Count() == 0)
                    row.Add(SurfEtp{e.elem, e.loop, e.edge, -1}, 1);
                // Every numbered edge of the row is marked, not just the one the walk stands on,
                // because the walk reaches the others later.
                for (int r = 0; r < row.Count(); ++r) {
                    const int n = numberOf(row[r]);
                    if (n >= 0)
                        done[n] = true;
                    etps.Add(row[r], 16);
                }
            } else {
                done[k] = true;
                etps.Add(se, 16);
            }
            recs.Add(RefineEdg{Interval(at, etps.Count() - at), Interval(-1, 0), Interval(-1, 0)}, 16);
        } while (el->IterElemEdgFwd(e));
    }
}

// Works record by record. A single edge, or a pair without a grid surface, gets its cuts straight
// from its segment; a longer row, or a pair with a grid, goes through the repeated grid test. A
// record that is skipped keeps an empty run.
template <class T>
int RefineDataCell<T>::AllocAdaptiveKnotT(const Nurbs<T>& m, T angle) {
    knots.Reset();
    rems.Reset();
    int stopped = 0;
    DynamicArray<T> ins, list, conv;
    DynamicArray<int> bend;
    for (int r = 0; r < recs.Count(); ++r) {
        RefineEdg& rec = recs[r];
        // Cleared before any test can skip the record, since the old runs point into arrays that
        // were just emptied.
        rec.knots = Interval(-1, 0);
        rec.rems = Interval(-1, 0);
        if (rec.etps.count <= 0 || !RunIn(rec.etps, etps.Count()))
            continue;
        const SurfEtp& e0 = etps[rec.etps.start];
        const Element<T>* el0 = m.ElemAt(e0.elem);
        const EdgTopo t0{e0.elem, e0.loop, e0.edge};
        // The record's first edge decides: if it has only two points it is straight, and the whole
        // record is left without knots.
        if (!el0 || !el0->IsEtpValid(t0) || el0->EdgPntCount(t0) == 2)
            continue;
        const bool grid0 = IsGrid(el0);
        const bool grid1 = rec.etps.count == 2 && IsGrid(m.ElemAt(etps[rec.etps.start + 1].elem));
        if ((rec.etps.count == 1 && !grid0) || (rec.etps.count == 2 && !grid0 && !grid1)) {
            const BaseSeg<T>* seg = el0->EdgSeg(t0);
            ins.Reset();
            if (!seg || !seg->CalcRefineInsert(ins, angle) || ins.Count() == 0)
                continue;
            // The parameters were found along the segment's own direction. If the element runs
            // against the row, they are mirrored within its range: on 0 to 4, a cut at 1 is stored
            // as 3.
            if (e0.orient != -1 && el0->IsOrient() && el0->Orient() != e0.orient)
                for (int k = 0; k < ins.Count(); ++k)
                    ins[k] = seg->EndT() - (ins[k] - seg->StartT());
            rec.knots = Interval(knots.Count(), ins.Count());
            for (int k = 0; k < ins.Count(); ++k)
                knots.Add(ins[k], 16);
            continue;
        }
        // A grid edge alone in its record gets no knots.
        if (rec.etps.count == 1)
            continue;
        // The grid rule: knots added to the first edge until no control
        // point row of the row's surfaces bends by more than the angle.
        std::unique_ptr<BaseSeg<T>> base(el0->CalcSEtpSeg(e0));
        if (!base)
            continue;
        std::unique_ptr<BaseSeg<T>> refined;
        list.Reset();
        int round = 0;
        // Each round tests the row's surfaces with all knots so far and adds one parameter for
        // each bend reported. Surfaces and curve are rebuilt from the unrefined source with the
        // full list, not from the previous round's copies.
        for (;; ++round) {
            bend.Reset();
            int prev = -1;
            for (int q = 0; q < rec.etps.count; ++q) {
                const SurfEtp& e = etps[rec.etps.start + q];
                const auto* g = dynamic_cast<const GridSurface<T>*>(m.ElemAt(e.elem));
                // Neighbouring records of the same surface are tested once, and elements that are
                // not grids are passed over.
                if (e.elem == prev || !g)
                    continue;
                prev = e.elem;
                std::unique_ptr<GridSurface<T>> with;
                if (list.Count() > 0) {
                    // The list is in the first edge's parameters, so it is converted for each
                    // surface. The returned direction decides which of the two knot arguments is
                    // filled; the other stays null.
                    const e_UV dir = g->ConvertEtpToSurT(conv, e, list);
                    with.reset(
                        g->CloneInsertKnot(dir == e_UV_U ? &conv : nullptr, dir == e_UV_U ? nullptr : &conv));
                }
                (with ? with.get() : g)->CalcCpMaxAngleIsoI(bend, e, angle);
            }
            if (bend.Count() == 0)
                break;
            // Knots are added in at most 16 rounds, and a bend still present at the next test
            // stops the row. The knots gathered until then are kept and stored below.
            if (round == kMaxGridRounds) {
                ++stopped;
                break;
            }
            // The bend indices were found with the list already inserted, so they are looked up on
            // the refined curve; the base serves only the first round.
            const BaseSeg<T>& on = refined ? *refined : *base;
            for (int b = 0; b < bend.Count(); ++b)
                list.Add(on.Calc5IsoT(bend[b]), 16);
            // Bends are appended in the order they are found, so sorting keeps the list ascending
            // across rounds.
            std::sort(list.data, list.data + list.Count());
            refined.reset(base->CloneInsertKnot(list));
            if (!refined)
                break;
        }
        if (list.Count() > 0) {
            rec.knots = Interval(knots.Count(), list.Count());
            for (int k = 0; k < list.Count(); ++k)
                knots.Add(list[k], 16);
        }
    }
    return stopped;
}

template <class T>
void RefineDataCell<T>::Draw(const Container<Element<T>>& elems, Vpt<T>& vpt, e_KnotDraw mode,
                             const CSys<T>* cs) const {
    for (int r = 0; r < recs.Count(); ++r) {
        const RefineEdg& rec = recs[r];
        // Runs are checked again because the arrays are public and can be changed independently.
        if (!RunIn(rec.etps, etps.Count()) || !RunIn(rec.knots, knots.Count()))
            continue;
        for (int q = 0; q < rec.etps.count; ++q) {
            const SurfEtp& e = etps[rec.etps.start + q];
            // The records hold element indices, not pointers, so each is checked against the
            // container passed in, which may not be the one they were built from.
            const Element<T>* el = e.elem >= 0 && e.elem < elems.Count() ? elems[e.elem] : nullptr;
            const EdgTopo t{e.elem, e.loop, e.edge};
            if (!el || !el->IsEtpValid(t))
                continue;
            const bool curve = el->Type() < e_ElemType_Triangle;
            const Range<T> range = el->CalcEdgRangeT(t);
            for (int k = 0; k < rec.knots.count; ++k) {
                T v = knots[rec.knots.start + k];
                // Curves are drawn at the stored parameter. Other elements are mirrored within the
                // edge's range when their orientation differs from the record's: on 0 to 4, a knot
                // at 1 is drawn at 3.
                if (!curve && el->Orient() != e.orient)
                    v = range.high - (v - range.low);
                KnotTopo kt;
                kt.etp = t;
                // The knot is not in the element yet, so it has no index and is placed by its
                // parameter.
                kt.knot = -1;
                kt.t = v;
                el->DrawKnot(vpt, kt, mode, 1, IsGrid(el) ? 6 : 4, e_Col(3), cs);
            }
        }
    }
}

// Import reads the arrays in this same order, so changing it breaks stored data. Writing stops at
// the first array that fails.
template <class T>
bool RefineDataCell<T>::Export(MemBlockW& w) const {
    return WriteArr(recs, w) && WriteArr(etps, w) && WriteArr(knots, w) && WriteArr(rems, w);
}

template <class T>
bool RefineDataCell<T>::Import(MemBlockR& r, double /*version*/) {
    // Everything is read into locals and assigned only after the last check, which is what leaves
    // the cell untouched on failure.
    DynamicArray<RefineEdg> a;
    DynamicArray<SurfEtp> b;
    DynamicArray<T> c;
    DynamicArray<int32_t> d;
    if (!ArrayImport(a, a.data, r) || !ArrayImport(b, b.data, r) || !ArrayImport(c, c.data, r) ||
        !ArrayImport(d, d.data, r))
        return false;
    // The runs can be checked only now, because the counts of the later arrays are needed.
    for (int i = 0; i < a.Count(); ++i)
        if (!RunIn(a[i].etps, b.Count()) || !RunIn(a[i].knots, c.Count()) || !RunIn(a[i].rems, d.Count()))
            return false;
    recs = a;
    etps = b;
    knots = c;
    rems = d;
    return true;
}

template <class T>
void RefineDataCell<T>::Copy(const Cell& other) {
    // Accepts this class or one derived from it, which the cast below depends on; for any other
    // cell nothing is copied.
    if (&other == this || !other.IsInherited(kCellKey))
        return;
    const auto& o = static_cast<const RefineDataCell&>(other);
    recs = o.recs;
    etps = o.etps;
    knots = o.knots;
    rems = o.rems;
}

template <class T>
bool RefineDataCell<T>::IsEqual(const Cell& other) const {
    // Stricter than Copy: the keys must be identical, so a cell of a derived class is not equal.
    if (other.CellSKey() != CellSKey())
        return false;
    const auto& o = static_cast<const RefineDataCell&>(other);
    // Equal counts are settled first, so the loops below can index both cells with one counter.
    if (recs.Count() != o.recs.Count() || etps.Count() != o.etps.Count() ||
        knots.Count() != o.knots.Count() || rems.Count() != o.rems.Count())
        return false;
    for (int i = 0; i < recs.Count(); ++i)
        if (!(recs[i].etps == o.recs[i].etps) || !(recs[i].knots == o.recs[i].knots) ||
            !(recs[i].rems == o.recs[i].rems))
            return false;
    for (int i = 0; i < etps.Count(); ++i)
        if (!(etps[i] == o.etps[i]))
            return false;
    for (int i = 0; i < knots.Count(); ++i)
        if (!IsSameCellValue(knots[i], o.knots[i]))
            return false;
    for (int i = 0; i < rems.Count(); ++i)
        if (rems[i] != o.rems[i])
            return false;
    return true;
}

// The method bodies are visible only here and the header declares this instantiation extern, so
// another value type needs its own line in both places.
template class RefineDataCell<double>;

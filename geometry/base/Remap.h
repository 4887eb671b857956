#pragma once
// Translation of point indices from one point table into another, and groups
// of coincident points that a translation turns into one point each. A point
// met for the first time is copied once, so points shared by several
// elements stay shared in the target.

#include <climits>
#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SPointer.h"
#include "geometry/base/Points.h"

// How a remap finds its target points.
enum e_RemapMode : int32_t {
    e_RemapMode_Fast = 0,         // first-use table over the source points
    e_RemapMode_FastNoTable = 1,  // elements already address the target
    e_RemapMode_Leg = 3,          // legacy: every source point copied on first use
    e_RemapMode_LegMarked = 4,    // legacy: only the marked source points
};

// Table entry of a source point not met yet.
inline constexpr int kRemapUnmet = INT_MAX;

// ---- fast remap over elements (bodies in RemapFast.h)
template <class T>
class Element;
// Edge record of an edit operation (EditNurbs.h).
struct ShaEtpI;
// What the legacy remap's marking passes read: sketch curves, polygons,
// surface elements and the picks that name them.
class Curs;
class Pol;
class Surf;
template <class T>
class GeomPick;
// Options of the fast remap over elements.
enum f_RemapFlag : uint32_t {
    f_RemapFlag_None = 0,
    f_RemapFlag_UvMap = 0x1,          // an edit result then renumbers its UV maps (EditNurbs)
    f_RemapFlag_CompactNewPnt = 0x2,  // new-point numbers become 0, 1, 2 ... in order of use
    f_RemapFlag_MergeNewPnt = 0x4,    // new points onto coincident ones (RemapFast.h), numbers without gaps
};

// Runs over one value array: each run is (first, count) in the values.
template <class T>
class ArrIntrArr {
public:
    virtual ~ArrIntrArr() = default;

    int IntrCount() const { return intr.Count(); }
    const Interval& Intr(int i) const { return intr[i]; }
    void Reset() {
        intr.Reset();
        arr.Reset();
    }
    // Appends the values a and b as a new run of two; returns its index.
    int AddIntr2Item(const T& a, const T& b, int stepArr, int stepIntr) {
        const int first = arr.Count();
        arr.Add(a, stepArr);
        arr.Add(b, stepArr);
        intr.Add(Interval(first, 2), stepIntr);
        return intr.Count() - 1;
    }

    DynamicArray<Interval> intr;  // runs
    DynamicArray<T> arr;          // values
};

// Groups of coincident points of one table. Every group is a contiguous run
// of the members; its first member is the point that stands for the group.
template <class T>
class MergePnts : public ArrIntrArr<int> {
public:
    // One entry per point of the table: its group, -1 when none.
    DynamicArray<int> pntGroups;

    // No groups; every one of n points in none.
    void ResetPnts(int n) {
        ArrIntrArr<int>::Reset();
        pntGroups.Reset();
        pntGroups.ReAlloc(n < 0 ? 0 : n);
        for (int i = 0; i < pntGroups.Count(); ++i)
            pntGroups[i] = -1;
    }

    int GroupOf(int p) const { return p >= 0 && p < pntGroups.Count() ? pntGroups[p] : -1; }
    // The point that stands for p: its group's first member, else p itself.
    int Representative(int p) const {
        const int g = GroupOf(p);
        if (g < 0 || g >= intr.Count() || intr[g].count <= 0)
            return p;
        return arr[intr[g].start];
    }

    // Puts b into a's group (a new group (a, b) when a has none). Refused when
    // a is b, b is already grouped, either is outside the table, the points
    // are not within tol of each other on every axis (strictly), or a's group
    // is not the newest one ending the members (groups stay contiguous).
    bool Merge2Pnt(const Points<T>& pts, int a, int b, double tol) {
        const int n = pts.Count() < pntGroups.Count() ? pts.Count() : pntGroups.Count();
        if (a == b || a < 0 || b < 0 || a >= n || b >= n)
            return false;
        if (pntGroups[b] >= 0)
            return false;
        if (!IsNearEach(pts[a].pos, pts[b].pos, tol))
            return false;
        const int g = pntGroups[a];
        if (g < 0) {
            const int ng = AddIntr2Item(a, b, 8, 4);
            pntGroups[a] = pntGroups[b] = ng;
            return true;
        }
        if (g != intr.Count() - 1 || intr[g].start + intr[g].count != arr.Count())
            return false;
        arr.Add(b, 8);
        ++intr[g].count;
        pntGroups[b] = g;
        return true;
    }

    // ---- finding the groups (bodies in MergePnts.cpp)

    // Groups the coincident points of the picked edges (record state 1) of
    // the listed elements: element by element in list order, the points of
    // its picked edges, then those of later listed elements whose boxes
    // overlap within tol, each point once and only while ungrouped; every
    // point of the element itself absorbs the later ones within the box
    // (greedy, the earliest point stands for its group). With skipColour,
    // elements of sketch colour 1000 take no part. Listed indices outside
    // elems or without records are passed over. False when nothing grouped.
    bool AllocMPnts(const Points<T>& pts, const Container<Element<T>>& elems, const DynamicArray<int>& list,
                    const Container<DynamicArray<ShaEtpI>>& etpI, bool skipColour, double tol);
    // The edge collapses to one point once the groups are merged: every
    // topological point in the first one's group, or, when that is in none,
    // a single topological point or all of one index. False for an edge
    // without points.
    bool IsEdgSingular(const Element<T>& el, const EdgTopo& e) const;
};

// Sketch colour of elements the weld may be told to leave alone.
inline constexpr int kSketchColourNoMerge = 1000;

// The translation table of one copy from a source table into a target.
template <class T>
class Remap {
public:
    // Legacy: one entry per source point; mode 3 marks every one for copying,
    // mode 4 none (the caller marks those it will look up, MarkLeg). The target
    // reserves room for all source points.
    Remap(Points<T>& target_, const Points<T>& source_, e_RemapMode mode_)
        : mode(mode_), target(target_), source(&source_) {
        const int n = source_.Count();
        table.ReAlloc(n);
        const int fill = mode_ == e_RemapMode_Leg ? -1 : kRemapUnmet;
        for (int i = 0; i < n; ++i)
            table[i] = fill;
        target.ReAllocMem(target.Count() + n);
    }
    // Fast: with a source and mode 0 every source point starts unmet; else the
    // table stays empty.
    Remap(Points<T>& target_, const Points<T>* source_, e_RemapMode mode_, const MergePnts<T>* merge_)
        : mode(mode_), target(target_), source(source_), merge(merge_) {
        if (source_ && mode_ == e_RemapMode_Fast) {
            table.ReAlloc(source_->Count());
            for (int i = 0; i < table.Count(); ++i)
                table[i] = kRemapUnmet;
        }
    }
    virtual ~Remap() = default;

    Remap(const Remap&) = delete;
    Remap& operator=(const Remap&) = delete;

    // Marks source point p for copying on first use; false outside the table.
    bool MarkLeg(int p) {
        if (p < 0 || p >= table.Count())
            return false;
        if (table[p] == kRemapUnmet)
            table[p] = -1;
        return true;
    }

    // Marks, for a mode-4 remap, every control point of each picked element:
    // every segment point of a picked curve (curve picks), every corner of a
    // picked polygon (polygon picks), every control point of a picked surface
    // element (surface picks; a flat surface's boundary loops). Picks of
    // other kinds or naming no element are passed over. Bodies in
    // RemapLegInit.cpp (double only).
    void IniCursLeg(const Curs& curs, const Container<GeomPick<T>>& picks);
    void IniPolysLeg(const Container<Pol>& pols, const Container<GeomPick<T>>& picks);
    void IniNurbsLeg(const Container<Surf>& surfs, const Container<GeomPick<T>>& picks);

    // Legacy remap of every index of a list, in place; -1 stays -1. False when
    // some index could not be remapped (outside the source, or never marked);
    // such an index is left as it was.
    bool RemapPntLegacy(DynamicArray<int>& list) {
        if (!source)
            return false;
        bool ok = true;
        for (int i = 0; i < list.Count(); ++i)
            ok &= target.RemapPntLegacy(list[i], table, *source, list.Count());
        return ok;
    }
    // Legacy remap of one reference, or of an array or grid of references.
    template <class R>
    bool RemapP_Leg(R& refs, int reserve = 1) {
        if (!source)
            return false;
        if constexpr (
            requires { refs.Count(); } || requires { refs.CountU(); })
            return target.RemapP_Leg(refs, table, *source);
        else
            return target.RemapP_Leg(refs, table, *source, reserve);
    }

    // Target index of source point p, made on first use: at pos with point
    // state 1 and the source's host link when a position is given; else at the
    // source position, keeping a host link (state -1) or as a new point
    // (state 2). UV entries come along unless p is in a merge group. -1 when p
    // is outside the source or the table.
    int RemapOldPntFast(int p, const Vec3<T>* pos = nullptr) {
        if (!source || p < 0 || p >= table.Count() || p >= source->Count())
            return -1;
        int& e = table[p];
        if (e >= 0 && e != kRemapUnmet)
            return e;
        const Pnt<T>& s = (*source)[p];
        Pnt<T> n;
        if (pos) {
            n.pos = *pos;
            n.state = e_PntState_Moved;
            n.hostPnt = s.hostPnt;
        } else {
            n.pos = s.pos;
            n.hostPnt = s.hostPnt;
            n.state = s.hostPnt ? e_PntState_HostNurbs : e_PntState_New;
        }
        if (!(merge && merge->GroupOf(p) >= 0))
            n.uv = target.CopyUvRun(*source, s.uv);
        const int k = target.AddPoint(n, table.Count());
        table[p] = k;
        return k;
    }

    // Copies a run of source UV entries into the target: the new run, or
    // (-1, 0) when nothing was copied.
    Interval RemapUvFast(const Interval& run) { return source ? target.CopyUvRun(*source, run) : Interval(); }
    // The run's entries, then those of the point's run whose map is not among
    // the entries copied so far.
    Interval RemapUvFast(const Interval& run, const Interval& pntRun) {
        if (!source)
            return Interval();
        Interval out = target.CopyUvRun(*source, run);
        const Interval p = source->UvRun(pntRun);
        for (int k = p.start; k < p.start + p.count; ++k) {
            const PntUv<T>& e = source->uvs[k];
            if (out.count > 0 && target.HasUvMap(out, e.map))
                continue;
            target.uvs.Add(e, p.count);
            if (out.count == 0)
                out = Interval(target.uvs.Count() - 1, 0);
            ++out.count;
        }
        return out;
    }

    // ---- fast remap over elements (bodies in RemapFast.h)

    // Translates the references of elems[first ...] from the source table into
    // the target: each source point is copied once, new-point numbers become
    // the blank points appended for them, references without a point get one.
    // With source elements and a UV-name count, references that have no UV
    // entries of their own take them from the source element's UV record.
    // Afterwards every element's index is its place in elems. False when some
    // reference could not be resolved (its point outside the source or the
    // table); it is then left as it was.
    bool AllocRemapFast(Container<Element<T>>& elems, int first, const Container<Element<T>>* srcElems,
                        int uvNameCnt, f_RemapFlag flags);
    // Resolves the reference at one shared position of an element (and its
    // twin); false when it could not be resolved.
    bool RemapShaPFast(Element<T>& elem, const PntTopo& topo);

    // Per-thread scratch arrays of the remap; a user empties them first and
    // must not nest remaps on one thread while holding them.
    SMBUFF_SCOPE_SL(PtBuff_GetScopeSL, DynamicArray<PntTopo>)
    SMBUFF_SCOPE_SL(IntBuff_GetScopeSL, DynamicArray<int>)

    e_RemapMode mode;
    Points<T>& target;
    const Points<T>* source = nullptr;
    const MergePnts<T>* merge = nullptr;
    DynamicArray<int> table;  // per source point: target index, -1 to copy, unmet

private:
    // Blank target points appended for new-point numbers: number n is target
    // point newBase + n.
    int newBase = 0;
    int newCnt = 0;
};

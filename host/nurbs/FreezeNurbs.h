#pragma once
// The freeze operation: a model's NURBS curves become chains of straight
// segments, flat surfaces one polygon with holes, grid surfaces grids of
// quads (triangles where a cell collapses). Surfaces sharing an edge keep
// sharing their sampled points along it. Triangles, quads and islands of the
// source are left alone.
//
// Bodies by phase: FreezeNurbs.cpp (the conversion and the cell),
// FreezeNurbsFlat.cpp (flat surfaces), FreezeNurbsGrid.cpp (grid surfaces),
// FreezeNurbsWeld.cpp (shared edges and the weld along them).

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/ShaEdg.h"

class FreezeOpt;

// The frozen form of one source surface, sampled at construction.
template <class T>
class FrezeESur : public SrcShaElem<T> {
public:
    FrezeESur(Container<ShaEdg<T>>* edgs, const Element<T>* src, int n, int d)
        : SrcShaElem<T>(edgs, src, n), div(d) {}

    // Every sampled point still without a point gets a new index.
    virtual void Merge(NewPntCnt& /*cnt*/) {}
    // Samples were made and all of them are finite: only then does the
    // record stand in for its source.
    virtual bool IsSampled() const = 0;
    // Upper bound of the number of output elements.
    virtual int CalcFreezeOutMaxCnt() const = 0;
    // Appends the output elements over table.
    virtual void CalcFreezeSurfOut(Container<Element<T>>& out, Points<T>& table, int reserve) const = 0;
    // Sampled points along flat edge e.
    virtual int ElemEdgFPntCount(int e) const = 0;
    // The i-th sampled point of flat edge e of loop, counted backwards when
    // reversed; null outside the samples.
    virtual PntPos<T>* ElemEdgFPntPM(int loop, int e, int i, bool reversed) = 0;

    // One freeze edge per pair of coinciding curved edges of oriented
    // surfaces with records (records indexed by source element).
    static void CreateFEdge(Container<ShaEdg<T>>& edges, Container<FrezeESur<T>>& records,
                            const Nurbs<T>& src);
    // Welds the samples of both sides of every shared edge, then numbers
    // what is left.
    static void Merge(NewPntCnt& cnt, Container<FrezeESur<T>>& records, Container<ShaEdg<T>>& edges);

    int32_t div;  // divisions per iso interval the samples were made with
};

// A flat surface: its boundary sampled loop by loop.
template <class T>
class FrezeFlatESur : public FrezeESur<T> {
public:
    FrezeFlatESur(const Element<T>& surf, Container<ShaEdg<T>>* edgs, int d);

    bool IsFlatSur() const override { return true; }
    bool IsSampled() const override;
    int CalcFreezeOutMaxCnt() const override { return 1; }
    void CalcFreezeSurfOut(Container<Element<T>>& out, Points<T>& table, int reserve) const override;
    int ElemEdgFPntCount(int e) const override { return e >= 0 && e < edges.Count() ? edges[e].count : 0; }
    PntPos<T>* ElemEdgFPntPM(int loop, int e, int i, bool reversed) override;

    DynamicArray<Interval> loops;  // per loop with samples, into pnts
    DynamicArray<Interval> edges;  // per element edge, flat order
    ObjectArray<PntPos<T>> pnts;

private:
    // The source loop that flat edge e belongs to; -1 outside.
    int LoopOfEdge(int e) const;
};

// A Bezier or NURBS surface: a grid of samples, u outer.
template <class T>
class FrezeGridESur : public FrezeESur<T> {
public:
    FrezeGridESur(const Element<T>& surf, Container<ShaEdg<T>>* edgs, int d);

    bool IsGridSur() const override { return true; }
    void Merge(NewPntCnt& cnt) override;
    bool IsSampled() const override;
    int CalcFreezeOutMaxCnt() const override { return grid.nu * grid.nv; }
    void CalcFreezeSurfOut(Container<Element<T>>& out, Points<T>& table, int reserve) const override;
    int ElemEdgFPntCount(int e) const override;
    PntPos<T>* ElemEdgFPntPM(int loop, int e, int i, bool reversed) override;

    ObjectGrid<PntPos<T>> grid;
};

template <class T>
class FreezeNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "FREEZED")
    static Cell* Create() { return new FreezeNurbs; }
    double DataVer() const override { return 2020.0; }

    FreezeNurbs() = default;
    explicit FreezeNurbs(const Nurbs<T>& src) : EditNurbs<T>(src) {}
    ~FreezeNurbs() override = default;

    // A freeze option set becomes the options; anything else goes to the
    // base (the source model).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edit, then from another freeze: tolerance, workers, the counts of
    // the last conversion and the options. The sampling records are the
    // conversion's own and are not taken.
    void Copy(const Cell& other) override;
    // Most polygons one conversion may make: past it nothing is made, and
    // overPolys tells how many it would have been.
    static constexpr int64_t kMaxOutPolys = int64_t(1) << 20;

    // The conversion by "Mode", "Div" and "Angle" (Fixed at 8 without
    // options).
    void Alloc() override;
    // The conversion of src at d divisions per iso interval; with del the
    // converted source elements go to the delete list. A source that gives
    // no finite samples stays as it is. False, with nothing made and
    // overPolys set, when the result would pass kMaxOutPolys.
    bool AllocFixed(const Nurbs<T>& src, int d, bool del);
    // The polygons AllocFixed makes of src at d divisions at most: one per
    // curve and flat surface, one per grid cell of every grid surface.
    static int64_t CalcOutPolyCount(const Nurbs<T>& src, int d);
    // Adaptive mode: src refined by "Angle", then one division per iso
    // interval; the refinement's replaced elements are deleted.
    void AllocAdaptive(const Nurbs<T>& src);
    // The source's iso display when "ShowIso" is set.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    // A new vault record (VaultObj): tolerance, class key, copies of the
    // options, the source and this result; the caller owns it.
    const Cell* Vault() const override;

    const FreezeOpt* Opt() const;

    // The edit's tolerance (a replay sets it there too).
    using EditNurbs<T>::tol;
    // Workers sampling the surfaces: 1 on the calling thread, -1 as many as
    // the element count merits, else that many.
    int workers = 1;
    // Polygons the last conversion would have made when it passed
    // kMaxOutPolys, else 0.
    int64_t overPolys = 0;
    // Curves and surfaces the last conversion left as they were: they gave
    // no finite samples.
    int keptSrcs = 0;
    Container<FrezeESur<T>> surfs;  // per source element, null for non-surfaces
    Container<ShaEdg<T>> shaEdgs;

private:
    SSlave<Cell> m_opt;
};

extern template class FrezeESur<double>;
extern template class FrezeFlatESur<double>;
extern template class FrezeGridESur<double>;
extern template class FreezeNurbs<double>;

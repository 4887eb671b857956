#pragma once
// The minimise: curves and flat boundaries lose corner points where they
// continue within the corner angle and knots whose removal keeps the shape
// within the threshold; adjacent flat pieces whose normals differ by less
// than the corner angle merge into one flat surface (written back as a
// triangle, quad or polygon island when its boundary is straight); rows of
// grid surfaces joined across shared edges lose the knots every surface of
// the row can lose, and are welded again afterwards. Points on unpicked
// edges are never removed.
//
// One optimiser element per curve, flat group or grid surface holds its
// source, its result and the removed knots; the shared-edge records tie the
// results' edges to their neighbours for the weld.
//
// Bodies: MinimizeNurbs.cpp (the run, the shared edges, drawing, vault),
// MinimizeElems.cpp (curves and flat groups), MinimizeGrid.cpp (grid
// surfaces and the knot rows).

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/offset/ShaEdg.h"
#include "geometry/offset/surfaces/OSur.h"

class OptimizeOpt;
template <class T>
class MinimizeNurbs;
template <class T>
class FlatSurface;
template <class T>
class GridSurface;

// Point flags of the minimise.
inline constexpr f_RemPnt kRemPntReduced = 0x1;  // the point was dropped
inline constexpr f_RemPnt kRemPntFixed = 0x2;    // the point may not go

// One shared edge: the left (A) and right (B) results' edges, their slots
// in the optimiser elements' tables and whether its row was handled.
template <class T>
class MinimizeEdge : public ShaEdg<T> {
public:
    int32_t leftSlot = -1;
    int32_t rightSlot = -1;
    bool handled = false;

    void Draw(Vpt<T>& /*vpt*/, const CSys<T>* /*cs*/) const override {}
    // Welds the two results along this edge when both are written: grid to
    // grid, or a flat result taking the grid's edge first.
    void WeldEdgOut(NewPntCnt& cnt) const;
};

// The base of the optimiser elements.
template <class T>
class MinElem : public SrcShaElem<T> {
public:
    MinElem(MinimizeNurbs<T>& op, const Element<T>* src);
    ~MinElem() override = default;

    virtual bool IsOutElem() const = 0;
    // The result handed to the caller (owned from then on); null when none.
    virtual Element<T>* WriteOutElem() = 0;
    virtual int SrcElemCnt() const { return 1; }
    virtual int SrcElemI(int /*i*/) const { return this->srcElem ? this->srcElem->elemIndex : -1; }
    virtual const Element<T>* OutElem() const = 0;
    virtual Element<T>* OutElemM() = 0;

    // Every point of the source's unpicked edges made fixed.
    void AllocNonRemovableUnSelEdgPnt(int elem);
    // The slots of the result's edges that came from picked shared edges,
    // each filling its side of the shared-edge record with orientation o.
    void AllocShaEdg(int o);

    MinimizeNurbs<T>& op;
};

template <class T>
class CurOptimElem : public MinElem<T> {
public:
    CurOptimElem(MinimizeNurbs<T>& op, int elem);
    bool IsOutElem() const override { return result != nullptr; }
    Element<T>* WriteOutElem() override { return result.release(); }
    const Element<T>* OutElem() const override { return result.get(); }
    Element<T>* OutElemM() override { return result.get(); }
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    // Removed knots: per edge key (element high, edge low) the count of
    // each knot value.
    std::map<uint64_t, std::map<T, int>> knots;
    std::unique_ptr<Element<T>> result;
};

template <class T>
class FSurOptimElem : public MinElem<T> {
public:
    FSurOptimElem(MinimizeNurbs<T>& op, int seed);
    bool IsFlatSur() const override { return true; }
    bool IsOutElem() const override { return result != nullptr; }
    // A straight result as a triangle, quad or polygon island (the flat
    // result stays here); a curved one as it is.
    Element<T>* WriteOutElem() override;
    int SrcElemCnt() const override { return group.Count(); }
    int SrcElemI(int i) const override { return i >= 0 && i < group.Count() ? group[i] : -1; }
    const Element<T>* OutElem() const override;
    Element<T>* OutElemM() override;
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    DynamicArray<int> group;  // source elements, the seed first
    DynamicArray<KnotTopo> knots;
    std::unique_ptr<FlatSurface<T>> merged;
    std::unique_ptr<FlatSurface<T>> result;
    std::unique_ptr<Element<T>> face;

private:
    void AllocNonRemovableCornPnt(int seed);
    void AllocFSurGrp(double angle, int seed);
    void AllocFSur(double angle, double knot);
};

template <class T>
class GSurOptimElem : public MinElem<T> {
public:
    GSurOptimElem(MinimizeNurbs<T>& op, int elem);
    bool IsGridSur() const override { return true; }
    bool IsOutElem() const override { return edit != nullptr; }
    Element<T>* WriteOutElem() override;
    const Element<T>* OutElem() const override;
    Element<T>* OutElemM() override;
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;

    // The knot rows of every untreated shared edge of this surface, then the
    // result: the copy without the listed knots.
    void AllocOptGSur(double thresh);
    // The list of knot indices this surface loses in the direction of edge.
    void AllocRemoveKnotI(const DynamicArray<int>& cands, const FwdEdgI& fwd, int edge);

    std::unique_ptr<DynamicArray<int>> remU;
    std::unique_ptr<DynamicArray<int>> remV;
    std::unique_ptr<GridSurface<T>> edit;
    std::unique_ptr<Element<T>> result;

private:
    void AllocEditGSur();
};

template <class T>
class MinimizeNurbs : public EtpNurbs<T> {
    CELL_DECLARE_KEYS(EtpNurbs<T>, "OPTIMNURBD")
    static Cell* Create() { return new MinimizeNurbs; }
    double DataVer() const override { return 2020.0; }

    MinimizeNurbs() = default;
    // Minimize: every edge of every element, run at once.
    MinimizeNurbs(const Nurbs<T>& model, const OptimizeOpt& opt, double tolerance);
    ~MinimizeNurbs() override;

    // An OptimizeOpt becomes the options; anything else goes to the edge
    // operation.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The edge records and shared edges, then AllocReduce.
    void Alloc() override;
    // False without options.
    bool AllocReduce();
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    const OptimizeOpt* Opt() const;
    // "CornAngle" when "Corn" is on, else 0; "KnotThresh" when "Knot" is on,
    // else 0.
    double CornAngle() const;
    double KnotThresh() const;

    DynamicArray<int> groupOf;        // per source element: its group's seed, -1 free
    DynamicArray<f_RemPnt> pntFlags;  // per source point
    Container<ShaEdg<T>> shaEdgs;     // MinimizeEdge, one slot per shared edge
    Container<MinElem<T>> optElems;

private:
    SSlave<Cell> m_opt;
};

extern template class MinimizeNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(MinimizeNurbs<double>::kCellKey == 0x400364ba041bd460ull);

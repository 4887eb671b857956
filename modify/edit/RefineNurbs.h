#pragma once
// The refinement: knots inserted into curve segments and into the edges of
// flat, Bezier and NURBS surfaces, and knot indices removed, as the data
// cell's records say. Without records every curve and surface edge of the
// model is refined by the angle rule ("Adaptive"); with records from the
// Refine Edge tool, "Adaptive" recomputes their knots and "Manual" uses
// their own. Faces named by a record become flat surfaces over the same
// points, so their edges can take curved segments. A row of grid surfaces
// gets the same knots on every surface, and its shared edges are welded
// again afterwards.
//
// Bodies: RefineNurbs.cpp (the run, drawing, vault), RefineNurbsEdg.cpp (one
// record on one edge of each kind).

#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "modify/edit/RefineDataCell.h"

class RefineOpt;

template <class T>
class RefineNurbs : public EditNurbs<T> {
    CELL_DECLARE_KEYS(EditNurbs<T>, "REFINENURBD")
    static Cell* Create() { return new RefineNurbs; }
    double DataVer() const override { return 2020.0; }

    // The angle the rule runs with is held to 1 degree .. 180 degrees.
    static constexpr double kMinAngle = 0.017453292519943295;
    static constexpr double kMaxAngle = 3.141592653589793;
    static constexpr double kDefaultAngle = 0.17453292519943295;

    RefineNurbs() = default;
    // Refine: the model, the options and an empty data cell, run at once.
    RefineNurbs(const Nurbs<T>& src, const RefineOpt& opt, double tolerance);
    ~RefineNurbs() override = default;

    // A data cell is copied in, a RefineOpt becomes the options, anything
    // else goes to the edit base (the model).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Alloc() override;
    // The knot display: the planned knots ("Adaptive") or the refined ones.
    void Draw(Vpt<T>& vpt, const CSys<T>* cs) const override;
    const Cell* Vault() const override;

    // ---- one record on one edge (RefineNurbsEdg.cpp)

    void RefineCurSeg(int elem, const SurfEtp& e, const RefineEdg& rec);
    void RefineFSurEdg(int elem, const SurfEtp& e, const RefineEdg& rec);
    void RefineGSurEdg(int elem, const SurfEtp& e, const RefineEdg& rec);
    // Removal indices of the old knot vector onto the new one, by value
    // (the first equal knot, -1 when none; reversed counts from the end),
    // sorted.
    static void ReAllocKnotIBuff(DynamicArray<int>& out, const IntrArr<int>& idx, const BKnot<T>& newK,
                                 const BKnot<T>& oldK, bool reversed);

    RefineDataCell<T> data;
    DynamicArray<int> elemMap;  // per source element: its refined copy, -1 none
    // Rows of grid surfaces the angle rule stopped refining at its round
    // limit, for the tool to tell.
    int roundsCut = 0;

private:
    const RefineOpt* Opt() const;

    SSlave<Cell> m_opt;
    DynamicArray<bool> m_dirDone;  // per result element: U, V refined
};

extern template class RefineNurbs<double>;

// The class key is stored in files: it must never move.
static_assert(RefineNurbs<double>::kCellKey == 0x153188bc2d8fcf03ull);

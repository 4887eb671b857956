#pragma once
// The topology display: which surface edges of a model are open or shared,
// which curve ends are free or connected, and index labels of elements,
// edges and points. It reads the model and never changes it.

#include <cstdint>

#include "data_structures/cell/ContCells.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/Nurbs.h"

class TopologyOpt;

// Items of "Mode" ("Show").
enum e_TopoSelMode : int32_t {
    e_TopoSel_None = 0,
    e_TopoSel_OpenSurfEdg = 1,
    e_TopoSel_SharedSurfEdg = 2,
    e_TopoSel_CurEnds = 3,
    e_TopoSel_FreeCurEnds = 4,
    e_TopoSel_LinkedCurEnds = 5,
};

class TopologyNurbs : public Nurbs<double> {
    CELL_DECLARE_KEYS(Nurbs<double>, "TOPONURBD")
    static Cell* Create() { return new TopologyNurbs; }

    TopologyNurbs() = default;
    ~TopologyNurbs() override = default;

    // A TopologyOpt becomes the options, a model the one analysed (it must
    // outlive this, or the link reads null); other cells are ignored.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The records of "Mode"; nothing without options or model. The model's
    // corner table must be current for the curve-end modes.
    void Alloc() override;
    // The records in colour 3 and the index labels the options ask for.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) const override;
    const Cell* SelOutCellP() const override { return &result; }
    const Cell* Vault() const override;

    const Nurbs<double>* Model() const { return static_cast<const Nurbs<double>*>(m_model.Get()); }
    const TopologyOpt* Opt() const;

    // Per record (element, loop, edge, point, 0, 0, -1): an edge in the
    // surface modes, a curve end (start: edge 0 point 0; end: the last
    // segment and its last control point) in the curve modes.
    DArPtCell result;

private:
    void AddSurfEdges(const Nurbs<double>& m, bool shared);
    void AddCurEnds(const Nurbs<double>& m, int mode);

    SSlave<Cell> m_model;
    SSlave<Cell> m_opt;
};

// The class key is stored in files: it must never move.
static_assert(TopologyNurbs::kCellKey == CellKeyOf("TOPONURBD"));

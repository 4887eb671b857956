#pragma once
// The corner round: picked corners of curves and of flat faces (triangles,
// quads, polygon islands, flat surfaces) filleted, chamfered or blended by
// each corner's value. Each touched curve is replaced by its rounded copy,
// each touched face by one flat surface with its rounded loops and its other
// loops unchanged.

#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/offset/curves/Pt0ParamSel.h"
#include "geometry/offset/loops/RoundLoop.h"

class RCornOpt;

class RoundCornNurbs : public EditNurbs<double> {
    CELL_DECLARE_KEYS(EditNurbs<double>, "RCORNNURBD")
    static Cell* Create() { return new RoundCornNurbs; }
    double DataVer() const override { return 2020.0; }

    RoundCornNurbs() = default;
    ~RoundCornNurbs() override;

    // A Pt0ParamSel is copied as the picked corners (records naming no
    // element, loop or edge of the source are dropped at Alloc), an RCornOpt
    // becomes the options, any other model the source.
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Alloc() override;
    // Every corner's preview in the current mode.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) const override;
    const Cell* Vault() const override;

    const RCornOpt* Opt() const;

    Pt0ParamSel<double> sel;
    Container<RoundLoop<double>> rloops;  // one per run of one element loop
    Container<RCorn<double>> corns;
    Container<BaseSeg<double>> segs;
    DynamicArray<EdgTopo> roundEdges;  // the round segments in the result

private:
    // The records that name a corner the source has, in order.
    void DropForeignPicks(const Nurbs<double>& src);
    SSlave<Cell> m_opt;
};

#pragma once
// The curve offset: picked edges of planar curves and surface outlines
// offset in the plane of an axis view by each pick's distance, to one side
// or both, refined, connected and written as new curves; with "Delete" the
// picked curves are replaced and their unpicked segments come back as
// curves of their own.

#include <memory>

#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/offset/loops/OLoops.h"

class OCurOpt;

class OffsetCurNurbs : public EtpNurbs<double> {
    CELL_DECLARE_KEYS(EtpNurbs<double>, "OCURNURBD")
    static Cell* Create() { return new OffsetCurNurbs; }
    double DataVer() const override { return 2020.0; }

    OffsetCurNurbs() = default;
    ~OffsetCurNurbs() override;

    // An OCurOpt becomes the options (it must outlive this); anything else
    // goes to the edge operation (the source model, the picked edges with
    // their distances).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    // The offset of the picked edges; nothing without source, options or
    // picks.
    void Alloc() override;
    // The offset samples while "ShowIso" is on.
    void Draw(Vpt<double>& vpt, const CSys<double>* cs) const override;
    bool IsRemoveEditElemI() const override;
    const Cell* Vault() const override;

    const OCurOpt* Opt() const;
    const OLoops<double>* OffsetLoops() const { return m_loops.get(); }

private:
    SSlave<Cell> m_opt;
    std::unique_ptr<OLoops<double>> m_loops;  // of the last run, for drawing
};

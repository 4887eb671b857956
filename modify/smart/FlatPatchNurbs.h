#pragma once
// The flat patch: the picked edges copied as curves, welded end to end, and
// the closed loops they form in the plane of an axis view filled with flat
// surfaces, loops inside loops becoming holes with "Holes"; with "RemCur"
// the picked curves go and the unpicked edges of their elements stay as
// curves.

#include <memory>

#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

class FlatPatchOpt;
template <class T>
class MergeNurbs;

class FlatPatchNurbs : public EtpNurbs<double> {
    CELL_DECLARE_KEYS(EtpNurbs<double>, "FLATPATCHD")
    static Cell* Create() { return new FlatPatchNurbs; }
    double DataVer() const override { return 2020.0; }

    FlatPatchNurbs();
    ~FlatPatchNurbs() override;

    // A FlatPatchOpt becomes the options; anything else goes to the edge
    // operation (the source, the picked edges).
    SSlave<Cell> ProcessObj(const Cell& message) override;
    void Alloc() override;
    // The surfaces of the picked edges; nothing for an empty selection.
    void AllocFlatPatch(double tolerance);
    bool IsRemoveEditElemI() const override;
    const Cell* Vault() const override;

    const FlatPatchOpt* Opt() const;
    // How many loops gave no surface in the last run.
    int skippedLoops = 0;

private:
    SSlave<Cell> m_opt;
    Nurbs<double> m_inner;                         // the picked edges as curves
    std::unique_ptr<MergeNurbs<double>> m_merged;  // the inner curves welded
};

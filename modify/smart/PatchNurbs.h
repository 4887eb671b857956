#pragma once
// The patch: at most one NURBS surface from picked curves, lofted through U
// sections or built through a net of U and V curves with their crossings.
// A surface the kernel refuses adds nothing; the operation is still written
// (with the curve removal of "RemCur" when the caller asked for it).

#include "foundation/Container.h"
#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

class PatchOpt;

class PatchNurbs : public EtpNurbs<double> {
    CELL_DECLARE_KEYS(EtpNurbs<double>, "PATCHNURBD")
    static Cell* Create() { return new PatchNurbs; }
    double DataVer() const override { return 2020.0; }

    PatchNurbs() = default;
    // The loft through the U sections (copies taken), closed in U with
    // "Closed" of opt.
    PatchNurbs(const Nurbs<double>& src, const Container<BaseSeg<double>>& u, const PatchOpt& opt,
               double tol);
    // The surface through the net: U curves, V curves and the grid of their
    // crossings (rows along V, columns along U).
    PatchNurbs(const Nurbs<double>& src, const Container<BaseSeg<double>>& u,
               const Container<BaseSeg<double>>& v, const DynamicGrid<Vec3<double>>& cross, double tol);
    ~PatchNurbs() override = default;

    SSlave<Cell> ProcessObj(const Cell& message) override;
    bool IsRemoveEditElemI() const override { return delSrcElems.Count() > 0; }
    const Cell* Vault() const override;

    // Whether a surface was made.
    bool HasSurface() const { return elems.Count() > 0 && elems[0] != nullptr; }

    // The U curves copied as NURBS segments off the model's points, with one
    // knot vector.
    static void CopyUnified(Container<BaseSeg<double>>& out, const Container<BaseSeg<double>>& in);

private:
    SSlave<Cell> m_opt;
};

/*
 * Builds a result of at most one NURBS surface, either lofted through U sections or fitted through
 * a net of U and V curves. Each constructor tries the surface in a unique_ptr and hands it to
 * AddPatchSurface only on success, so a refusal leaves elems empty and frees the attempt. The
 * options kept in m_opt serve Vault and can be replaced by a message.
 */
#include "modify/smart/PatchNurbs.h"

#include <memory>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "modify/smart/SmartVault.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/PatchOpt.h"

namespace {

// The surface added as the result's one element, its points new ones.
void AddPatchSurface(PatchNurbs& op, std::unique_ptr<NurbsSurface<double>> s) {
    s->RefreshNoPnt(op.pnts);
    s->RefreshBox();
    s->elemIndex = 0;
    // The element list takes over the surface here, so the unique_ptr must let go of it.
    op.elems.Add(s.release(), 1);
}

}  // namespace

void PatchNurbs::CopyUnified(Container<BaseSeg<double>>& out, const Container<BaseSeg<double>>& in) {
    out.Reset();
    // Null inputs are skipped, so out can end up shorter than in; the loft constructor compares
    // the two counts and makes no surface when they differ.
    for (const BaseSeg<double>* s : in)
        if (s) {
            BaseSeg<double>* c = NurbsSegment<double>::CloneNSeg(*s);
            c->DirtyPnt();
            out.Add(c, in.Count());
        }
    if (out.Count() > 1)
        BaseSeg<double>::UnifyKnots(out);
}

PatchNurbs::PatchNurbs(const Nurbs<double>& src, const Container<BaseSeg<double>>& u, const PatchOpt& opt,
                       double tolerance)
    : EtpNurbs<double>(src) {
    tol = tolerance;
    m_opt = static_cast<const Cell&>(opt);
    Container<BaseSeg<double>> secs;
    CopyUnified(secs, u);
    auto s = std::make_unique<NurbsSurface<double>>(&pnts);
    if (secs.Count() >= 2 && secs.Count() == u.Count() &&
        s->AllocLoftSegU(secs, smart::OptOn(&opt, PatchOpt::kClosed, false), nullptr, nullptr))
        AddPatchSurface(*this, std::move(s));
    RemapPntUv(f_RemapFlag_UvMap);
}

PatchNurbs::PatchNurbs(const Nurbs<double>& src, const Container<BaseSeg<double>>& u,
                       const Container<BaseSeg<double>>& v, const DynamicGrid<Vec3<double>>& cross,
                       double tolerance)
    : EtpNurbs<double>(src) {
    tol = tolerance;
    // The grid holds one row per V curve and one column per U curve.
    if (u.Count() < 2 || v.Count() < 2 || cross.CountU() != v.Count() || cross.CountV() != u.Count())
        return;
    auto s = std::make_unique<NurbsSurface<double>>(&pnts);
    // The detour through float makes the tolerance the single precision value, just under 1e-5.
    if (s->AllocPatchRefine(u, v, cross, double(float(1e-5)), false))
        AddPatchSurface(*this, std::move(s));
    RemapPntUv(f_RemapFlag_UvMap);
}

SSlave<Cell> PatchNurbs::ProcessObj(const Cell& message) {
    if (message.IsInherited(PatchOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EtpNurbs<double>::ProcessObj(message);
}

const Cell* PatchNurbs::Vault() const {
    return smart::EtpVaultOf(*this, kCellKey, m_opt.Get());
}

// Edge rounds of the older mesh round, least form (see RoundEdg.h).

#include "geometry/offset/RoundEdg.h"

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/surface/FSurf.h"
#include "geometry/surface/NSurf.h"
#include "geometry/surface/NurbsSurface.h"

int DrawRoundPieces(Polys& out, Container<NurbsSurface<double>>& patches,
                    Container<NurbsCurve<double>>& faces, const Surf* src) {
    int added = 0;
    for (int i = 0; i < patches.Count(); ++i) {
        NurbsSurface<double>* s = patches.items[i];
        patches.items[i] = nullptr;
        if (s == nullptr)
            continue;
        auto* ns = new NSurf(out.pnts);
        ns->surf.MoveObj(s);
        if (src != nullptr)
            ns->SetElemSketchMat(-1, src->sketch, src->mat);
        out.surfs.Add(ns, out.surfs.Count() + 8);
        ++added;
    }
    patches.Reset();
    for (int i = 0; i < faces.Count(); ++i) {
        NurbsCurve<double>* c = faces.items[i];
        faces.items[i] = nullptr;
        if (c == nullptr)
            continue;
        auto* fs = new FSurf(out.pnts);
        fs->loops.Add(c, 1);
        if (src != nullptr)
            fs->SetElemSketchMat(-1, src->sketch, src->mat);
        if (!fs->IsValid()) {
            delete fs;
            continue;
        }
        out.surfs.Add(fs, out.surfs.Count() + 8);
        ++added;
    }
    faces.Reset();
    return added;
}

RoundEdg::RoundEdg(SEdg& e, Points<double>& /*target*/, int roundMode, double /*tol*/, int /*count*/)
    : edge(&e), mode(roundMode) {}

RoundEdg::~RoundEdg() = default;

bool RoundEdg::IsNSeg(const SPnt& /*p*/) const {
    return false;
}

const BaseSeg<double>* RoundEdg::SegAt(const SPnt& /*p*/) const {
    return nullptr;
}

bool RoundEdg::CalcAlignTan(BRay3<double>& out, const SPnt& p) const {
    const ShaEdgLeg* leg = edge->leg.Get();
    if (leg == nullptr || leg->seg.IsNull() || leg->seg->Count() < 2)
        return false;
    const BaseSeg<double>& s = *leg->seg;
    const int m = p.MeshPnt();
    if (m >= 0 && m == s.Pnt(0)) {
        s.CalcTan(out, s.StartT());
        return true;
    }
    if (m >= 0 && m == s.Pnt(s.Count() - 1)) {
        s.CalcTan(out, s.EndT());
        out.d = out.d * -1.0;
        return true;
    }
    return false;
}

// Least: no round has patches to join yet.
void RoundEdg::Join(Points<double>& /*target*/, RoundEdg& /*r1*/, RoundEdg& /*r2*/, const SPnt& /*p*/) {}

int RoundEdg::Draw(Polys& out) {
    const SPol* a = edge->polA.Get();
    return DrawRoundPieces(out, patches, faces, a != nullptr ? a->surf : nullptr);
}

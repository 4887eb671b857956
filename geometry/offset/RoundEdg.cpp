// Edge rounds of the older mesh round (see RoundEdg.h).

#include "geometry/offset/RoundEdg.h"

#include <cmath>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/Polys.h"
#include "geometry/mesh/SMesh.h"
#include "geometry/mesh/ShaEdgLeg.h"
#include "geometry/offset/OPol.h"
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

// Between two flat faces: the chamfer is one flat face through the offset
// lines of both sides, [B first, A first, A last, B last] with both rails
// run in the edge's direction; the fillet one rational patch, linear along
// the edge and a circular arc across it from rail B to rail A, its middle
// control points on the edge. Blends and NURBS sides build nothing yet.
RoundEdg::RoundEdg(SEdg& e, Points<double>& target, int roundMode, double /*tol*/, int /*count*/)
    : edge(&e), mode(roundMode) {
    const SPnt* a = e.pntS.Get();
    const SPnt* b = e.pntE.Get();
    if ((mode != 0 && mode != 1) || a == nullptr || b == nullptr || a->pol.IsNull() || b->pol.IsNull())
        return;
    const auto* fa = dynamic_cast<const OFlat*>(a->pol->opol.Get());
    const auto* fb = dynamic_cast<const OFlat*>(b->pol->opol.Get());
    int a0, a1, b0, b1;
    if (fa == nullptr || fb == nullptr || !fa->OffsetLine(*a, a0, a1) || !fb->OffsetLine(*b, b0, b1))
        return;
    if (mode == 1) {
        DynamicArray<int> idx;
        for (int i : {b1, a0, a1, b0})
            idx.Add(i, 4);
        faces.Add(new NurbsCurve<double>(target, idx, true), 1);
        return;
    }
    Vec3<double> na, nb;
    const Seg* s = e.seg.Get();
    if (s == nullptr || s->Count() < 2 || !a->pol->surf->CalcNorm(na) || !b->pol->surf->CalcNorm(nb))
        return;
    const double ang = na.Angle(nb);
    if (!(ang > 0.001 && ang < M_PI - 0.001))
        return;
    const Vec3<double> e0 = s->PC(0).CalcCp(), e1 = s->PC(s->Count() - 1).CalcCp();
    // The middle control point of a station: A's foot on the edge line.
    auto foot = [&](int p) {
        Vec3<double> f;
        target.Pos(p).ProjEdge(f, e0, e1);
        return target.AddPoint(f, 2);
    };
    DynamicGrid<int> idx;
    DynamicGrid<double> wts;
    idx.Alloc(2, 3);
    wts.Alloc(2, 3);
    const int rows[2][3] = {{b1, foot(a0), a0}, {b0, foot(a1), a1}};
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            idx.rows[u][v] = rows[u][v];
            wts.rows[u][v] = v == 1 ? std::cos(ang / 2) : 1.0;
        }
    auto* patch = new NurbsSurface<double>(&target);
    if (!patch->AllocGrid(idx, &wts)) {
        delete patch;
        return;
    }
    patches.Add(patch, 1);
}

RoundEdg::~RoundEdg() = default;

bool RoundEdg::AtStart(const SPnt& p) const {
    const SPnt* s = edge->pntS.Get();
    const SPnt* e = edge->pntE.Get();
    const int m = p.MeshPnt();
    if (s != nullptr && s->MeshPnt() == m)
        return true;
    return !(e != nullptr && e->MeshPnt() == m);
}

bool RoundEdg::IsNSeg(const SPnt& p) const {
    const Seg* s = SegAt(p);
    return s != nullptr && s->Count() >= 2 && s->Pnt(0) != s->Pnt(s->Count() - 1);
}

// Patches: edge 3 of the first at the edge's start, else edge 1 of the last;
// flat faces: segment 0 of the first, else segment 2 of the last.
const BaseSeg<double>* RoundEdg::SegAt(const SPnt& p) const {
    const bool start = AtStart(p);
    if (patches.Count() > 0) {
        const NurbsSurface<double>* s = start ? patches[0] : patches[patches.Count() - 1];
        SObject<Seg>& end = ends[start ? 0 : 1];
        if (s != nullptr && end.IsNull())
            end.MoveObj(s->CalcGridEdg(e_AcwEdg4(start ? 3 : 1)));
        return end.Get();
    }
    if (faces.Count() == 0)
        return nullptr;
    const NurbsCurve<double>* f = start ? faces[0] : faces[faces.Count() - 1];
    return f != nullptr ? f->SegAt(start ? 0 : 2) : nullptr;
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

void RoundEdg::Join(Points<double>& /*target*/, RoundEdg& /*r1*/, RoundEdg& /*r2*/, const SPnt& /*p*/) {}

int RoundEdg::Draw(Polys& out) {
    const SPol* a = edge->polA.Get();
    return DrawRoundPieces(out, patches, faces, a != nullptr ? a->surf : nullptr);
}

/*
 * Reads end tangents, positions and outward rays of an edge in the reference's own direction, so
 * callers need not test rev. A reversed reference counts control points from the segment's far
 * end. Element edges ask the element for the ray, while flat faces build it from normal and
 * tangent.
 */
#include "geometry/offset/SegRef.h"

SegRef::V3 SegRef::StartInNorm() const {
    V3 d;
    if (!seg)
        return d;
    if (rev == 1) {
        seg->CalcTan(d, seg->EndT());
        d = -d;
    } else {
        seg->CalcTan(d, seg->StartT());
    }
    d.Normalize();
    return d;
}

SegRef::V3 SegRef::EndInNorm() const {
    V3 d;
    if (!seg)
        return d;
    if (rev == 1) {
        // No sign change: the segment's start tangent already points into it.
        seg->CalcTan(d, seg->StartT());
    } else {
        seg->CalcTan(d, seg->EndT());
        d = -d;
    }
    d.Normalize();
    return d;
}

SegRef::V3 SegRef::StartPnt() const {
    V3 p;
    if (seg && seg->Count() > 0)
        seg->CalcCp(p, rev == 1 ? seg->Count() - 1 : 0);
    return p;
}

ElemEdgRef::ElemEdgRef(const Element<double>* e, const SurfEtp& edge) : elem(e), etp(edge) {
    if (!e)
        return;
    seg = e->EdgSeg(EdgTopo{edge.elem, edge.loop, edge.edge});
    // Reversed only if both orientations are known and differ, such as edge 0 on element 1.
    rev = e_FwdRev(edge.orient != -1 && e->IsOrient() && edge.orient != e->Orient() ? 1 : 0);
}

SegRef* ElemEdgRef::CloneRev() const {
    SurfEtp flipped = etp;
    flipped.orient = etp.orient == 0 ? 1 : 0;
    return new ElemEdgRef(elem, flipped);
}

BRay3<double> ElemEdgRef::CalcPerpOut(int i) const {
    if (!elem)
        return BRay3<double>();
    const EdgTopo e{etp.elem, etp.loop, etp.edge};
    if (!elem->IsEtpValid(e))
        return BRay3<double>();
    const int n = elem->EdgPntCount(e);
    if (i < 0 || i >= n)
        return BRay3<double>();
    PntTopo pt;
    // With n = 4 and rev 1, i = 0 reads point 3.
    elem->CalcPT(pt, etp.elem, etp.loop, etp.edge, rev == 1 ? n - 1 - i : i);
    BRay3<double> ray;
    if (!elem->CalcEdgIsoPerpOut(ray, pt))
        return BRay3<double>();
    return ray;
}

BRay3<double> FlatSurEdgRef::CalcPerpOut(int i) const {
    if (!seg || i < 0 || i >= seg->Count())
        return BRay3<double>();
    const int j = rev == 1 ? seg->Count() - 1 - i : i;
    BRay3<double> tan;
    seg->CalcTan(tan, seg->Calc5IsoT(j));
    if (rev == 1)
        tan.d = -tan.d;
    // For normal (0, 0, 1) and tangent (1, 0, 0), side 0 gives (0, -1, 0), any other side (0, 1,
    // 0).
    V3 d = side != 0 ? norm.Cross(tan.d) : tan.d.Cross(norm);
    d.Normalize();
    return BRay3<double>(tan.o, d);
}

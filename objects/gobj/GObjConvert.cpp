// Conversions between curves, faces and flat surfaces that work on their
// arguments alone: face and surface edges to curves, polylines to faces,
// closed curves to flat surfaces.

#include "foundation/spatial/BBtree.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObj.h"

namespace {

// Each free segment a curve of its own on new points of out.
void ConvertSegsToCurs(Curs& out, Container<BaseSeg<double>>& segs) {
    for (int i = 0; i < segs.Count(); ++i) {
        BaseSeg<double>* seg = segs[i];
        if (!seg)
            continue;
        // The slot is cleared so that the container no longer holds the segment the new curve is
        // built from; two holders of one pointer would both act on it.
        segs.items[i] = nullptr;
        auto* c = new Cur(*out.PntStore, seg, -1);
        c->closed = 0;
        BaseSeg<double>::RefreshNoPntCur(*out.PntStore, c->SegM(), false);
        c->RefreshBoxRecur();
        out.CurList.Add(c, 64);
    }
}

// The last face of out dropped with its UV lists.
void DropLastPol(Polys& out) {
    // The dropped face is the last one, so the indices of the other faces stay as they are. It is
    // nulled by index first, and only then is its slot taken off the list.
    const int k = out.pols.Count() - 1;
    DynamicArray<int> one;
    one.Add(k, 1);
    out.SetPolNull(one);
    out.pols.DeleteLast();
    // A map loses its last list only when it has more lists than faces remain: with 4 faces left,
    // a map of 5 lists drops one and a map of 4 is untouched.
    for (int m = 0; m < out.uvMaps.Count(); ++m)
        if (Polys::Map* map = out.uvMaps[m]; map && map->pols.Count() > out.pols.Count())
            map->pols.DeleteLast();
}

}  // namespace

// Edges of surfaces and then of faces are gathered as loose segments, each made into an open
// one-segment curve, and Join is run on the result. Join is called on out as a whole, not just on
// the curves added here. With no edges at all, out is left alone and not even joined.
void GObj::CONVERT_Polys_Curs(Curs& out, const Polys& polys) {
    Container<BaseSeg<double>> segs;
    for (int i = 0; i < polys.surfs.Count(); ++i)
        if (const Surf* s = polys.surfs[i])
            s->ExportEdges(segs, true);
    for (int i = 0; i < polys.pols.Count(); ++i)
        if (const Pol* f = polys.pols[i]; f && f->Count() >= 2)
            f->ExportEdges(segs, true);
    if (segs.Count() == 0)
        return;
    ConvertSegsToCurs(out, segs);
    out.Join(1e-10);
}

void GObj::CONVERT_PolyLines_Polys(Polys& out, const Curs& curs, double mergeTol, DynamicArray<int>* flags) {
    for (int i = 0; i < curs.CurCount(); ++i) {
        const Cur* c = curs.CurAt(i);
        if (!c || c->SegCount() == 0)
            continue;
        VectorArray<Vec3<double>, double> pos;
        DynamicArray<int> ids;
        const BaseSeg<double>* last = nullptr;
        for (int j = 0; j < c->SegCount(); ++j) {
            const BaseSeg<double>* seg = c->SegAt(j);
            // A skipped segment adds neither a position nor an id, so pos and ids stay in step,
            // index for index.
            if (!seg || seg->Count() < 1)
                continue;
            Vec3<double> p;
            // Only the start of each segment becomes a vertex, so a curved segment ends up as one
            // straight edge. Callers that need the shape must split the curve finely beforehand.
            seg->CalcCp(p, 0);
            pos.Add(p, c->SegCount() + 1);
            ids.Add(seg->id, c->SegCount() + 1);
            last = seg;
        }
        if (!last)
            continue;
        // On a closed curve the end of the last segment is the first vertex again, so only an open
        // curve adds it: 3 segments give 3 vertices when closed and 4 when open.
        if (!c->closed) {
            Vec3<double> p;
            last->CalcCp(p, last->Count() - 1);
            pos.Add(p, 1);
        }
        const int n = pos.Count();
        if (flags) {
            // Values for every vertex, kept whatever the clean-up removes.
            const int base = flags->Count();
            for (int k = 0; k < n; ++k)
                flags->Add(0, n);
            // Each id is ORed into the vertices at both ends of its segment. A closed triangle
            // with ids 1, 2 and 4 gives its vertices 5, 3 and 6, the modulo bringing the last
            // segment back to vertex 0. An open curve has one vertex more than ids, so it never
            // wraps.
            for (int j = 0; j < ids.Count(); ++j) {
                // As a bit mask -1 has every bit set and would swamp the flags of both vertices.
                if (ids[j] == -1)
                    continue;
                (*flags)[base + j] |= ids[j];
                (*flags)[base + (j + 1) % n] |= ids[j];
            }
        }
        auto* f = new Pol(out.pnts, nullptr, 0);
        const bool made = f->AllocPol(pos);
        f->sketch = c->sketchCol;
        // The clean-up calls below address the face by index, so it has to be in the list before
        // they run, even if it is dropped again right after.
        out.pols.Add(f, 16);
        const int k = out.pols.Count() - 1;
        if (made) {
            out.MergePolyPointsUV(k, mergeTol);
            out.FixPolygonCracksUV(k);
            bool degenerate = false;
            out.FixDegeneratePolyUV(k, degenerate);
        }
        // Two corners or fewer enclose no area. The face is removed at once, while it is still the
        // last one, which DropLastPol relies on.
        if (!out.pols[k] || out.pols[k]->Count() <= 2)
            DropLastPol(out);
        else
            out.pols[k]->SetBox();
    }
}

void GObj::CONVERT_Curs_Nurbs(Polys& out, const Curs& curs, double /*tol*/) {
    for (int i = 0; i < curs.CurCount(); ++i) {
        const Cur* c = curs.CurAt(i);
        if (!c || c->SegCount() == 0 || !c->closed)
            continue;
        // New points for this curve alone, joints kept shared.
        Remap<double> remap(out.pnts, *curs.PntStore, e_RemapMode_Leg);
        auto* s = new FSurf(out.pnts);
        // The surface joins out only once its patch is built; until then it belongs to this loop,
        // which deletes it on failure.
        if (!s->AllocPatchRemap(remap, c->Seg())) {
            delete s;
            continue;
        }
        s->sketch = c->sketchCol;
        s->RefreshBoxRecur();
        out.surfs.Add(s, 16);
    }
}

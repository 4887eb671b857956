// The host element set: curves, surfaces and shape instances written as
// tagged polygons, and the vertex-map values of copies.

#include <cstdio>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/ShpInst.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElements.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/LwNurbsWriteShared.h"

namespace {

// Flat surfaces in "NURB".

// Output ids of the segment's control points in ids (by table index),
// written on first use; false when one got no host point.
bool WriteSegPnts(LwElements& set, Elements::HostPnts& ids, Points<double>& table,
                  const BaseSeg<double>& seg) {
    for (int i = 0; i < seg.Count(); ++i) {
        const int k = seg.Pnt(i);
        // ids has one slot per table point, so this single range test covers the subscripts into
        // both ids and table.
        if (k < 0 || k >= ids.Count())
            return false;
        // A filled slot is reused, which makes segments that name the same table index share one
        // host point. Segments over points 0, 1, 2 and 2, 3 call WritePnt four times, not five.
        if (!ids[k])
            ids[k] = set.WritePnt(table, k);
        if (!ids[k])
            return false;
    }
    return true;
}

bool WriteCurPnts(LwElements& set, Elements::HostPnts& ids, Points<double>& table,
                  const BaseCurve<double>& cur) {
    for (int s = 0; s < cur.SegCount(); ++s) {
        const BaseSeg<double>* seg = cur.SegAt(s);
        if (!seg || !WriteSegPnts(set, ids, table, *seg))
            return false;
    }
    return true;
}

// A host id per table point, none written yet.
void ResetIds(Elements::HostPnts& ids, const Points<double>& table) {
    // Null is the mark for "not written yet", so each slot has to be cleared before WriteSegPnts
    // tests it.
    ids.ReAlloc(table.Count());
    for (int i = 0; i < ids.Count(); ++i)
        ids[i] = nullptr;
}

}  // namespace

// Returns how many requested curves got no polygon, and goes on after a failure. With five curves
// and the list 2, 7, entry 7 counts as unwritten while curve 2 is still drawn.
int LwElements::WriteCurs(const Container<Cur>& curs, Points<double>& table, const DynamicArray<int>* list) {
    const int n = list ? list->Count() : curs.Count();
    int unwritten = 0;
    for (int j = 0; j < n; ++j) {
        const int c = list ? (*list)[j] : j;
        // An empty slot has nothing to write; an index outside the list does.
        if (c < 0 || c >= curs.Count() || (curs[c] && !DrawNCur2(table, *curs[c])))
            ++unwritten;
    }
    return unwritten;
}

// Control points are written first, because WriteNCUR finds the curve's host points in ids by
// table index. The ids are fresh on each call, so a table point used by two curves goes through
// WritePnt once for each.
st_GCorePolygon* LwElements::DrawNCur2(Points<double>& table, const Cur& cur) {
    if (!HasEditState())
        return nullptr;
    HostPnts ids, list;
    ResetIds(ids, table);
    if (!WriteCurPnts(*this, ids, table, cur))
        return nullptr;
    LWChunkString text;
    st_GCorePolygon* pol = LwNurbs::WriteNCUR(edit, ids, list, text, cur);
    // A sketch colour of -1 means none, and the polygon then gets no colour.
    if (pol && cur.sketchCol != -1)
        drawSketchColor(pol, cur.sketchCol);
    return pol;
}

st_GCorePolygon* LwElements::DrawLWCur(const VectorArray<V3, double>& positions) {
    // The host's addCurve is tested before a point is written, so a host without it gets no loose
    // points.
    if (!HasEditState() || !edit->addCurve || positions.Count() < 1)
        return nullptr;
    HostPnts ids;
    // This only reserves room; Add below raises the count, which is what addCurve receives.
    ids.ReAllocMem(positions.Count());
    for (int i = 0; i < positions.Count(); ++i) {
        st_GCoreVertex* h = WritePnt(positions[i]);
        if (!h)
            return nullptr;
        ids.Add(h, positions.Count());
    }
    return edit->addCurve(edit->state, nullptr, ids.Count(), ids.Data(), 0);
}

int LwElements::WriteSurfaces(const Container<Surf>& surfs, Points<double>& table) {
    int unwritten = 0;
    for (int i = 0; i < surfs.Count(); ++i) {
        const Surf* s = surfs[i];
        // Empty slots are no surfaces: nothing was to be written.
        if (!s)
            continue;
        // The kind test has to come before each cast. A surface of neither kind yields null and is
        // counted as unwritten.
        const st_GCorePolygon* pol = s->IsFSurf()   ? WriteFSurf(table, static_cast<const FSurf&>(*s))
                                     : s->IsNSurf() ? WriteNSurf(table, static_cast<const NSurf&>(*s))
                                                    : nullptr;
        if (!pol)
            ++unwritten;
    }
    return unwritten;
}

// Works in two passes. The first writes the points and checks every segment; the second makes the
// polygon and adds its tags, walking loops and segments in the same order, since the counts in the
// first tag are what divides the later ones.
st_GCorePolygon* LwElements::WriteFSurf(Points<double>& table, const FSurf& sur) {
    using namespace lwnurbs_write;
    if (!HasEditState() || sur.loops.Count() < 1)
        return nullptr;
    HostPnts ids, list;
    ResetIds(ids, table);
    BKnot<double> knot;
    // Everything that can be refused is tested here, before the host polygon exists. The tag loops
    // below rely on it and dereference loops and segments without null tests.
    for (int l = 0; l < sur.loops.Count(); ++l) {
        const NurbsCurve<double>* loop = sur.loops[l];
        if (!loop || loop->SegCount() < 1 || !WriteCurPnts(*this, ids, table, *loop))
            return nullptr;
        for (int s = 0; s < loop->SegCount(); ++s)
            if (!AddSegHostPnts(list, ids, *loop->SegAt(s), 64) ||
                !IsSegWritable(knot, *loop->SegAt(s), false))
                return nullptr;
    }
    if (list.Count() <= 2)
        return nullptr;
    st_GCorePolygon* pol = AddPoly(edit, HOST_ID_QSUR, nullptr, nullptr, list);
    if (!pol)
        return nullptr;
    // The text holds the kind, the loop count, then for each loop its segment count and the point
    // count of each segment. One loop of four two-point segments gives the kind followed by 1, 4,
    // 2, 2, 2, 2.
    LWChunkString text;
    ResetText(text, list.Count(), 3);
    text.ChunkWriteInt(kNurbKindFlat);
    text.ChunkWriteInt(uint32_t(sur.loops.Count()));
    for (int l = 0; l < sur.loops.Count(); ++l) {
        const NurbsCurve<double>& loop = *sur.loops[l];
        text.ChunkWriteInt(uint32_t(loop.SegCount()));
        for (int s = 0; s < loop.SegCount(); ++s)
            text.ChunkWriteInt(uint32_t(loop.SegAt(s)->Count()));
    }
    // A tag that can't be written sends the polygon to DropPoly, so one with only part of its tags
    // is not returned as a success.
    if (!WriteTag(edit, pol, kPolTagNURB, kPolChainNURB, text))
        return DropPoly(edit, pol);
    // The one text buffer serves all three tags, so each must be handed to WriteTag before the
    // next reset.
    ResetText(text, list.Count(), 22);
    for (int l = 0; l < sur.loops.Count(); ++l)
        for (int s = 0; s < sur.loops[l]->SegCount(); ++s) {
            CalcSegKnot(knot, *sur.loops[l]->SegAt(s), false);
            AddKnotText(text, knot);
        }
    if (!WriteTag(edit, pol, kPolTagNKNT, kPolChainNKNT, text))
        return DropPoly(edit, pol);
    ResetText(text, list.Count(), 11);
    for (int l = 0; l < sur.loops.Count(); ++l)
        for (int s = 0; s < sur.loops[l]->SegCount(); ++s)
            AddSegWeights(text, *sur.loops[l]->SegAt(s));
    // The stored number is the polygon's point count, which the reader compares with the actual
    // count before it accepts the surface.
    if (!WriteTag(edit, pol, kPolTagNWGT, kPolChainNWGT, text) ||
        !WriteIntTag(edit, pol, kPolTagCHCK, list.Count()))
        return DropPoly(edit, pol);
    if (sur.sketch != -1)
        drawSketchColor(pol, sur.sketch);
    // Colour, surface and material come after the last tag, when the polygon can no longer be
    // dropped.
    SetPolSurface(pol, sur.elemIndex, sur.mat);
    return pol;
}

st_GCorePolygon* LwElements::WriteNSurf(Points<double>& table, const NSurf& sur) {
    const NurbsSurface<double>* s = sur.surf.Get();
    // The grid needs more than two control points: 2 by 2 passes, 1 by 2 is refused.
    if (!HasEditState() || !s || !s->IsValid() || s->CountU() * s->CountV() <= 2)
        return nullptr;
    HostPnts ids, list;
    ResetIds(ids, table);
    for (int u = 0; u < s->CountU(); ++u)
        for (int v = 0; v < s->CountV(); ++v) {
            const int k = s->GridPC(u, v).PntI();
            if (k < 0 || k >= ids.Count())
                return nullptr;
            // A table point that occurs at several grid places, as where a surface closes on
            // itself, is written once and shared.
            if (!ids[k])
                ids[k] = WritePnt(table, k);
            if (!ids[k])
                return nullptr;
        }
    LWChunkString text;
    st_GCorePolygon* pol = LwNurbs::WriteGSUR(edit, ids, list, text, *s);
    if (!pol)
        return nullptr;
    if (sur.sketch != -1)
        drawSketchColor(pol, sur.sketch);
    SetPolSurface(pol, sur.elemIndex, sur.mat);
    return pol;
}

// The polygon's first four points carry the placement: the origin, then the tips of the three
// axes. The instance's own points follow, and the remaining properties go into tags.
st_GCorePolygon* LwElements::WriteShpInst(ShpInst& inst) {
    if (!HasEditState() || !edit->addPoly)
        return nullptr;
    CSys<double> cs = inst.cs;
    // Scaling is done on a local copy, so the instance keeps its unscaled frame and its separate
    // size.
    cs.ScaleLeg(inst.size);
    const int n = 4 + inst.points.Count();
    HostPnts ids;
    ids.ReAllocMem(n);
    const V3 at[4] = {cs.O, cs.O + cs.I, cs.O + cs.J, cs.O + cs.K};
    // Indices 0 to 3 take the frame points and index 4 is inst.points[0]. This order must hold,
    // because nothing else in the polygon marks which points are the frame.
    for (int k = 0; k < n; ++k) {
        st_GCoreVertex* h = WritePnt(k < 4 ? at[k] : inst.points[k - 4]);
        if (!h)
            return nullptr;
        ids.Add(h, n);
    }
    st_GCorePolygon* pol =
        edit->addPoly(edit->state, HOST_ID_SHP3, nullptr, nullptr, ids.Count(), ids.Data());
    // Without a tag setter the bare polygon is still returned as written.
    if (!pol || !edit->polyTagSet)
        return pol;
    auto tag = [&](uint32_t id, const char* text) { edit->polyTagSet(edit->state, pol, id, text); };
    tag(HOST_ID_SDIR, inst.folder.GetString() ? inst.folder.GetString() : "");
    tag(HOST_ID_PART, inst.part.GetString() ? inst.part.GetString() : "");
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d", int(inst.kind));
    tag(HOST_ID_SLIB, buf);
    // Corner angles are written for these two kinds alone; the others get no such tag.
    if (inst.kind == 3 || inst.kind == 4) {
        std::snprintf(buf, sizeof buf, "%lf %lf %lf %lf", inst.cornAngles[0], inst.cornAngles[1],
                      inst.cornAngles[2], inst.cornAngles[3]);
        tag(HOST_ID_SCOR, buf);
    }
    // A zero coll is expressed by leaving the tag out.
    if (inst.coll != 0) {
        std::snprintf(buf, sizeof buf, "%d %lf", int(inst.coll), inst.collScale);
        tag(HOST_ID_SCOT, buf);
    }
    return pol;
}

// Carries vertex-map values from the read points to their copies. Which source a copy belongs to
// is worked out from list positions alone, so the order of both lists matters.
void LwElements::WriteOldPntMaps(const HostPnts& pnts, const HostPols& pols) {
    const int nr = readPnts.Count(), np = readPols.Count();
    if (pnts.Count() == 0 || pols.Count() == 0 || nr == 0 || !HasEditState() || !edit->pointVSelect ||
        !edit->pointVGet || !edit->pointVPGet || !edit->pntVMap || !edit->pntVPMap)
        return;
    // Only whole copies of the read points and polygons, in read order, say
    // which read item each new one copies.
    const int copies = pnts.Count() / nr;
    // With 4 read points and 2 read polygons, 8 new points mean 2 copies and require exactly 4 new
    // polygons. The product is taken in 64 bits so that it can't overflow.
    if (pnts.Count() % nr != 0 || int64_t(pols.Count()) != int64_t(copies) * np)
        return;
    const auto* objs = static_cast<const HostSceneObjects*>(HostGlobal(HOST_SVC_SCENE_OBJECTS));
    if (!objs || !objs->numVMaps || !objs->vmapName || !objs->vmapDim || !objs->vmapType)
        return;
    const int nMaps = objs->numVMaps(0);
    for (int m = 0; m < nMaps; ++m) {
        const char* name = objs->vmapName(0, m);
        const int dim = objs->vmapDim(0, m);
        // The dimension limit matches the size of v below.
        if (!name || dim < 1 || dim > HOST_VMAP_MAX_DIM)
            continue;
        // The get calls below name no map and read the selected one, so selection must precede the
        // point loop.
        edit->pointVSelect(edit->state, nullptr, objs->vmapType(0, m), name);
        float v[HOST_VMAP_MAX_DIM] = {0, 0, 0, 0};
        for (int j = 0; j < pnts.Count(); ++j) {
            // With 4 read points, new point 6 is read point 2 in copy 1.
            const int k = j % nr, r = j / nr;
            if (!pnts[j])
                continue;
            const RunSpan<const int> users = pntUsers[k];
            // A point that no read polygon uses can only have a per-point value.
            if (users.IsEmpty()) {
                if (edit->pointVGet(edit->state, readPnts[k], v))
                    edit->pntVMap(edit->state, pnts[j], dim, v);
                continue;
            }
            for (const int e : users) {
                if (e < 0 || e >= np)
                    continue;
                // Each copy's polygons form a block of np entries: with np 2, polygon 1 of copy 1
                // is pols[3].
                st_GCorePolygon* to = pols[e + r * np];
                // The value specific to the polygon wins. If the copied polygon is null or there
                // is no such value, the plain point value is written instead.
                if (to && edit->pointVPGet(edit->state, readPnts[k], readPols[e], v))
                    edit->pntVPMap(edit->state, pnts[j], to, dim, v);
                else if (edit->pointVGet(edit->state, readPnts[k], v))
                    edit->pntVMap(edit->state, pnts[j], dim, v);
            }
        }
    }
}

// "Convert Curvs": the selected curves turned, at every build, into NURBS
// curves, host curve polygons or two-point polygons (polygon lines); the
// new geometry is written before the sources go, and the points made are
// drawn until the next build.

#include <algorithm>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/framework/Viewport.h"

namespace {

LwViewport convert_down_viewport;

// The points the last build made.
DynamicArray<Vec3<double>> convert_preview;

constexpr LwToolShape kConvertShape{.snapSet = false, .obj = false, .snap = false, .volumes = false};

// The most points one curve may give: a division count past it is held.
constexpr int kMaxConvertPoints = 1 << 20;

// The divisions per span, at least 1, held so that no curve gives more
// than kMaxConvertPoints.
int Divisions(int spans) {
    const int d = std::max(1, modsrv::LegInt(OptLeg::kCurveConvDivisions));
    return spans > 0 && d > kMaxConvertPoints / spans ? std::max(1, kMaxConvertPoints / spans) : d;
}

// Corners of host curve e with divisions - 1 points between neighbours.
void HostCurvePoints(const LwElements& set, int e, int div, DynamicArray<Vec3<double>>& out) {
    out.ReAlloc(0);
    const auto corners = set.elements[e];
    const int n = corners.Count();
    for (int k = 0; k < n; ++k) {
        const Vec3<double> a = set.points[corners[k]];
        out.Add(a, n * div);
        if (k + 1 == n)
            break;
        const Vec3<double> b = set.points[corners[k + 1]];
        for (int s = 1; s < div; ++s)
            out.Add(a + (b - a) * (double(s) / div), n * div);
    }
}

}  // namespace

st_CurveConvertData::st_CurveConvertData() : LwToolRecord(nullptr, convert_down_viewport, kConvertShape) {
    snapSnap.MoveObj(new CSnap(elems, LegSnapOptions()));
}

void st_CurveConvertData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
}

void st_CurveConvertData::EndGeometry() {
    convert_preview.ReAlloc(0);
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

const DynamicArray<Vec3<double>>& st_CurveConvertData::Preview() {
    return convert_preview;
}

// Points written, then a host curve through them or two-point faces
// between neighbours (closing back with closed); false when refused.
bool st_CurveConvertData::WriteRun(st_MeshEditOp* op, const DynamicArray<Vec3<double>>& pts, bool curve,
                                   bool closed) {
    Elements::HostPnts ids;
    for (int i = 0; i < pts.Count(); ++i) {
        st_GCoreVertex* v = elems.WritePnt(pts[i]);
        if (!v)
            return false;
        ids.Add(v, pts.Count());
        convert_preview.Add(pts[i], pts.Count());
    }
    if (curve)
        return op->addCurve && op->addCurve(op->state, nullptr, ids.Count(), ids.Data(), 0) != nullptr;
    const int pairs = closed ? ids.Count() : ids.Count() - 1;
    for (int i = 0; i < pairs; ++i) {
        st_GCoreVertex* two[2] = {ids[i], ids[(i + 1) % ids.Count()]};
        if (!op->addPoly || !op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 2, two))
            return false;
    }
    return true;
}

const char* st_CurveConvertData::BuildTool(st_MeshEditOp* op) {
    convert_preview.ReAlloc(0);
    dirtyCode = 1;
    CSnap* snap = snapSnap.GetM();
    GObjGeom* g = snap ? snap->Geom() : nullptr;
    const int mode = modsrv::LegInt(OptLeg::kCurveConvMode);
    if (!g || !op || mode < 0 || mode > 2)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    Curs& curs = g->curs;
    DynamicArray<int> gone;
    DynamicArray<Vec3<double>> pts;
    bool written = true;
    if (mode == 1 || mode == 2) {
        // Host curve polygons become polygon lines (mode 2 only).
        for (int e = 0; mode == 2 && e < elems.ElemCount(); ++e) {
            if (!elems.IsLWCurve(e) || elems.ElemPntCount(e) < 2)
                continue;
            HostCurvePoints(elems, e, Divisions(elems.ElemPntCount(e)), pts);
            written = WriteRun(op, pts, false, false) && written;
            gone.Add(e, 16);
        }
        for (int i = 0; i < curs.CurCount(); ++i) {
            const Cur* c = curs.CurAt(i);
            if (!c || c->SegCount() == 0)
                continue;
            const bool closed = mode == 2 && c->closed != 0;
            pts.ReAlloc(0);
            BaseSeg<double>::Calc5IsoDivPoints(pts, c->Seg(), Divisions(c->SegCount()), closed, true);
            if (pts.Count() < 2)
                continue;
            written = WriteRun(op, pts, mode == 1, closed) && written;
            gone.Add(c->hostElem, 16);
        }
    } else {
        Curs out;
        for (int e = 0; e < elems.ElemCount(); ++e) {
            if (!elems.IsLWCurve(e) || elems.ElemPntCount(e) < 2)
                continue;
            HostCurvePoints(elems, e, Divisions(elems.ElemPntCount(e)), pts);
            Cur* c = new Cur(*out.PntStore, 0, -1);
            c->AllocInterp(pts, false, false);
            out.CurList.Add(c, 8);
            for (int i = 0; i < pts.Count(); ++i)
                convert_preview.Add(pts[i], pts.Count());
            gone.Add(e, 16);
        }
        // A NURBS curve of straight segments becomes smooth through its corners.
        for (int i = 0; i < curs.CurCount(); ++i) {
            const Cur* c = curs.CurAt(i);
            if (!c || c->SegCount() == 0 || !c->IsPolyLine())
                continue;
            VectorArray<Vec3<double>, double> cp;
            BaseSeg<double>::ExportChainCp(cp, c->Seg(), c->closed != 0);
            Cur* n = new Cur(*out.PntStore, c->sketchCol, -1);
            n->AllocInterp(cp, c->closed != 0, false);
            out.CurList.Add(n, 8);
            gone.Add(c->hostElem, 16);
        }
        written =
            (out.CurCount() == 0 || elems.WriteCurs(out.CurList, *out.PntStore, nullptr) == 0) && written;
    }
    if (!written || !RemoveWhenWritten(elems, elems.refusedWrites, gone))
        return modsrv::kWriteError;
    return nullptr;
}

void st_CurveConvertData::DrawHelpers(Viewport& vpt) {
    for (int i = 0; i < convert_preview.Count(); ++i)
        vpt.DRAW_PNT(convert_preview[i], e_BrushSize(2), e_Col(3));
}

HostXPanelID st_CurveConvertData::Panel() {
    return PanelCurveToLWCurve(*this);
}

int Activate_q_CurveConvert(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = slots.event = LwToolSlots::kNull;
    slots.move = slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_CurveConvertData>::Activate(version, global, local, slots);
}

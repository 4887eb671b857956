// The window's parts: glass, inner frame, outer frame and sill as solids of
// surfaces, or the window's lines as curves; and the outline of the drill.

#include <cmath>
#include <memory>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/WindowObj.h"
#include "architecture/walls/WindowPanes.h"
#include "architecture/walls/WindowShape.h"
#include "data_structures/cell/BMaterial.h"
#include "foundation/ArrayChunks.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "objects/gobj/GObjGeom.h"
#include "options/PresetOpt.h"
#include "options/building/WindowOpt.h"
#include "tools/sketch/TagValues.h"

namespace {

using Seg = WindowObj::Seg;
using Chain = WindowObj::Chain;

// "GeomType" values.
enum : int { kCurves = 0, kPolygons = 1, kNurbs = 2 };
// Angle below which the drill outline's lines merge.
constexpr double kDrillReduceAngle = 0.017453292519943295;

int Sw(const WindowOpt& w, int tag) {
    return IntOf(w, tag);
}

double Num(const WindowOpt& w, int tag) {
    return DblOf(&w, tag);
}

// A null segment still adds an entry, 0, so position k in the list and in the chain stay the same;
// the runs found later in the mapped ids are used as chain positions.
void Ids(DynamicArray<int>& out, const Chain& c) {
    for (int k = 0; k < c.Count(); ++k)
        out.Add(c[k] ? c[k]->id : 0, c.Count());
}

// The material of a part: its own when named, else the fixed one.
int PartMaterial(Elements& es, const BMaterial* own, const char* name, const Vec3<double>& rgb) {
    if (own && own->Str().Length() > 0)
        return es.AddMatUniq(*own, 3);
    return es.AddMatNameUniq(name, rgb, 3);
}

}  // namespace

// Everything from the last build is cleared before the first test, so every early return leaves
// the object empty. A result of 0 therefore does not prove that a window exists: missing shape
// options, an empty shape and values that are not finite give 0 too, with no refusal text.
int WindowObj::AllocWindow(PopupWindowOpt& opt, const PopupRectToolSize& size, double offset,
                           const WallDepthEdge& probe, double tol) {
    ResetGeom();
    m_drillOutline.Reset();
    m_refusal.SetString("");
    WindowOpt& w = opt;
    const WindowShapeOpt* so = w.At<WindowShapeOpt>(WindowOpt::kWindowShape);
    if (!so || !GeomM())
        return 0;
    double d[4];
    w.CalcDrifts(d);
    const WindowShape shape(*so, size, Vec4<double>(d[0], d[1], d[2], d[3]));
    if (shape.IsEmpty())
        return 0;
    // Stays empty without an outer frame; the later steps test its count as well as the option.
    Chain outer;
    if (w.IsOutFrame())
        shape.CalcOuterLoop(outer, Num(w, WindowOpt::kOutFrameSize), Sw(w, WindowOpt::kOutFrameLeft),
                            Sw(w, WindowOpt::kOutFrameRight), Sw(w, WindowOpt::kOutFrameDown),
                            Sw(w, WindowOpt::kOutFrameUp), tol);
    const int geom = Sw(w, WindowOpt::kGeomType);
    const bool inFrame = Sw(w, WindowOpt::kInFrame) != 0;
    const double frame = inFrame ? Num(w, WindowOpt::kInFrameSize) : 0.0;
    window_panes::Plan plan;
    Container<Chain> glass;
    // The order of the two calls matters: Make fills the plan, and CalcInnerLoops is then handed
    // plan.direct. Without an inner frame the second call is skipped and glass stays empty, which
    // is no refusal.
    if (!plan.Make(shape, geom == kPolygons, frame) ||
        (inFrame && !shape.CalcInnerLoops(glass, frame, tol, &plan.direct))) {
        m_refusal.SetString("The panes are too narrow for the inner frame: nothing is built.");
        return -1;
    }
    // Polygons and Nurbs share the same solids here and differ only through the plan made above.
    // Curves get no drill outline, so it stays empty from the reset, and any other value builds
    // nothing.
    if (geom == kPolygons || geom == kNurbs) {
        AllocSurfaces(w, shape, plan, outer, glass, offset, probe);
        AllocDrillOutline(w, shape, outer);
    } else if (geom == kCurves) {
        AllocCurves(w, shape, outer, glass, probe);
    }
    // A value that is not finite (a depth, a thickness, the offset) would
    // reach the mesh: such a window is not built at all.
    if (!IsFiniteGeom()) {
        // The drill outline goes together with the geometry, so that no opening is cut for a
        // window that was dropped.
        ResetGeom();
        m_drillOutline.Reset();
    }
    return 0;
}

bool WindowObj::IsFiniteGeom() const {
    const GObjGeom* g = Geom();
    // No geometry counts as finite, and the drill outline is then not looked at.
    if (!g)
        return true;
    auto finite = [](const Vec3<double>& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    for (int i = 0; i < g->polys.pnts.Count(); ++i)
        if (!finite(g->polys.pnts.Pos(i)))
            return false;
    for (int i = 0; i < g->curs.PntStore->Count(); ++i)
        if (!finite(g->curs.PntStore->Pos(i)))
            return false;
    // The outline's segments hold their own control points outside the geometry's stores, so they
    // need a separate walk; the loop condition skips null segments.
    for (int k = 0; k < m_drillOutline.Count(); ++k)
        for (int i = 0; m_drillOutline[k] && i < m_drillOutline[k]->Count(); ++i)
            if (!finite(m_drillOutline[k]->PC(i).CalcCp()))
                return false;
    return true;
}

void WindowObj::Extrude(const Container<Chain>& loops, double z, double height, int mat) {
    GObjGeom* g = GeomM();
    if (!g || loops.Count() == 0 || !loops[0] || loops[0]->Count() == 0)
        return;
    // Only the surfaces added by this call get their boxes refreshed: with 5 surfaces already
    // there, the loop below starts at index 5.
    const int first = g->polys.surfs.Count();
    FSurf::Extrude(g->polys.surfs, g->polys.pnts, loops, Vec3<double>(0, 0, 1), height, z, mat);
    // The side faces come without their boxes.
    for (int i = first; i < g->polys.surfs.Count(); ++i)
        if (Surf* s = g->polys.surfs[i])
            s->RefreshBoxRecur();
}

void WindowObj::AllocSurfaces(WindowOpt& w, const WindowShape& shape, const window_panes::Plan& plan,
                              const Chain& outer, const Container<Chain>& glass, double off,
                              const WallDepthEdge& probe) {
    Elements& es = *GeomSet();
    const double T = w.CalcMaxThick(), d = probe.depth;
    // The list is emptied before the parts' materials are added, as emptying it later would drop
    // them again. Both indices stay -1 when "Materials" is off, and the parts are then built with
    // -1.
    es.materials.Reset();
    int glassMat = -1, frameMat = -1;
    BMaterial* gm = w.At<BMaterial>(WindowOpt::kGlassMat);
    BMaterial* fm = w.At<BMaterial>(WindowOpt::kFrameMat);
    if (Sw(w, WindowOpt::kMaterials)) {
        glassMat = PartMaterial(es, gm, "glass", Vec3<double>(200, 225, 255) / 255.0);
        frameMat = PartMaterial(es, fm, "frame", Vec3<double>(200, 175, 130) / 255.0);
    } else {
        if (gm)
            gm->Reset();
        if (fm)
            fm->Reset();
    }
    const Container<Chain>& loops = shape.loops;

    AllocPanes(w, shape, plan, glass, off, T, glassMat, frameMat);
    if (w.IsOutFrame() && loops.Count() > 0 && outer.Count() > 0) {
        const double depth = Num(w, WindowOpt::kOutFrameDepth);
        // With 0 the frame is placed from the window's offset and is depth thick. Otherwise it
        // spans the wall and stands out by depth on both sides: depth 0.05 and d 0.3 give z -0.05
        // and height 0.4, so it ends at 0.35.
        if (Sw(w, WindowOpt::kOutFrameDepthFrom) == 0)
            AllocOuterFrame(w, shape, outer, w.CalcOutFrameDrift(off), depth, frameMat);
        else
            AllocOuterFrame(w, shape, outer, -depth, 2 * depth + d, frameMat);
    }
    if (Sw(w, WindowOpt::kSill)) {
        Chain sill;
        shape.CalcSill(sill, w, probe, true);
        if (sill.Count() > 0) {
            const double depth = Num(w, WindowOpt::kSillDepth);
            Container<Chain> one;
            one.Add(WindowShape::NewCopy(sill, true), 1);
            // With 0 the sill stands out from the window's own thickness: off 0.1, depth 0.05 and
            // T 0.08 give a start of 0.05 and a height of 0.18, ending at 0.23, which is off + T +
            // depth. Otherwise it stands out from the wall's two faces in the same way.
            if (Sw(w, WindowOpt::kSillDepthFrom) == 0)
                Extrude(one, off - depth, 2 * depth + T, frameMat);
            else
                Extrude(one, -depth, 2 * depth + d, frameMat);
        }
    }
}

// Both loops are mapped segment by segment to frame sides and split into runs of framed segments.
// A frame all the way round becomes one solid with a hole; otherwise each outer run is joined with
// its inner run into a band of its own. The shape must have its first loop, which the caller
// tests.
void WindowObj::AllocOuterFrame(const WindowOpt& w, const WindowShape& shape, const Chain& outer, double z,
                                double height, int mat) {
    const Chain& inner = *shape.loops[0];
    DynamicArray<int> outerIds, innerIds, outerMap, innerMap;
    Ids(outerIds, outer);
    Ids(innerIds, inner);
    w.CalcOutFrameSegI(outerMap, outerIds);
    w.CalcOutFrameSegI(innerMap, innerIds);
    // A segment belongs to the frame when its mapped value is 0 or more; negative values separate
    // the runs.
    const CondMoreEqual<int> framed(0);
    DynamicArray<Interval> outerRuns, innerRuns;
    ArrayCalcChunks(outerRuns, outerMap, framed);
    ArrayCalcChunks(innerRuns, innerMap, framed);
    if (outerRuns.Count() == 0)
        return;
    // The single run must also cover every outer segment, since one run alone may be just a part
    // of the way round, such as three sides of four.
    if (outerRuns.Count() == 1 && outerRuns[0].count == outer.Count()) {
        Container<Chain> parts;
        parts.Add(WindowShape::NewCopy(outer, true), 2);
        parts.Add(WindowShape::NewCopy(inner, false), 2);
        Extrude(parts, z, height, mat);
        return;
    }
    const int no = outer.Count(), ni = inner.Count();
    for (int r = 0; r < outerRuns.Count(); ++r) {
        const Interval& run = outerRuns[r];
        // A run may pass the end of the chain, so positions are wrapped: start 3 and count 2 in a
        // chain of 4 give segments 3 and 0.
        const Seg* first = outer[WrapIndex((long long)run.start, no)];
        const int side = first ? first->id : -1;
        // The inner run of the side the outer run starts on.
        const Interval* match = nullptr;
        for (int s = 0; s < innerRuns.Count() && !match; ++s) {
            const Seg* f = inner[WrapIndex((long long)innerRuns[s].start, ni)];
            // The outer run may start on a corner segment, whose id is the side's id plus
            // kCornerShift, so both forms are accepted. The first inner run that fits is taken.
            if (f && (side == f->id || side == f->id + WindowShape::kCornerShift))
                match = &innerRuns[s];
        }
        // An outer run without an inner partner has nothing to close its band and gives no solid.
        if (!match)
            continue;
        auto* loop = new Chain;
        // The outer run is taken backwards so that it ends beside the start of the inner run,
        // which then follows forwards. With 3 outer and 2 inner segments the loop holds outer 2,
        // 1, 0, each reversed, then inner 0, 1.
        for (int k = run.count - 1; k >= 0; --k) {
            Seg* c = outer[WrapIndex((long long)run.start + k, no)]->Clone();
            // The reversal is done on a clone because the outer chain is used again afterwards for
            // the drill outline.
            c->Reverse();
            loop->Add(c, run.count + match->count);
        }
        for (int k = 0; k < match->count; ++k)
            loop->Add(inner[WrapIndex((long long)match->start + k, ni)]->Clone(), run.count + match->count);
        Container<Chain> parts;
        parts.Add(loop, 1);
        Extrude(parts, z, height, mat);
    }
}

void WindowObj::AllocDrillOutline(const WindowOpt& w, const WindowShape& shape, const Chain& outer) {
    m_drillOutline.Reset();
    // The opening has to take in the outer frame when there is one; without it the first loop of
    // the shape is the outline.
    if (w.IsOutFrame() && outer.Count() > 0)
        WindowShape::AddCopies(m_drillOutline, outer, true);
    else if (shape.loops.Count() > 0 && shape.loops[0])
        WindowShape::AddCopies(m_drillOutline, *shape.loops[0], true);
    if (m_drillOutline.Count() == 0)
        return;
    // The sill needs room below the window, so the bottom moves down by its height. This comes
    // before the merging, which then sees the final lines.
    if (Sw(w, WindowOpt::kSill))
        WindowShape::OffsetDownSeg(m_drillOutline, Num(w, WindowOpt::kSillHeight));
    // Neighbouring lines that differ by less than about one degree (0.01745 radians) become one,
    // so the drill gets fewer side faces.
    Seg::ReduceLinesLeg(m_drillOutline, nullptr, true, kDrillReduceAngle);
}

// The curve gets copies, so the shape's chains stay unchanged, and its points are entered in the
// shared store once the segments are in place. An empty chain adds nothing, which lets callers
// pass optional parts such as the top or the sill untested.
void WindowObj::AddCurve(const Chain& chain, bool closed) {
    GObjGeom* g = GeomM();
    if (!g || chain.Count() == 0)
        return;
    Curs& curs = g->curs;
    auto* c = new Cur(*curs.PntStore, -1, -1);
    WindowShape::AddCopies(c->SegM(), chain, false);
    c->closed = closed ? 1 : 0;
    Seg::RefreshNoPntCur(*curs.PntStore, c->SegM(), closed);
    curs.CurList.Add(c, 16);
}

void WindowObj::AllocCurves(const WindowOpt& w, const WindowShape& shape, const Chain& outer,
                            const Container<Chain>& glass, const WallDepthEdge& probe) {
    const bool inFrame = Sw(w, WindowOpt::kInFrame) != 0;
    const int nr = shape.rows.Count(), nc = shape.columns.Count();
    // Without any frame the window is just its lines, each an open curve. With a frame the outline
    // is one closed curve, and the rows and columns on the outside are left out below so that they
    // are not drawn twice.
    if (!w.IsOutFrame() && !inFrame) {
        for (int i = 0; i < nr; ++i)
            AddCurve(*shape.rows[i], false);
        for (int i = 0; i < nc; ++i)
            AddCurve(*shape.columns[i], false);
        AddCurve(shape.top, false);
        for (const auto* e : {&shape.leftExt, &shape.rightExt})
            if (!e->IsNull()) {
                Chain one;
                one.Add(e->Get()->Clone(), 1);
                AddCurve(one, false);
            }
    } else {
        if (shape.loops.Count() > 0 && WindowShape::IsConnected(*shape.loops[0], true))
            AddCurve(*shape.loops[0], true);
        // With an inner frame the glass openings stand in for the inner rows and columns; a
        // missing or unconnected opening is skipped.
        if (inFrame) {
            for (int i = 0; i < glass.Count(); ++i)
                if (glass[i] && WindowShape::IsConnected(*glass[i], true))
                    AddCurve(*glass[i], true);
        } else {
            // Row 0 is left out, and the last row too unless a top part lies above it, where it is
            // an inner division. Four rows give 1 to 3 with a top and 1 to 2 without; four columns
            // give 1 and 2.
            const int lastRow = shape.top.Count() > 0 ? nr - 1 : nr - 2;
            for (int i = 1; i <= lastRow; ++i)
                AddCurve(*shape.rows[i], false);
            for (int i = 1; i + 1 < nc; ++i)
                AddCurve(*shape.columns[i], false);
        }
        if (w.IsOutFrame() && outer.Count() > 0) {
            DynamicArray<int> ids, map;
            Ids(ids, outer);
            w.CalcOutFrameSegI(map, ids);
            DynamicArray<Interval> runs;
            ArrayCalcChunks(runs, map, CondMoreEqual<int>(0));
            // Only a frame that runs all the way round and joins up is drawn closed; in every
            // other case each framed run becomes an open curve, its positions wrapped past the
            // chain's end.
            if (runs.Count() == 1 && runs[0].count == outer.Count() &&
                WindowShape::IsConnected(outer, true)) {
                AddCurve(outer, true);
            } else {
                for (int r = 0; r < runs.Count(); ++r) {
                    Chain piece;
                    for (int k = 0; k < runs[r].count; ++k)
                        piece.Add(outer[WrapIndex((long long)runs[r].start + k, outer.Count())]->Clone(),
                                  runs[r].count);
                    AddCurve(piece, false);
                }
            }
        }
    }
    if (Sw(w, WindowOpt::kSill)) {
        // Here CalcSill is called with false, where the solid sill passes true, and the result is
        // added as an open curve.
        Chain sill;
        shape.CalcSill(sill, w, probe, false);
        AddCurve(sill, false);
    }
}

/*
 * Scatters clones over the picked surfaces of the scene, evenly by area. The picks are cut into
 * triangles once, and these are kept with running area sums until the pick tool changes. Each
 * build takes its count from the options and the total area, then for each clone draws a triangle,
 * a point in it and, if asked, a turn and a scale. The order and number of draws fix what a seed
 * replays.
 */
#include <cmath>
#include <numbers>

#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneRand.h"
#include "modify/clone/CloneSteps.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "options/drawing/CloneOpt.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/TagValues.h"
#include "view/ElemEdgPick.h"

SurfaceCloneObj::SurfaceCloneObj(Elements& elems, BShapeLibrary* lib) : CloneKindObj(elems, lib) {
    SurfaceCloneObj::AllocTags();
}

void SurfaceCloneObj::AllocTags() {
    CloneObj::AllocTags();
    AllocKindTags(
        "ExtrT", [] { return static_cast<Cell*>(new ExtrSurfTool); },
        [] { return static_cast<Cell*>(new SurfaceCloneOpt); });
}

ExtrSurfTool* SurfaceCloneObj::PickM() {
    return ToolAs<ExtrSurfTool>();
}

// There is no tool frame here: the parent's frame is taken as it is, and the answer is always
// true.
bool SurfaceCloneObj::CalcObjRCSys(CSys<double>& out) {
    out = ParentRCSys();
    return true;
}

// The three arrays go together: m_area[i] is the sum up to m_tris[i], whose indices point into
// m_pnts. Empty points also tell AllocClone to sample again.
void SurfaceCloneObj::ResetSampling() {
    m_pnts.Reset();
    m_tris.Reset();
    m_area.Reset();
}

void SurfaceCloneObj::Refresh() {
    if (!IsDirty())
        return;
    if (ExtrSurfTool* pick = PickM(); pick && pick->IsDirty()) {
        pick->Refresh();
        ResetSampling();
    }
    if (HCell* d = DataM()) {
        RaiseCount(*d, SurfaceCloneOpt::kCount);
        Tag* scale = d->GetTagTM(SurfaceCloneOpt::kRandScale);
        if (scale->IsDirty()) {
            scale->Refresh();
            if (double* v = DblMP(d, SurfaceCloneOpt::kRandScale); v && *v < 0)
                *v = 0;
        }
    }
    CloneObj::Refresh();
}

// Stores running sums, not single areas: triangles of 0.5 and 2 give 0.5 and 2.5. The last entry
// is the total, and the sums never fall, which the search in AllocClone relies on.
void SurfaceCloneObj::FillAreas() {
    m_area.Reset();
    m_area.ReAllocMem(m_tris.Count());
    double sum = 0;
    for (int i = 0; i < m_tris.Count(); ++i) {
        const Vec3<int>& t = m_tris[i];
        const Vec3<double> a = m_pnts.Pos(t.y) - m_pnts.Pos(t.x);
        const Vec3<double> b = m_pnts.Pos(t.z) - m_pnts.Pos(t.x);
        sum += 0.5 * a.Cross(b).Length();
        m_area.Add(sum, m_tris.Count());
    }
}

void SurfaceCloneObj::SetSampling(const Points<double>& pts, const DynamicArray<Vec3<int>>& tris) {
    ResetSampling();
    for (int i = 0; i < pts.Count(); ++i)
        m_pnts.AddPoint(pts.Pos(i), pts.Count());
    // Triangles naming a missing point are dropped here, because FillAreas and AllocClone read the
    // points without a check.
    for (int i = 0; i < tris.Count(); ++i)
        if (m_pnts.IsPnt(tris[i].x) && m_pnts.IsPnt(tris[i].y) && m_pnts.IsPnt(tris[i].z))
            m_tris.Add(tris[i], tris.Count());
    FillAreas();
}

bool SurfaceCloneObj::AllocSampling(const GObj& scene) {
    ResetSampling();
    ExtrSurfTool* pick = PickM();
    const GObjGeom* g = scene.Geom();
    Container<GeomPick<double>> picks;
    if (!pick || !g || !pick->ExportPicks(picks) || picks.Count() == 0)
        return false;
    // Freeze works on m_pnts, so the scene's points are copied there first, in their own order.
    const Polys& polys = g->polys;
    for (int i = 0; i < polys.pnts.Count(); ++i)
        m_pnts.AddPoint(polys.pnts.Pos(i), polys.pnts.Count());
    // Held between 1 and kMaxSampleDiv, so a stored value cannot divide a surface without bound.
    const int div = std::clamp(IntOf(*SrcOptC(), CloneSrcOpt::kNurbsDiv), 1, kMaxSampleDiv);
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<double>* p = picks[i];
        if (!p || !(p->IsESurfPick() || p->IsFSurfPick() || p->IsGSurfPick()))
            continue;
        // A pick of another class, or one whose index lies outside the surface list, gives a null
        // surface and is skipped.
        const auto* e = dynamic_cast<const ElemEdgPick<double>*>(p);
        const Surf* s =
            e && e->ItemIdx >= 0 && e->ItemIdx < polys.surfs.Count() ? polys.surfs[e->ItemIdx] : nullptr;
        if (!s)
            continue;
        Container<Pol> pols;
        Container<DynamicArray<int>> edgPnts;
        s->Freeze(pols, m_pnts, edgPnts, polys.surfTopo, div);
        for (int k = 0; k < pols.Count(); ++k) {
            DynamicArray<Vec3<int>> tri, pos;
            if (pols[k] && pols[k]->CalcTriple(tri, pos))
                for (int j = 0; j < tri.Count(); ++j)
                    m_tris.Add(tri[j], tri.Count());
        }
    }
    FillAreas();
    // True even when no pick gave a triangle; the caller looks at m_area to learn that.
    return true;
}

// Mode 1 counts per whole square unit: area 2.5 with count 16 gives 2 * 16 = 32, or in square feet
// 26 * 16 = 416, and an area below one unit gives 0. The result is a double, so a huge product
// cannot overflow int before the limit is checked. An unknown mode gives -1, which AllocClone
// turns away.
double SurfaceCloneObj::CalcCount(int mode, int count, double area, bool imperial) {
    if (mode == 0)
        return count;
    if (mode != 1)
        return -1;
    const double unit = imperial ? 0.3048 : 1.0;
    return std::trunc(area / (unit * unit)) * count;
}

void SurfaceCloneObj::AllocClone(const GObj* scene, double tol) {
    CloneObj::AllocClone(scene, tol);
    SrcCloneDat dat;
    const HCell* d = DataC();
    if (!scene || !d || !CalcSrcCloneDat(dat))
        return;
    if (m_pnts.Count() == 0)
        AllocSampling(*scene);
    if (m_area.Count() == 0)
        return;
    int system = 0, digits = 0;
    GlobalDistUnits(system, digits);
    const double want = CalcCount(IntOf(*d, SurfaceCloneOpt::kCountMode), IntOf(*d, SurfaceCloneOpt::kCount),
                                  m_area.Last(), system == 1);
    // Checked while still a double, ahead of the cast to int.
    if (want <= 0 || !CheckCloneCount(want))
        return;
    const int n = int(want);
    const bool randRot = IntOf(*d, SurfaceCloneOpt::kRandRot) != 0;
    const double randScale = DblOf(d, SurfaceCloneOpt::kRandScale);
    const double total = m_area.Last();
    for (int i = 0; i < n; ++i) {
        // The triangle by area: the first whose running sum passes the draw.
        const double x = CloneRandU() * total;
        // With sums 0.5 and 2.5 a draw of x = 1 passes over the first and ends on the second.
        // Starting hi at the last index keeps x equal to the total in range.
        int lo = 0, hi = m_area.Count() - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m_area[mid] > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        const Vec3<int>& t = m_tris[lo];
        double u1 = 0, u2 = 0;
        // Pairs summing past 1 fall outside the triangle and are drawn again, which keeps the
        // points uniform and the third weight from going negative. The number of draws per clone
        // therefore varies.
        do {
            u1 = CloneRandU();
            u2 = CloneRandU();
        } while (u1 + u2 > 1);
        const Vec3<double>&p0 = m_pnts.Pos(t.x), &p1 = m_pnts.Pos(t.y), &p2 = m_pnts.Pos(t.z);
        const Vec3<double> at = p0 * u1 + p1 * u2 + p2 * (1 - u1 - u2);
        CSys<double> cs;
        // A triangle that yields no frame falls back to the world axes; the origin is set
        // afterwards in both cases.
        if (!cs.AllocPol(p0, p1, p2))
            cs = CSys<double>(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), at);
        cs.O = at;
        if (randRot) {
            const double u = CloneRandU();
            cs._RotateCSys(-2 * std::numbers::pi * u);
        }
        // One factor for all axes keeps the clone's shape. A range of 0 passes no scale and takes
        // no draw.
        if (randScale != 0) {
            const double f = CloneRandFactor(randScale);
            const Vec3<double> s(f, f, f);
            AddClone(&cs, &s, dat, nullptr, tol, n);
        } else {
            AddClone(&cs, nullptr, dat, nullptr, tol, n);
        }
    }
}

// The area the clones are cut to: the picked faces and surfaces of the
// scene, each pick group thickened along its normals into a closed volume;
// a clone's faces are intersected with those volumes before they are kept.

#include <cmath>

#include "geometry/base/Remap.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "library/Shape.h"
#include "library/ShapeLibrary.h"
#include "modify/clone/CloneObj.h"
#include "modify/clone/CloneSteps.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/EditTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/CsTool.h"
#include "view/EventPick.h"

namespace {

// Six times the volume the faces enclose, by fans from each face's first
// corner: its sign tells which way the faces turn.
double CloneAreaTurn(const Polys& set) {
    double v = 0;
    for (int i = 0; i < set.pols.Count(); ++i)
        if (const Pol* f = set.pols[i]; f && f->Count() >= 3) {
            const Vec3<double> a = f->CornerPos(0);
            for (int k = 1; k + 1 < f->Count(); ++k)
                v += a.Dot(f->CornerPos(k).Cross(f->CornerPos(k + 1)));
        }
    return v;
}

}  // namespace

void CloneObj::MarkNewPnts(Polys& set) {
    for (int i = 0; i < set.pnts.Count(); ++i) {
        Pnt<double>& p = set.pnts[i];
        p.state = e_PntState_New;
        p.srcIndex = -1;
        p.hostPnt = nullptr;
    }
    set.ClearElemPol();
}

bool CloneObj::AllocAreaVolume(CVolumes& vols, const Polys& scene, const Container<GeomPick<double>>& picks,
                               double d, int div) {
    if (!scene.elements || !std::isfinite(d) || !(std::fabs(d) >= 1e-10))
        return false;
    // The picked items over a full copy of the scene's points, so their
    // indices hold; the volume made from them takes only what it uses.
    Polys base(*scene.elements);
    for (int i = 0; i < scene.pnts.Count(); ++i)
        base.pnts.AddPoint(scene.pnts.Pos(i), scene.pnts.Count());
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        const int item = p ? p->ItemI() : -1;
        if (!p)
            continue;
        if (p->IsPolPick()) {
            if (const Pol* f = item >= 0 && item < scene.pols.Count() ? scene.pols[item] : nullptr)
                base.AddPol(*f, picks.Count());
        } else if (p->IsESurfPick() || p->IsFSurfPick() || p->IsGSurfPick()) {
            if (const Surf* s = item >= 0 && item < scene.surfs.Count() ? scene.surfs[item] : nullptr)
                base.surfs.Add(s->Clone(base.pnts), picks.Count());
        }
    }
    MarkNewPnts(base);
    if (base.pols.Count() == 0 && base.surfs.Count() == 0)
        return false;
    base.PolysToFSurf(nullptr);
    base.NSurfToFSurf(1e-10);
    base.pols.Reset();
    base.uvMaps.Reset();
    base.ResetTopo();
    base.surfTopo.AllocPntSurfI();
    base.surfTopo.AllocEdges();

    Polys vol(*scene.elements);
    Remap<double> remap(vol.pnts, base.pnts, e_RemapMode_Leg);
    DynamicArray<int> all;
    base.ExtrudeNurbs(vol, remap, all, e_ThicknessMode_Always, d);
    if (vol.surfs.Count() == 0)
        return false;
    vol.ResetTopo();
    vol.polTopo.AllocPntPolI();
    vol.surfTopo.AllocPntSurfI();
    vol.surfTopo.AllocEdges();
    vol.SurfToPolys(CloneNurbsDiv(div));
    vol.surfTopo.Reset();
    vol.surfs.Reset();
    vol.ResetTopo();
    if (vol.pols.Count() == 0)
        return false;
    vol.polTopo.AllocPntPolI();
    vol.AllocMissing2D();
    vols.AddObject(vol, false, 1);
    return true;
}

void CloneObj::AllocArea(const GObj* scene) {
    Elements* es = GeomSet();
    m_area.ResetObj();
    if (!es)
        return;
    // The pick groups: the picked face under a click-to-place tool's work
    // UCS, or each zone of a pick tool.
    Container<Container<GeomPick<double>>> groups;
    const BTool* tool = SketchC();
    if (tool && tool->IsInherited(CsTool::kCellKey)) {
        const BUcs* ucs = static_cast<const CsTool*>(tool)->WorkUcsC();
        const GeomEventPick<double>* ev = ucs && ucs->IsPickPolFSur() ? ucs->Pick() : nullptr;
        if (const GeomPick<double>* p = ev ? ev->GPick() : nullptr) {
            auto* g = new Container<GeomPick<double>>;
            g->Add(p->Clone(), 1);
            groups.Add(g, 1);
        }
    } else if (tool && tool->IsInherited(EditTool::kCellKey)) {
        const auto* pick = static_cast<const EditTool*>(tool);
        for (int gi = 0; gi < pick->ZoneGroupCount(); ++gi)
            for (int z = 0; z < pick->Group(gi).Count(); ++z)
                if (const Zone* zone = pick->Group(gi)[z]) {
                    auto* g = new Container<GeomPick<double>>;
                    zone->ExportPicks(*g);
                    groups.Add(g, 4);
                }
    }
    // Deep enough to hold the whole clone above the picked face.
    const CloneSrcOpt* src = SrcOptC();
    const double scale = DblOf(src, CloneSrcOpt::kScale);
    double d = 0;
    if (src && IntOf(*src, CloneSrcOpt::kType) == 0) {
        Box3<double> box;
        box.SetInverted();
        for (int i = 0; i < es->points.Count(); ++i)
            box.AddPntFast(es->points[i]);
        d = es->points.Count() > 0 ? (box.max - box.min).Length() * scale : 0;
    } else if (const BShapeLibrary* lib = LibraryM(); lib && lib->PresetCount() > 0) {
        const OldLibFile* f = LibraryM()->ShapeMP();
        if (f && f->IsGeometry())
            d = 2 * static_cast<const Shape*>(f)->dim.z * scale;
    }
    m_area.MoveObj(new GObj(*es));
    const GObjGeom* sg = scene ? scene->Geom() : nullptr;
    GObjGeom* ag = m_area->GeomM();
    if (!sg || !ag)
        return;
    const int div = src ? IntOf(*src, CloneSrcOpt::kNurbsDiv) : 1;
    for (int k = 0; k < groups.Count(); ++k)
        if (groups[k])
            AllocAreaVolume(ag->vols, sg->polys, *groups[k], d, div);
}

bool CloneObj::IsClickTool() const {
    const BTool* tool = SketchC();
    return tool && tool->IsInherited(CsTool::kCellKey);
}

void CloneObj::CutToArea(Polys& set, double tol) {
    GObjGeom* g = GeomM();
    GObjGeom* ag = m_area.IsNull() ? nullptr : m_area->GeomM();
    if (!g || !ag)
        return;
    CSys<double> objCs;
    const bool click = IsClickTool() && CalcObjRCSys(objCs);
    if (click)
        set.TransfRightCStoPlatfCS(objCs);
    // The points were moved after the faces were read.
    for (int i = 0; i < set.pols.Count(); ++i)
        if (Pol* f = set.pols[i]) {
            f->Reset2D();
            f->SetBox();
        }
    // Host faces may turn the other way from the volumes: the clone is cut
    // turned as they are and the result turned back.
    double areaTurn = 0;
    for (int j = 0; j < ag->vols.Count(); ++j)
        if (const CutEdgLeg* v = ag->vols.objects[j])
            areaTurn += CloneAreaTurn(*v);
    const bool turn = areaTurn * CloneAreaTurn(set) < 0;
    if (turn)
        set.FlipPolysUV();
    Polys cut(*set.elements);
    ag->vols.BooleanRT_UV(cut, nullptr, set, nullptr, e_RTBOOL_Int, tol);
    if (turn)
        cut.FlipPolysUV();
    if (click)
        for (int i = 0; i < cut.pnts.Count(); ++i) {
            const Vec3<double> r = cut.pnts[i].pos - objCs.O;
            cut.pnts[i].pos = Vec3<double>(objCs.I.Dot(r), objCs.J.Dot(r), objCs.K.Dot(r));
        }
    g->polys.AddPolysNurbsUV(cut, true, false, false);
}

void CloneObj::DrawArea(Vpt<double>& vpt) const {
    const GObjGeom* ag = m_area.IsNull() ? nullptr : m_area->Geom();
    if (!ag)
        return;
    for (int j = 0; j < ag->vols.Count(); ++j)
        if (const CutEdgLeg* v = ag->vols.objects[j])
            v->Draw(vpt, e_Col(3), nullptr);
}

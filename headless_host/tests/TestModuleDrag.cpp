// "TestDragTool": the drag sets driven from scripts. A down picks what lies
// under the cursor on the layer (points before edges before faces) and adds
// it to the picks; drags move the handle, the target of every pick. A build
// makes the curve and polygon drag sets afresh from the unchanged layer at
// the handle and writes them in place of the picked elements: weights while
// Shift is held (1 plus the drag's length; curve points pull by their own
// rule), both ends of a line or edge while Control is held. The picks last
// until the tool ends or is reset.

#include <string>

#include "foundation/SRef.h"
#include "foundation/system/SysIO.h"
#include "headless_host/tests/TestModuleTools.h"
#include "host/adapters/LwScene.h"
#include "host/adapters/LwSysIO.h"
#include "host/shell/LwToolRecord.h"
#include "host/adapters/LwViewport.h"
#include "tools/framework/drag/DragCurs.h"
#include "tools/framework/drag/DragPolys.h"
#include "tools/framework/EditTool.h"

namespace {

// Snap masks of the picks, in the order they are tried: control points and
// corners, then curve and edge points, then faces.
constexpr f_SnapMask kPickPasses[] = {
    f_SnapMask(0x20000u | 0x10000u | 0x8000u),
    f_SnapMask(0x1000u | 0x80u | 0x800u | 0x400u),
    f_SnapMask(0x40u | 0x20u),
};

LwViewport s_dragDownVpt;

class DragRecord : public OneHandleRecord {
public:
    DragRecord() : OneHandleRecord(s_dragDownVpt) {}
    ~DragRecord() override { DropSets(); }

    int Count() const { return m_placed ? 1 : 0; }
    void Event(int code) {
        LwToolRecord::Event(code);
        DropSets();
        m_picks.Reset();
        m_placed = false;
    }
    void Draw(HostWireDraw* access) {
        LwViewport vpt;
        vpt.RefreshDraw(access, snapSnap.Get());
        if (const DragCurs* c = m_curs.Get())
            c->Draw(vpt);
        if (const DragPolys* p = m_polys.Get())
            p->Draw(vpt);
        dirtyCode = kDirtyNothing;
    }
    void End() {
        DropSets();
        m_picks.Reset();
        m_placed = false;
        LwToolRecord::End();
    }

    const char* BuildTool(st_MeshEditOp*) override {
        DropSets();
        const CSnap* engine = snap.Get();
        const Curs* curs = engine ? engine->CursM() : nullptr;
        const Polys* polys = engine ? engine->PolysM() : nullptr;
        if (m_picks.Count() == 0 || !curs || !polys)
            return nullptr;
        Container<GeomPick<double>> curPicks, polPicks, surfPicks;
        for (int i = 0; i < m_picks.Count(); ++i) {
            const GeomPick<double>* p = m_picks[i];
            Container<GeomPick<double>>* to = p->IsCurPick()     ? &curPicks
                                              : p->IsPolPick()   ? &polPicks
                                              : p->IsESurfPick() ? &surfPicks
                                                                 : nullptr;
            if (to)
                to->Add(p->Clone(), 4);
        }
        const bool weights = SysIO::IsKeyPressed(e_KeyShift);
        const bool dual = SysIO::IsKeyPressed(e_KeyControl);
        const double w = 1 + m_down.Dist(m_hnd);
        m_curs.MoveObj(new DragCurs(m_table, *curs, curPicks, m_hnd, w, m_view, dual, weights));
        m_polys.MoveObj(new DragPolys(elems, *polys, polPicks, surfPicks, m_hnd, w, m_view, dual, weights));
        elems.BuildBegin(nullptr);
        const bool ok = m_curs.GetM()->WriteRemove(elems) && m_polys.GetM()->WriteRemove(elems);
        elems.BuildEnd();
        const std::string n =
            std::to_string(m_curs->CurCount()) + " curves " + std::to_string(m_polys->pols.Count()) +
            " faces " + std::to_string(m_polys->surfs.Count()) + " surfaces" + (weights ? " weights" : "");
        static_cast<LwSysIO*>(SysM())->MessageInfo("drag build", n.c_str());
        return ok ? nullptr : "The dragged geometry could not be written.";
    }

private:
    // A down places the handle where the cursor ray starts and keeps the
    // first pass's pick; a drag step moves the handle along.
    void Place(bool down) override {
        if (!down) {
            if (const LwScene* scene = lw_scene.Get())
                m_hnd = scene->EventC()->EventRay().o;
            return;
        }
        LwScene* scene = lw_scene.GetM();
        CSnap* engine = snap.GetM();
        if (!scene || !engine)
            return;
        BEvent& ev = *scene->EventM();
        m_view = e_PAxis(ev.axis);
        m_down = m_hnd = ev.EventRay().o;
        m_placed = true;
        for (const f_SnapMask mask : kPickPasses) {
            Container<GeomPick<double>> found;
            if (engine->PickGeom(found, mask, ev) && found.Count() > 0 && found[0]) {
                m_picks.Add(found[0]->Clone(), 4);
                break;
            }
        }
    }

    // The sets go before the table the curve set lives on.
    void DropSets() {
        m_curs.ResetObj();
        m_polys.ResetObj();
        m_table.Reset();
    }

    Container<GeomPick<double>> m_picks;
    Points<double> m_table;
    SObject<DragCurs> m_curs;
    SObject<DragPolys> m_polys;
    Vec3<double> m_down;
    e_PAxis m_view = e_PAxis_Persp;
};

}  // namespace

const HostTagInfo kTestDragToolTags[] = KEMDO_TAGS("DragTool", "Test", "DragTool");

int ActTestDragTool(int version, HostGlobalFunc* global, void* local, void*) {
    return LwToolRecordCallbacks<DragRecord>::Activate(version, global, local, false);
}

#pragma once
// The host scene and the wrap of the edited object. The modeller has no
// scene graph, no undo and no object nodes the plug-in could reach, so
// almost every scene and wrap slot is empty here; what carries weight is the
// scene's event, filled from the host's tool events.

#include <string>

#include "foundation/SRef.h"
#include "host/adapters/LwEvent.h"
#include "host/adapters/LwViewport.h"
#include "objects/Clipboard.h"
#include "objects/gobj/GObj.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/Focus.h"
#include "view/BScene.h"
#include "objects/gobj/GObjWrap.h"
#include "view/BWrap.h"
#include "view/Ucs.h"

class LwScene : public BScene {
public:
    // Makes the scene's one event and viewport, the focus over them and an
    // empty clipboard.
    LwScene();
    // The snap-engine link goes before the rest of the scene.
    ~LwScene() override;

    SSlave<BWrap> CreatePlatfObj(uint64_t, const char*, const CSys<double>&, BWrap*, int) override {
        return SSlave<BWrap>();
    }
    bool IsUndoActive() override { return false; }
    bool IsSelNObjM() override { return false; }
    bool IsSel2dNObjM() override { return false; }
    int GetSelMode() override { return -1; }
    void SetSelMode(int) override {}
    void ReadGridCSys(CSys<double>&) override {}
    void ReadGridRCSys(CSys<double>&) override {}
    void WriteGridRSys(const CSys<double>&) override {}
    void SetNTool(uint64_t) override {}
    void SetPlatfTool(uint64_t) override {}
    SSlave<BWrap> GetSelWrap() override { return SSlave<BWrap>(); }
    Wraps* GetSelWraps(int) override { return nullptr; }
    bool DeleteNode(const SSlave<BWrap>&, int) override { return false; }
    void UndoBegin(const char*, const char*) override {}
    void UndoEnd(const char*, const char*) override {}
    void UndoCancel() override {}
    void UndoObjDeleted(BWrap&) override {}
    void UndoFullChange(BWrap&) override {}
    // The focus's UCS, event, choice and its kind. With nothing selectable
    // here, the clipboard and node-tool messages do nothing and the scene's
    // question answers false.
    BUcs* SceneUcsM() override { return &m_focus->UcsM(); }
    Event<double>* MouseEvent() override { return m_focus->EventM(); }
    uint64_t ChoiceSKey() const override { return m_focus->ChoiceSKey(); }
    Choice* FocusedChoiceM() const override { return m_focus->ChoiceObjM(); }
    void ReAllocUcs() override { m_focus->ReAllocUcs(*this); }
    // When the scene's tool kind is the object's class: the focus ends the
    // object and switches the kind afresh (twice), the wraps are refreshed
    // and, but for a creation kind, refreshed again and the object focused
    // again. True.
    bool RestartTool(Choice& choice) override;
    // The face under the cursor, through the active tool's snap engine.
    bool PickUcs(BUcs& ucs, const Event<double>& event) override {
        CSnap* snap = m_snap.Get();
        const auto* ev = dynamic_cast<const BEvent*>(&event);
        return snap && ev && snap->PickUcs(ucs, *ev);
    }
    // The event's point through the active tool's snap engine.
    bool SnapEvent(Event<double>& event, const CSys<double>* plane) override {
        CSnap* snap = m_snap.Get();
        auto* ev = dynamic_cast<BEvent*>(&event);
        if (!snap || !ev)
            return false;
        snap->SnapPoint(*ev, plane);
        return true;
    }

    Focus& FocusM() { return *m_focus; }
    LwEvent* EventM() { return static_cast<LwEvent*>(m_focus->EventM()); }
    const LwEvent* EventC() const { return static_cast<const LwEvent*>(m_focus->EventM()); }
    LwViewport* ViewportM() { return static_cast<LwViewport*>(m_focus->VptM()); }
    Clipboard& ClipboardM() { return *m_clipboard; }
    SceneClipboard* ClipboardP() override { return m_clipboard.GetM(); }
    // The snap engine of the active tool; activations point it at theirs.
    SSlave<CSnap>& SnapSL() { return m_snap; }
    const CSnap* Snap() const { return m_snap.Get(); }

private:
    SObject<Focus> m_focus;
    SObject<Clipboard> m_clipboard;
    SSlave<CSnap> m_snap;
};

class LwWrap : public GObjWrap {
public:
    // Start-up's wrap: no object.
    explicit LwWrap(BScene* scene) : GObjWrap(scene) {}
    // A wrap over obj (a snap engine's or a build's own object).
    LwWrap(BScene* scene, GObj& obj) : GObjWrap(scene, obj), m_obj(obj) {}
    ~LwWrap() override = default;

    bool CalcName(DynamicString<char>&) override { return false; }
    bool CalcName(std::string&) override { return false; }
    bool CalcBoxWorld(Box3<double>&) override { return false; }
    // A wrap of a live object.
    bool IsValidGeom() const override { return m_obj.Get() != nullptr; }
    bool ReadNurbsCacheDefer() override { return false; }
    CSys<double> GetPlatfObjCSys() const override { return m_cs; }
    CSys<double> GetPlatfObjTopRCSys() const override { return m_cs; }
    void SetPlatfObjCSys(const CSys<double>&, bool) override {}
    void SetPlatfObjTopRCSys(const CSys<double>&, bool) override {}
    void SetNodeName(const DynamicString<char>&) override {}
    void SelectNodeNew() override {}
    void SelectNodeAdd() override {}
    void SelectNodeSub() override {}
    void SelectParent() override {}
    Nurbs<double>* CalcNurbsFromBaseObj(const CSys<double>*) override { return nullptr; }
    bool IsHidden() const override { return false; }
    bool AttachChild(BWrap&) override { return false; }
    bool DetachFromParent() override { return false; }
    int DirtyDataCnt() const override { return 0; }
    int DirtySelCnt() const override { return 0; }
    const GObj* WrapNObjC() const override { return nullptr; }
    GObj* WrapNObjM() override { return nullptr; }

private:
    CSys<double> m_cs{Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), Vec3<double>()};
    SSlave<GObj> m_obj;
};

// Made by start-up, the scene destroyed by shutdown; the wrap lives until
// the module is unloaded.
extern SObject<LwScene> lw_scene;
extern SObject<LwWrap> lw_wrap;

class BTool;
// Handle index of a tool at the host's handle position, the position moved to
// where the tool puts it (through the scene's event); 0 without a tool or scene.
int LwSceneToolHandle(const BTool* tool, int index, double pos[3]);

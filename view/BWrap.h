#pragma once
// The wrap of an edited object over a scene, independent of the host: the
// slots a host binding answers, the object's kind, and the buffers the wrap
// owns: its snap buffer, its focus buffer and the object's NURBS cache (a
// cell of the geometry layer, held here by its base). The kinds of buffer
// with a model come from the object layer through AllocSnapBuff and
// AllocFocusBuff.

#include <string>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/SRef.h"
#include "view/WrapBuffs.h"
#include "view/Wrap.h"

class BScene;
class GObj;
template <class T>
class Nurbs;
template <class T>
class NurbsCache;

class BWrap : public Wrap<double> {
public:
    // Kinds of wrapped object: -1 unset, 0 none, 1 to 4 base objects, 5 a
    // class derived from the NURBS object, 6 the NURBS object.
    int32_t kind = -1;

    explicit BWrap(BScene* scene) : m_scene(scene) {}
    BWrap(const BWrap&) = delete;
    BWrap& operator=(const BWrap&) = delete;
    // The buffers and the cache go; weak links to the wrap read empty after.
    // The snap buffer goes first: its model's faces stay on the point table
    // of the cache it was copied from.
    ~BWrap() override {
        m_snapBuff.ResetObj();
        m_cache.ResetObj();
        m_focusBuff.ResetObj();
    }

    // ---- buffers

    // The snap buffer, made on first use (null for a wrap that makes none).
    WrapSnapBuff* SnapBuffDefer() {
        if (m_snapBuff.IsNull())
            if (WrapSnapBuff* b = AllocSnapBuff())
                m_snapBuff.MoveObj(b);
        return m_snapBuff.GetM();
    }
    WrapSnapBuff* SnapBuffP() const { return const_cast<WrapSnapBuff*>(m_snapBuff.Get()); }
    // The snap model of objects of kind 1 and up, built on first use.
    SSlave<PickModel<double>> SnapNurbsDefer() override {
        if (kind < 1)
            return SSlave<PickModel<double>>();
        WrapSnapBuff* b = SnapBuffDefer();
        return b ? b->NurbsDeferSL() : SSlave<PickModel<double>>();
    }
    // Files the object's snap candidates for the event (host thread; the
    // evaluation may run workers).
    void SnapGeom(Event<double>& event, f_SnapMask mask) {
        if (WrapSnapBuff* b = kind >= 1 ? SnapBuffDefer() : nullptr)
            b->SnapGeom(event, mask);
    }
    WrapFocusBuff* FocusBuffP() const { return const_cast<WrapFocusBuff*>(m_focusBuff.Get()); }
    // Freezes the object as it is for a focus, then its parent and children
    // (each once: a wrap in focus already is passed over).
    virtual void BeginWrapFocus() {
        if (!m_focusBuff.IsNull())
            return;
        m_focusBuff.MoveObj(AllocFocusBuff());
        SSlave<BWrap> parent;
        if (ParentSL(parent))
            if (BWrap* p = parent.Get())
                p->BeginWrapFocus();
        Container<SSlave<BWrap>> children;
        ChildrenSL(children);
        for (int i = 0; i < children.Count(); ++i)
            if (BWrap* c = children[i] ? children[i]->Get() : nullptr)
                c->BeginWrapFocus();
    }
    // Ends the focus: the focus buffer, the snap buffer and the cache go, so
    // the next focus starts afresh.
    virtual void EndWrapFocus() {
        m_snapBuff.ResetObj();
        m_focusBuff.ResetObj();
        m_cache.ResetObj();
    }
    // The object's NURBS cache (a NurbsCache<double>); the wrap owns it.
    Cell* NurbsCacheCell() const { return const_cast<Cell*>(m_cache.Get()); }
    void SetNurbsCacheCell(Cell* cache) { m_cache.MoveObj(cache); }
    // The snap and focus debug drawings ("DrawSnapBuff", "DrawDownBuff").
    void DrawStat(Vpt<double>& vpt, bool snapBuff, bool downBuff) {
        if (!IsValidGeom())
            return;
        if (snapBuff && !m_snapBuff.IsNull())
            m_snapBuff.GetM()->DrawSnapStat(vpt);
        if (downBuff && !m_focusBuff.IsNull() && m_focusBuff->IsDownNurbs())
            m_focusBuff->DrawDownStat(vpt);
    }

    BScene* Scene() const { return m_scene; }
    void SetScene(BScene* scene) { m_scene = scene; }

    // The object's name; false (out unchanged) when the host gives none.
    virtual bool CalcName(DynamicString<char>& /*out*/) { return false; }
    virtual bool CalcName(std::string& /*out*/) { return false; }
    virtual bool CalcBoxWorld(Box3<double>& /*out*/) { return false; }
    virtual bool IsValidGeom() const { return false; }
    virtual bool ReadNurbsCacheDefer() { return false; }
    virtual CSys<double> GetPlatfObjCSys() const { return CSys<double>(); }
    virtual void SetPlatfObjCSys(const CSys<double>& /*cs*/, bool /*flag*/) {}
    virtual void SetPlatfObjTopRCSys(const CSys<double>& /*cs*/, bool /*flag*/) {}
    virtual void SetNodeName(const DynamicString<char>& /*name*/) {}
    virtual void SelectNodeNew() {}
    virtual void SelectNodeAdd() {}
    virtual void SelectNodeSub() {}
    virtual void SelectParent() {}
    // Links to the parent and a child; false, links untouched, without.
    virtual bool ParentSL(SSlave<BWrap>& /*out*/) const { return false; }
    virtual bool ChildSL(SSlave<BWrap>& /*out*/) const { return false; }
    // Links to all children appended to out; the first child by default.
    virtual void ChildrenSL(Container<SSlave<BWrap>>& out) const {
        SSlave<BWrap> c;
        if (ChildSL(c) && c.Get())
            out.Add(new SSlave<BWrap>(c), 1);
    }
    // The children of the wrap in one buffer of the process, refilled by
    // every call: valid until the next call, host thread only.
    const Container<SSlave<BWrap>>& ChildrenBuff() const {
        static Container<SSlave<BWrap>> s_children;
        s_children.Reset();
        ChildrenSL(s_children);
        return s_children;
    }
    // The focus buffer's down cache and down model; null without a buffer.
    virtual const NurbsCache<double>* FocusDownCacheP() const {
        return m_focusBuff.IsNull() ? nullptr : m_focusBuff->DownCacheP();
    }
    virtual const Nurbs<double>* FocusDownNurbsP() const {
        return m_focusBuff.IsNull() || !m_focusBuff->IsDownCache() ? nullptr : m_focusBuff->DownNurbsP();
    }
    // A new model of the wrapped object in cs (or its own frame); the
    // caller owns it. Null when none can be made.
    virtual Nurbs<double>* CalcNurbsFromBaseObj(const CSys<double>* /*cs*/) { return nullptr; }
    virtual bool IsHidden() const { return false; }
    virtual bool AttachChild(BWrap& /*child*/) { return false; }
    virtual bool DetachFromParent() { return false; }
    virtual int DirtyDataCnt() const { return 0; }
    virtual int DirtySelCnt() const { return 0; }
    virtual const GObj* WrapNObjC() const { return nullptr; }
    virtual GObj* WrapNObjM() { return nullptr; }

protected:
    // The buffers of this kind of wrap: none, and a focus buffer of systems
    // only, here; the object layer's wraps make those with a model.
    virtual WrapSnapBuff* AllocSnapBuff() { return nullptr; }
    virtual WrapFocusBuff* AllocFocusBuff() { return new WrapFocusBuff(*this); }

private:
    BScene* m_scene;  // not owned
    SObject<Cell> m_cache;
    SObject<WrapSnapBuff> m_snapBuff;
    SObject<WrapFocusBuff> m_focusBuff;
};

inline WrapFocusBuff::WrapFocusBuff(BWrap& wrap) : m_wrap(&wrap) {
    m_objCs.MoveObj(new CSys<double>(wrap.GetPlatfObjCSys()));
    m_topCs.MoveObj(new CSys<double>(wrap.GetPlatfObjTopRCSys()));
}

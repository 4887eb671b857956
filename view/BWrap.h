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
class Wraps;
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

    // ---- the scene's wrap list

    // The wrap still belongs to a live wrap list.
    bool IsSelWraps() const;
    const SSlave<Wraps>& WrapsSL() const { return m_wraps; }
    // Set by the list when it takes or drops the wrap.
    void SetWrapsSL(const SSlave<Wraps>& list) { m_wraps = list; }

    // The object's parameter block of class key (and of its bases); null for
    // a wrap that has none.
    virtual void* WrapNObjMP(uint64_t /*key*/) { return nullptr; }
    virtual void* WrapNObjInheritedMP(uint64_t /*key*/) { return nullptr; }
    // Moves the cached model's points as cell says; false when nothing moved.
    virtual bool ModifyNurbsCachePnts(const Cell& /*cell*/, bool /*flag*/) { return false; }
    // Hands the object a new model and selection (either may be null) with
    // the edges, parameter kind and tag of a tool step; the wrap owns model
    // and sel from the call on. This wrap keeps nothing of them.
    virtual void WriteNurbsCache(Nurbs<double>* model, Cell* sel, const DynamicArray<int>* /*edges*/,
                                 int /*paramType*/, const Cell* /*tag*/, bool /*flag*/) {
        delete sel;
        DropNurbs(model);
    }
    // Deletes a model handed to a wrap (the model layer's
    // geometry/mesh/WrapNurbsDrop.cpp: the model's class is not known here).
    static void DropNurbs(Nurbs<double>* model);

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
    SSlave<Wraps> m_wraps;
    SObject<Cell> m_cache;
    SObject<WrapSnapBuff> m_snapBuff;
    SObject<WrapFocusBuff> m_focusBuff;
};

// The scene's list of object wraps: weak links, so that a wrap that goes
// reads empty; a wrap in the list knows it (IsSelWraps).
class Wraps : public Cell {
public:
    Wraps() : m_this(kThisLink, this) {}
    Wraps(const Wraps&) = delete;
    Wraps& operator=(const Wraps&) = delete;
    ~Wraps() override { m_this.ReleaseFromRef(); }

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    int Count() const { return m_list.Count(); }
    SSlave<BWrap> GetSL(int i) const { return *m_list[i]; }
    BWrap* GetC(int i) const { return m_list[i]->Get(); }
    // Index of wrap; -1 when not in the list.
    int FindI(const BWrap& wrap) const {
        for (int i = 0; i < m_list.Count(); ++i)
            if (m_list[i]->Get() == &wrap)
                return i;
        return -1;
    }
    // Appends wrap (once) and links it to the list.
    void Add(BWrap& wrap) {
        if (FindI(wrap) >= 0)
            return;
        m_list.Add(new SSlave<BWrap>(wrap), m_list.Count() > 0 ? m_list.Count() : 4);
        wrap.SetWrapsSL(SSlave<Wraps>(*this));
    }
    // Drops wrap from the list; false when it was not there.
    bool Remove(BWrap& wrap) {
        const int i = FindI(wrap);
        if (i < 0)
            return false;
        m_list.Replace(nullptr, i);
        for (int k = i + 1; k < m_list.Count(); ++k)
            m_list.Replace(m_list.ExcludeItem(k), k - 1);
        m_list.DeleteLast();
        wrap.SetWrapsSL(SSlave<Wraps>());
        return true;
    }

private:
    SMaster<Cell> m_this;
    Container<SSlave<BWrap>> m_list;
};

inline bool BWrap::IsSelWraps() const {
    return m_wraps.Get() != nullptr;
}

inline WrapFocusBuff::WrapFocusBuff(BWrap& wrap) : m_wrap(&wrap) {
    m_objCs.MoveObj(new CSys<double>(wrap.GetPlatfObjCSys()));
    m_topCs.MoveObj(new CSys<double>(wrap.GetPlatfObjTopRCSys()));
}

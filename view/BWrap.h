#pragma once
// The wrap of an edited object over a scene, independent of the host: the
// slots a host binding answers, the wrap's id, type and undo level, and the
// buffers the wrap owns: its snap buffer, its focus buffer and the object's
// NURBS cache (a cell of the geometry layer, held here by its base). The
// kinds of buffer with a model come from the object layer through
// AllocSnapBuff and AllocFocusBuff; the binding of a wrap to its object is
// the object layer's too (objects/ObjWrap.h).
//
// Bodies: view/BWrap.cpp; CalcGroundAxis and Wraps::RefreshGeomSelected read
// the cache's model and selections (objects/WrapGeom.cpp).

#include <string>

#include "foundation/Box.h"
#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/PAxis.h"
#include "foundation/SRef.h"
#include "view/WrapBuffs.h"
#include "view/Wrap.h"

class BScene;
class HCell;
class Wraps;
template <class T>
class Nurbs;
template <class T>
class NurbsCache;

class BWrap : public Wrap<double> {
public:
    // The wrap's type: 0 no object, 6 an object of exactly the NURBS object's
    // class (NObj), 5 an object of a class derived from it, -1 any other
    // object. Set when the wrap is made over an object (BindWrapObj,
    // objects/ObjWrap.h). The object layer's focus buffers also know the
    // types 1 to 4 of base objects.
    int32_t kind = 0;

    // A wrap of no object with the next id of the process.
    explicit BWrap(BScene* scene) : m_scene(scene), m_id(AllocWrapId()) {}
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

    // Ids of the process: 0 for the first wrap made, then 1, 2 ... (any
    // thread).
    static int32_t AllocWrapId();
    int32_t Id() const { return m_id; }

    // ---- undo

    // -1 until the first change.
    int32_t UndoLevel() const { return m_undoLevel; }
    // A level above the wrap's becomes its level: true; otherwise false.
    bool UndoChange(int32_t level) {
        if (level <= m_undoLevel)
            return false;
        m_undoLevel = level;
        return true;
    }

    // ---- frames

    // The ground frame (CSys::Ground).
    CSys<double> CalcWrapRCSysLeg() const { return CSys<double>::Ground(); }
    // The axis along which the wrap's geometry is flat: tag 7 of a NURBS
    // object (types 5 and 6) reduced to 0..7, else the first coordinate x, y
    // or z along which the cache model's point box is thinner than 1e-5 (in
    // single precision). False, out untouched, for a box flat along none
    // and for a missing or empty cache (objects/WrapGeom.cpp).
    bool CalcGroundAxis(e_PAxis& out);
    // No ground frame is made here: false, cs untouched.
    bool CalcGroundRCSys(CSys<double>& /*cs*/, e_PAxis /*axis*/, bool /*flag*/) const { return false; }
    // The geometry is valid, the type 5 or 6, and the NURBS object's class
    // key is key.
    bool IsNObjTypeCell(uint64_t key) const;

    // ---- the wrap hierarchy

    // a takes b's place: attached to b's parent and adopting b's children,
    // each keeping its host frame; nothing unless both have valid geometry.
    static void ReconnectLeg(BWrap& a, BWrap& b);
    // The scene records a full change of both: true when both have valid
    // geometry, else false.
    virtual bool AttachChild(BWrap& child);
    // The scene records a full change of the wrap and its parent: true when
    // there is a parent and the geometry is valid, else false.
    virtual bool DetachFromParent();

    // ---- buffers

    // The snap buffer, made on first use (null for a wrap that makes none).
    WrapSnapBuff* SnapBuffDefer() {
        if (m_snapBuff.IsNull())
            if (WrapSnapBuff* b = AllocSnapBuff())
                m_snapBuff.MoveObj(b);
        return m_snapBuff.GetM();
    }
    WrapSnapBuff* SnapBuffP() const { return const_cast<WrapSnapBuff*>(m_snapBuff.Get()); }
    // The snap model of a wrap with an object of a known type (not -1 or 0),
    // built on first use.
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
    virtual void BeginWrapFocus();
    // Ends the focus: the focus buffer, the snap buffer and the cache go, so
    // the next focus starts afresh, then the parent's and the children's
    // focus ends. Nothing for a wrap without any of the three.
    virtual void EndWrapFocus();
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

    // ---- the list that selects the wrap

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
    virtual int DirtyDataCnt() const { return 0; }
    virtual int DirtySelCnt() const { return 0; }
    // The wrapped object (a cell of the object model), or null.
    virtual const HCell* WrapNObjC() const { return nullptr; }
    virtual HCell* WrapNObjM() { return nullptr; }

protected:
    // The buffers of this kind of wrap: none, and a focus buffer of systems
    // only, here; the object layer's wraps make those with a model.
    virtual WrapSnapBuff* AllocSnapBuff() { return nullptr; }
    virtual WrapFocusBuff* AllocFocusBuff() { return new WrapFocusBuff(*this); }

private:
    BScene* m_scene;  // not owned
    int32_t m_id;
    int32_t m_undoLevel = -1;
    SSlave<Wraps> m_wraps;
    SObject<Cell> m_cache;
    SObject<WrapSnapBuff> m_snapBuff;
    SObject<WrapFocusBuff> m_focusBuff;
};

// A list of wraps: weak links, so that a wrap that goes reads empty; a wrap
// in the list knows it (IsSelWraps). The list kinds (AllWrapsRef) answer
// Count, GetC and GetSL over their own store.
class Wraps : public Cell {
public:
    Wraps() : m_this(kThisLink, this) {}
    Wraps(const Wraps&) = delete;
    Wraps& operator=(const Wraps&) = delete;
    ~Wraps() override { m_this.ReleaseFromRef(); }

    SMaster<Cell>* ThisSL() override { return &m_this; }
    const SMaster<Cell>* ThisSLC() const override { return &m_this; }

    // The list can serve the scene's buffers.
    virtual bool IsValidBuffering(BScene& /*scene*/) { return true; }
    virtual int Count() const { return m_list.Count(); }
    // Wrap i; null when it is gone.
    virtual BWrap* GetC(int i) const { return m_list[i]->Get(); }
    // out points at wrap i: true when the wrap is alive.
    virtual bool GetSL(SSlave<BWrap>& out, int i) const {
        out = *m_list[i];
        return out.Get() != nullptr;
    }
    // Index of the first entry that is wrap itself; -1 when none is.
    int FindI(const BWrap& wrap) const {
        for (int i = 0; i < Count(); ++i)
            if (GetC(i) == &wrap)
                return i;
        return -1;
    }
    // The nothing-selected flag: -1 until RefreshGeomSelected.
    int32_t NoneSelected() const { return m_noneSel; }
    // 0 when a wrap's focus buffer holds a cache with a non-empty selection
    // of the mode's kind (1 elements, 2 edges, 3 points), else 1 (also for an
    // empty list); the new flag (objects/WrapGeom.cpp).
    int32_t RefreshGeomSelected(e_SelMode mode);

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
    int32_t m_noneSel = -1;
    Container<SSlave<BWrap>> m_list;
};

// The list over a scene's own wraps. Made, it cleans the scene's list from
// the last entry to the first: an empty entry is removed, a wrap whose
// geometry is not valid deleted and removed, the last entry taking a
// removed one's place.
class AllWrapsRef : public Wraps {
public:
    explicit AllWrapsRef(BScene& scene);

    int Count() const override { return m_wraps->Count(); }
    BWrap* GetC(int i) const override { return (*m_wraps)[i]; }
    bool GetSL(SSlave<BWrap>& out, int i) const override;

private:
    Container<BWrap>* m_wraps;  // the scene's, not owned
};

inline bool BWrap::IsSelWraps() const {
    return m_wraps.Get() != nullptr;
}

inline WrapFocusBuff::WrapFocusBuff(BWrap& wrap) : m_wrap(&wrap) {
    m_objCs.MoveObj(new CSys<double>(wrap.GetPlatfObjCSys()));
    m_topCs.MoveObj(new CSys<double>(wrap.GetPlatfObjTopRCSys()));
}

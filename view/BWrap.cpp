/*
 * Keeps wraps consistent across their hierarchy and cleans the scene's list of them. Focus spreads
 * from one wrap to parent and children until it meets wraps already handled, so each wrap's own
 * buffers must change before the recursion. Reparenting goes through AttachChild, which here only
 * reports the change to the scene.
 */
#include "view/BWrap.h"

#include <atomic>

#include "view/BScene.h"

namespace {
std::atomic<int32_t> s_wrap_ids{0};
}  // namespace

int32_t BWrap::AllocWrapId() {
    // Relaxed order is enough: ids need only be distinct, and no other data is published through
    // the counter.
    return s_wrap_ids.fetch_add(1, std::memory_order_relaxed);
}

bool BWrap::IsNObjTypeCell(uint64_t key) const {
    if (!IsValidGeom() || (kind != 5 && kind != 6))
        return false;
    const HCell* obj = WrapNObjC();
    return obj && obj->CellSKey() == key;
}

namespace {

// child under parent, keeping child's host frame.
void AttachKeepingFrame(BWrap& parent, BWrap& child) {
    // Read before attaching, since a new parent can change the child's frame; the saved one is
    // then written back.
    const CSys<double> top = child.GetPlatfObjTopRCSys();
    parent.AttachChild(child);
    child.SetPlatfObjTopRCSys(top, false);
}

}  // namespace

void BWrap::ReconnectLeg(BWrap& a, BWrap& b) {
    if (!a.IsValidGeom() || !b.IsValidGeom())
        return;
    SSlave<BWrap> parent;
    if (b.ParentSL(parent))
        if (BWrap* p = parent.Get())
            AttachKeepingFrame(*p, a);
    // Gathered first: attaching may change b's children.
    Container<SSlave<BWrap>> children;
    b.ChildrenSL(children);
    for (int i = 0; i < children.Count(); ++i)
        if (BWrap* c = children[i] ? children[i]->Get() : nullptr)
            AttachKeepingFrame(a, *c);
}

bool BWrap::AttachChild(BWrap& child) {
    if (!IsValidGeom() || !child.IsValidGeom())
        return false;
    if (m_scene) {
        m_scene->UndoFullChange(*this);
        m_scene->UndoFullChange(child);
    }
    return true;
}

bool BWrap::DetachFromParent() {
    SSlave<BWrap> parent;
    BWrap* p = ParentSL(parent) ? parent.Get() : nullptr;
    if (!p || !IsValidGeom())
        return false;
    if (m_scene) {
        m_scene->UndoFullChange(*this);
        m_scene->UndoFullChange(*p);
    }
    return true;
}

void BWrap::BeginWrapFocus() {
    // A filled buffer marks the wrap as visited. From child A the call goes to parent P, which
    // calls its children: A returns here, sibling B goes on. An AllocFocusBuff that gave null
    // would leave no mark, and parent and child would call each other without end.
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

void BWrap::EndWrapFocus() {
    // Having none of the three stops the recursion, so wraps beyond such a one are not reached
    // through it.
    if (m_focusBuff.IsNull() && m_snapBuff.IsNull() && m_cache.IsNull())
        return;
    // The snap buffer first, as in the destructor.
    m_snapBuff.ResetObj();
    m_focusBuff.ResetObj();
    m_cache.ResetObj();
    SSlave<BWrap> parent;
    if (ParentSL(parent))
        if (BWrap* p = parent.Get())
            p->EndWrapFocus();
    Container<SSlave<BWrap>> children;
    ChildrenSL(children);
    for (int i = 0; i < children.Count(); ++i)
        if (BWrap* c = children[i] ? children[i]->Get() : nullptr)
            c->EndWrapFocus();
}

AllWrapsRef::AllWrapsRef(BScene& scene) : m_wraps(&scene.WrapListM()) {
    Container<BWrap>& list = *m_wraps;
    // Going backwards, the entry swapped in has already been checked. With four entries and number
    // 1 invalid, entry 3 moves to 1 and the loop goes on at 0. Bare pointers to deleted wraps
    // dangle afterwards.
    for (int i = list.Count() - 1; i >= 0; --i) {
        BWrap* w = list[i];
        if (w && w->IsValidGeom())
            continue;
        delete list.ExcludeItemSwapLast(i);
    }
}

bool AllWrapsRef::GetSL(SSlave<BWrap>& out, int i) const {
    BWrap* w = (*m_wraps)[i];
    out = w ? SSlave<BWrap>(*w) : SSlave<BWrap>();
    return w != nullptr;
}

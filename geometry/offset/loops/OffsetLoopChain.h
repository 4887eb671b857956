#pragma once
// Bodies of the offset loop's chain walking and removal (OffsetLoop.h);
// included only by OffsetLoop.cpp.

#include "geometry/intersect/SegCutEdg.h"
#include "geometry/offset/loops/OffsetLoop.h"

template <class T>
OffsetLoop<T>::~OffsetLoop() {
    // Element by element from the second on, so that a long chain is not
    // destroyed by one deep recursion through its links.
    while (OS* f = head.Get()) {
        OS* n = f->next.Get();
        if (n == nullptr || n == f)
            break;
        PREV_NEXT_RemoveObj(Link(f->next));
    }
    head.ReleaseFromRef();
}

template <class T>
typename OffsetLoop<T>::OS* OffsetLoop<T>::Last() const {
    OS* o = head.Get();
    if (o == nullptr)
        return nullptr;
    if (closed)
        return o->prev.Get() != nullptr ? o->prev.Get() : o;
    while (OS* n = o->next.Get())
        o = n;
    return o;
}

template <class T>
int OffsetLoop<T>::Count() const {
    int n = 0;
    for (OS* o = First(); o != nullptr; o = Next(o))
        ++n;
    return n;
}

template <class T>
typename OffsetLoop<T>::Link OffsetLoop<T>::LinkOf(const OS* o) const {
    Link l;
    if (o == nullptr)
        return l;
    if (o == head.Get())
        l = head;
    else if (OS* p = o->prev.Get())
        l = p->next;
    return l;
}

template <class T>
void OffsetLoop<T>::RemoveOSeg(OS* o) {
    if (o == nullptr)
        return;
    const Link l = LinkOf(o);
    if (o != head.Get()) {
        PREV_NEXT_RemoveObj(l);
        return;
    }
    OS* n = o->next.Get();
    Link successor;
    if (n != nullptr && n != o)
        successor = o->next;
    PREV_NEXT_RemoveObj(l);
    // The head keeps the dead block: let it go weakly, then follow on.
    PREV_NEXT_WeakRelease(head);
    if (!successor.IsEmpty())
        head = successor;
}

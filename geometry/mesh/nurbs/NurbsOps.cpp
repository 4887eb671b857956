/*
 * Edits a model's element and point lists and collects edges from them. Elements name points and
 * materials by index, so whatever moves a list entry must also renumber its users; DropFreePnts
 * does this for points. MoveElems and DropFreePnts call Touch before they change anything. The
 * edge collectors are const and fill lists of the caller; CalcSurEtpRow also steps from surface to
 * surface.
 */
#include "geometry/mesh/nurbs/Nurbs.h"

// Takes ownership of src, which must come from new: its surfaces move to the end of elems and the
// emptied container is deleted. A null name leaves the surfaces' materials as they are.
template <class T>
void Nurbs<T>::MoveElems(Container<Surface<T>>* src, const char* name, int growth) {
    Touch();
    if (!src)
        return;
    if (name) {
        const int m = MatIDefer(name, growth);
        for (int i = 0; i < src->Count(); ++i)
            if (Surface<T>* s = (*src)[i])
                s->mat = m;
    }
    // The growth step is the larger of double the present size and the number arriving: 10
    // elements and 3 new ones give 20, 2 and 50 give 50. An empty list starts from 1.
    const int have = elems.Count();
    const int twice = have == 0 ? 1 : 2 * have;
    const int step = twice > src->Count() ? twice : src->Count();
    for (int i = 0; i < src->Count(); ++i) {
        Surface<T>* s = src->items[i];
        if (!s)
            continue;
        // The slot is cleared so that deleting src does not delete the moved surface. Its
        // elemIndex is taken before Add, while Count() is still the slot it will get.
        src->items[i] = nullptr;
        s->elemIndex = elems.Count();
        elems.Add(s, step);
    }
    delete src;
}

// Finds or appends a name and returns its index: with names a and b, "b" gives 1 and a new "c"
// gives 2. A null name gives -1 and adds nothing.
template <class T>
int Nurbs<T>::MatIDefer(const char* name, int growth) {
    if (!name)
        return -1;
    const int i = matNames.Find(name);
    if (i >= 0)
        return i;
    matNames.Add(new DynamicString<char>(name), growth);
    return matNames.Count() - 1;
}

// Once hostPol is cleared, CalcPlatfElemEtp puts all edges into its notInHost list.
template <class T>
void Nurbs<T>::ClearPlatf() {
    for (int i = 0; i < pnts.Count(); ++i) {
        Pnt<T>& p = pnts[i];
        p.state = e_PntState_New;
        p.topo = Interval(0, 0);
        // A detached model keeps no handle into host data that may go away.
        p.hostPnt = nullptr;
    }
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i])
            elems[i]->hostPol = nullptr;
}

// Removes points that no element refers to and returns how many went. The map first marks used
// points with 0 and the rest with -1, then holds the new indices. With points 0, 2 and 4 of five
// in use it ends as 0, -1, 1, -1, 2, so a reference to 4 becomes 2 and the result is 2.
template <class T>
int Nurbs<T>::DropFreePnts() {
    Touch();
    const int n = pnts.Count();
    DynamicArray<int> map;
    map.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        map[i] = -1;
    for (const Element<T>* e : elems) {
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            const int k = e->PC(pt).pnt;
            if (k >= 0 && k < n)
                map[k] = 0;
        } while (e->IterElemP(pt));
    }
    int kept = 0;
    for (int i = 0; i < n; ++i)
        kept += map[i] == 0 ? 1 : 0;
    // With nothing to drop, the points, their topo table and the box stay untouched.
    if (kept == n)
        return 0;
    kept = 0;
    // Packing in place works because kept never passes i, so no point is overwritten before it has
    // been copied. Entries of map beyond i still hold their marks.
    for (int i = 0; i < n; ++i)
        if (map[i] == 0) {
            map[i] = kept;
            pnts[kept] = pnts[i];
            pnts[kept].topo = Interval();
            ++kept;
        }
    pnts.ReAlloc(kept);
    pnts.topo.Reset();
    // Every position holds its own reference, each renumbered once.
    for (Element<T>* e : elems) {
        if (!e || !e->IsPt())
            continue;
        PntTopo pt = e->FirstTopo();
        do {
            PRef<T>& r = e->PM(pt);
            if (r.pnt >= 0 && r.pnt < n)
                r.pnt = map[r.pnt];
        } while (e->IterElemP(pt));
    }
    // The box may have been stretched by points that are now gone.
    pntBox.set = false;
    return n - kept;
}

template <class T>
void Nurbs<T>::CalcAllEtp(DynamicArray<EdgTopo>& out) const {
    const int n = CalcAllEtpCount();
    out.ReAlloc(n);
    int k = 0;
    for (int i = 0; i < elems.Count(); ++i) {
        const Element<T>* el = elems[i];
        if (!el || !(el->Flag() & f_Elem_All) || el->CalcElemEdgCount() == 0)
            continue;
        // The loop stores an edge before it steps, so elements without edges have to be skipped
        // above.
        EdgTopo e{i, 0, 0};
        do
            if (k < n)
                out[k++] = e;
        while (el->IterElemEdgFwd(e));
    }
    // A walk that gave fewer edges than counted leaves no unset entries.
    out.ReAlloc(k);
}

// Both lists are appended to and not cleared first. Unlike CalcAllEtp, this takes elements
// whatever their flags.
template <class T>
void Nurbs<T>::CalcPlatfElemEtp(DynamicArray<EdgTopo>& inHost, DynamicArray<EdgTopo>& notInHost) const {
    for (int i = 0; i < elems.Count(); ++i) {
        const Element<T>* el = elems[i];
        if (!el || el->CalcElemEdgCount() == 0)
            continue;
        DynamicArray<EdgTopo>& out = el->hostPol ? inHost : notInHost;
        const int step = el->CalcElemEdgCount();
        EdgTopo e{i, 0, 0};
        do
            out.Add(e, step);
        while (el->IterElemEdgFwd(e));
    }
}

// Follows a strip of grid surfaces by alternating two steps: across a surface to its opposite
// edge, and over to the same edge on the neighbour. It walks back to where the strip starts,
// counts the edges from there, then walks again to fill row. A closed ring ends where it meets its
// starting edge.
template <class T>
void Nurbs<T>::CalcSurEtpRow(DynamicArray<SurfEtp>& row, const SurfEtp& e) const {
    auto surf = [&](int i) { return dynamic_cast<const Surface<T>*>(ElemAt(i)); };
    auto isGrid = [&](const SurfEtp& x) {
        const Element<T>* el = ElemAt(x.elem);
        return el && (el->Flag() & f_Elem_GridSurface);
    };
    auto incid = [&](SurfEtp& out, const SurfEtp& x) {
        const Surface<T>* s = surf(x.elem);
        return s && s->CalcIncidSEtp(out, elems, x);
    };
    auto opposite = [&](SurfEtp& out, const SurfEtp& x) {
        const Surface<T>* s = surf(x.elem);
        return s && s->CalcOpositeSEtp(out, x);
    };
    // The same edge whatever its reading direction: a ring comes back to its
    // start with an orientation word the caller's edge may not carry.
    auto same = [](const SurfEtp& a, const SurfEtp& b) {
        return a.elem == b.elem && a.loop == b.loop && a.edge == b.edge;
    };
    // Every step takes a new edge on consistent topology; the bound only
    // guards against a corner table older than the elements.
    const int bound = 2 * CalcAllEtpCount() + 2;
    // An edge the model does not have has no row.
    const Element<T>* first = ElemAt(e.elem);
    if (!first || !first->IsEtpValid(EdgTopo{e.elem, e.loop, e.edge})) {
        row.Reset();
        return;
    }

    // Backwards to the start of the row.
    SurfEtp cur = e, inc{-1, 0, 0, -1};
    bool has = incid(inc, e);
    for (int guard = bound; has && !same(inc, e) && guard > 0; --guard) {
        cur = inc;
        // A neighbour that is not a grid can start or end the row but is not crossed.
        if (!isGrid(inc))
            break;
        SurfEtp opp{-1, 0, 0, -1};
        if (!opposite(opp, inc) || same(opp, e))
            break;
        cur = opp;
        has = incid(inc, opp);
    }

    // Its length.
    const SurfEtp s = cur;
    SurfEtp c{-1, 0, 0, -1};
    // The count starts with s and its neighbour, or with s alone. Each surface crossed adds its
    // far edge and the neighbour's edge, or just the far edge at the end. Three grids in line
    // starting at an outer edge count 1, 3, 5, 6.
    int n = 2;
    if (!incid(c, s)) {
        n = 1;
        c = s;
    }
    for (int guard = bound; isGrid(c) && guard > 0; --guard) {
        SurfEtp opp{-1, 0, 0, -1};
        if (!opposite(opp, c) || same(opp, s))
            break;
        SurfEtp next{-1, 0, 0, -1};
        if (!incid(next, opp) || same(next, s)) {
            n += 1;
            break;
        }
        c = next;
        n += 2;
    }

    // The row itself.
    row.Reset();
    row.ReAllocMem(n);
    row.Add(s, n);
    // Repeats the steps of the count, so n ends the walk on open strips. The tests against s keep
    // a ring from entering its first edge twice, and a pass that adds nothing ends the loop.
    while (row.Count() < n) {
        bool added = false;
        SurfEtp x{-1, 0, 0, -1};
        if (isGrid(row[row.Count() - 1]) && opposite(x, row[row.Count() - 1])) {
            if (same(x, s))
                break;
            row.Add(x, n);
            added = true;
            if (row.Count() >= n)
                break;
        }
        if (incid(x, row[row.Count() - 1])) {
            if (same(x, s))
                break;
            row.Add(x, n);
            added = true;
        }
        if (!added)
            break;
    }
}

// The bodies are visible only here, so each method needs its own line for other units to link to
// it.
template void Nurbs<double>::MoveElems(Container<Surface<double>>*, const char*, int);
template int Nurbs<double>::MatIDefer(const char*, int);
template void Nurbs<double>::ClearPlatf();
template int Nurbs<double>::DropFreePnts();
template void Nurbs<double>::CalcAllEtp(DynamicArray<EdgTopo>&) const;
template void Nurbs<double>::CalcPlatfElemEtp(DynamicArray<EdgTopo>&, DynamicArray<EdgTopo>&) const;
template void Nurbs<double>::CalcSurEtpRow(DynamicArray<SurfEtp>&, const SurfEtp&) const;

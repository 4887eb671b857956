// UV maps of the polygon set: keeping the per-face lists in step with the
// faces, and evaluating UVs at corners, on edges and inside faces.

#include "geometry/polys/UVMaps.h"

#include <cmath>

#include "foundation/ArrayHelpers.h"
#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/Polys.h"

// ---- one map

template <class Polys, class Pol, class T>
UVMap<Polys, Pol, T>::UVMap(const char* n, int count) : name(n) {
    // One empty list per face keeps the new map's list indices equal to the face indices from the
    // start.
    for (int i = 0; i < count; ++i)
        pols.Add(new DynamicArray<int>(), count);
}

template <class Polys, class Pol, class T>
UVMap<Polys, Pol, T>::UVMap(const UVMap& other) : name(other.name), uvs(other.uvs) {
    // The lists are held by pointer, so they are cloned: an edit of one map's corners must not
    // show in the other.
    CloneContToCont(pols, other.pols);
}

// Entry k of a list is the index into uvs for corner k of the face, and -1 means that the corner
// has no UV. A face without corners still gets an empty list, because leaving it out would shift
// the lists of all later faces.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::AddEmptyUVPol(int n, int reserve) {
    auto* l = new DynamicArray<int>();
    if (n > 0) {
        l->ReAlloc(n);
        for (int k = 0; k < n; ++k)
            (*l)[k] = -1;
    }
    pols.Add(l, reserve < 1 ? 1 : reserve);
}

template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::AddEmptyUVPolys(const Polys& polys) {
    const int n = polys.pols.Count();
    // A null face gets an empty list, so list i still belongs to face i.
    for (int i = 0; i < n; ++i)
        AddEmptyUVPol(polys.pols[i] ? polys.pols[i]->Count() : 0, n);
}

template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::AddEmptyUVPolys(const Polys& polys, const DynamicArray<int>& faces) {
    // One list is added per entry of faces, for bad indices and repeats too, so the new lists
    // match the order of the request.
    for (int j = 0; j < faces.Count(); ++j) {
        const int f = faces[j];
        const Pol* p = f >= 0 && f < polys.pols.Count() ? polys.pols[f] : nullptr;
        AddEmptyUVPol(p ? p->Count() : 0, faces.Count());
    }
}

// Appends the whole of src: its values go behind the present ones, and its indices are raised by
// the old value count. With 10 values here, source index 3 becomes 13, while -1 stays -1. A null
// source list becomes an empty one.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::AddUvPolysExt(const UVMap& src) {
    const int base = uvs.Count();
    const int m = src.uvs.Count();
    uvs.ReAllocMem(base + m);
    for (int i = 0; i < m; ++i)
        uvs.Add(src.uvs[i], m);
    for (int i = 0; i < src.pols.Count(); ++i) {
        auto* l = new DynamicArray<int>();
        if (const DynamicArray<int>* s = src.pols[i]) {
            *l = *s;
            for (int k = 0; k < l->Count(); ++k)
                if ((*l)[k] >= 0)
                    (*l)[k] += base;
        }
        pols.Add(l, src.pols.Count());
    }
}

// Appends the listed faces with just the values they use. remap holds the new index of each source
// value, or -1 until it is copied, so corners that shared a UV still share it. Into an empty map,
// lists 4 5 6 and 6 5 7 copy four values and become 0 1 2 and 2 1 3. The table lasts for one call,
// so a later call copies the same values again.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::AddUvPolysExt(const UVMap& src, const DynamicArray<int>& faces) {
    DynamicArray<int> remap;
    remap.ReAlloc(src.uvs.Count());
    for (int i = 0; i < remap.Count(); ++i)
        remap[i] = -1;
    for (int j = 0; j < faces.Count(); ++j) {
        auto* l = new DynamicArray<int>();
        if (const DynamicArray<int>* s = src.List(faces[j])) {
            l->ReAlloc(s->Count());
            for (int k = 0; k < s->Count(); ++k) {
                const int b = (*s)[k];
                // An index outside the source values becomes a corner without UV, which keeps the
                // list as long as the source's.
                if (b < 0 || b >= remap.Count()) {
                    (*l)[k] = -1;
                    continue;
                }
                if (remap[b] < 0) {
                    uvs.Add(src.uvs[b], 16);
                    remap[b] = uvs.Count() - 1;
                }
                (*l)[k] = remap[b];
            }
        }
        pols.Add(l, faces.Count());
    }
}

template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::DeletePolPnt(int face, int pos) {
    DynamicArray<int>* l = List(face);
    if (!l || pos < 0 || pos >= l->Count())
        return;
    // The later corners move down by one, and the value itself stays in uvs.
    l->Delete(pos);
}

template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::FlipPolygons() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            FlipPolNorm(*pols[i]);
}

template <class Polys, class Pol, class T>
bool UVMap<Polys, Pol, T>::InterpolatePolEdgPnt(UV& out, int face, int edge, T t) const {
    // The result is cleared before the checks, so a caller that ignores a false return reads a
    // default UV and not an old one.
    out = UV();
    const DynamicArray<int>* l = List(face);
    const int n = l ? l->Count() : 0;
    if (n == 0 || edge < 0 || edge >= n)
        return false;
    // The last edge runs back to corner 0. The sum is made in 64 bits, so it cannot overflow
    // before it is wrapped.
    const int a = (*l)[edge], b = (*l)[WrapIndex(edge + 1LL, n)];
    if (a < 0 || b < 0 || a >= uvs.Count() || b >= uvs.Count())
        return false;
    // t is not clamped: 0 gives the edge's first corner, 1 its second, and values beyond
    // extrapolate. From (0, 0) to (4, 8), t = 0.25 gives (1, 2).
    out = uvs[a] + (uvs[b] - uvs[a]) * t;
    return true;
}

// Carries the weights of p2 in a flat triangle over to the UVs. c holds three positions in the
// face's corner list, and pts2 holds the plane positions of the same corners in the same order.
// False with a default UV when a corner has no valid UV or the triangle has no area.
template <class Polys, class Pol, class T>
bool UVMap<Polys, Pol, T>::InterpolatePolInPnt(UV& out, int face, const UV& p2, const Vec3<int>& c,
                                               const Vec3<UV>& pts2) const {
    out = UV();
    const DynamicArray<int>* l = List(face);
    const int n = l ? l->Count() : 0;
    if (n == 0)
        return false;
    int u[3];
    for (int k = 0; k < 3; ++k) {
        const int pos = c[k];
        if (pos < 0 || pos >= n)
            return false;
        u[k] = (*l)[pos];
        if (u[k] < 0 || u[k] >= uvs.Count())
            return false;
    }
    const UV &A = pts2[0], &B = pts2[1], &C = pts2[2];
    const T den = (B.y - C.y) * (A.x - C.x) + (C.x - B.x) * (A.y - C.y);
    // A triangle without area has no weights.
    if (!(den != 0) || !std::isfinite(den))
        return false;
    // These are barycentric weights, and the third is what is left to 1. For A (0, 0), B (1, 0), C
    // (0, 1) and p2 (0.25, 0.5), den is 1 and the weights are 0.25, 0.25 and 0.5. A point outside
    // the triangle gets a negative weight, so its UV is extrapolated.
    const T wa = ((B.y - C.y) * (p2.x - C.x) + (C.x - B.x) * (p2.y - C.y)) / den;
    const T wb = ((C.y - A.y) * (p2.x - C.x) + (A.x - C.x) * (p2.y - C.y)) / den;
    const T wc = 1 - wa - wb;
    out = uvs[u[0]] * wa + uvs[u[1]] * wb + uvs[u[2]] * wc;
    return true;
}

// Collects the value indices used by the faces, each once, in the order first met. The caller can
// keep flags between calls: the first pass clears just the entries these faces use, which spares
// clearing the whole array. On return the flags of the collected indices are true, and other
// entries keep what they held.
template <class Polys, class Pol, class T>
void UVMap<Polys, Pol, T>::CalcObjUv(DynamicArray<int>& out, DynamicArray<bool>& flags,
                                     const DynamicArray<int>& faces) const {
    if (flags.Count() < uvs.Count()) {
        const int old = flags.Count();
        flags.ReAlloc(uvs.Count());
        for (int i = old; i < flags.Count(); ++i)
            flags[i] = false;
    }
    int total = 0;
    for (int j = 0; j < faces.Count(); ++j)
        if (const DynamicArray<int>* l = List(faces[j]))
            for (int k = 0; k < l->Count(); ++k)
                if (const int b = (*l)[k]; b >= 0 && b < uvs.Count()) {
                    flags[b] = false;
                    // Counts repeats too, so it is an upper bound for the reservation: lists 4 5 6
                    // and 6 5 7 count 6 and yield 4 indices.
                    ++total;
                }
    out.ReAlloc(0);
    out.ReAllocMem(total);
    for (int j = 0; j < faces.Count(); ++j)
        if (const DynamicArray<int>* l = List(faces[j]))
            for (int k = 0; k < l->Count(); ++k)
                if (const int b = (*l)[k]; b >= 0 && b < uvs.Count() && !flags[b]) {
                    flags[b] = true;
                    out.Add(b, total);
                }
}

// ---- the set of maps

namespace {

// The slot of map j's value array, the arrays grown to hold it (new
// entries (0, 0)); null for a negative slot.
Vec2<double>* ValueSlot(Container<VectorArray<Vec2<double>, double>>& values, int j, int slot) {
    if (slot < 0 || j < 0)
        return nullptr;
    while (values.Count() <= j)
        values.Add(new VectorArray<Vec2<double>, double>(), 4);
    VectorArray<Vec2<double>, double>* arr = values.GetDeferM(j);
    if (arr->Count() <= slot) {
        const int old = arr->Count();
        arr->ReAlloc(slot + 1);
        for (int i = old; i < arr->Count(); ++i)
            (*arr)[i] = Vec2<double>();
    }
    // The address points into the array's storage, so it should be used before the array grows
    // again.
    return &(*arr)[slot];
}

// f(m, o, j) for every map m (index j) of maps, o the map of others at the
// same index, null where others has none.
template <class Maps, class Others, class F>
void UvEachWithOther(Maps& maps, const Others& others, F f) {
    // Maps are paired by position and not by name, so the two sets have to be in the same order
    // first, which is what Unify arranges.
    for (int j = 0; j < maps.Count(); ++j)
        if (auto* m = maps[j])
            f(*m, j < others.Count() ? others[j] : nullptr, j);
}

// f(m, l, out) for every map m (index j) with a corner list l of face, out
// map j's value slot.
template <class Maps, class F>
void UvEachOnFace(const Maps& maps, Container<VectorArray<Vec2<double>, double>>& values, int slot, int face,
                  F f) {
    for (int j = 0; j < maps.Count(); ++j) {
        const auto* m = maps[j];
        const DynamicArray<int>* l = m ? m->List(face) : nullptr;
        // Such a map is passed over before ValueSlot is called, so its value array does not grow
        // and an old value in the slot stays.
        if (!l || l->Count() == 0)
            continue;
        if (Vec2<double>* out = ValueSlot(values, j, slot))
            f(*m, *l, *out);
    }
}

}  // namespace

// n is the number of faces the set already has; the return value is the index of the new map.
template <class Map, class Polys, class Pol>
int UVMaps<Map, Polys, Pol>::AddEmptyMap(const char* name, int n) {
    this->Add(new Map(name, n), 4);
    return this->Count() - 1;
}

// Reorders this set so that its first maps stand at the same indices as other's, which the paired
// calls rely on. With maps A, B here and B, C in other the result is B, C, A: C is new with n
// empty lists, and A keeps its content at the end. An empty other changes nothing.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::Unify(const UVMaps& other, int n) {
    if (other.Count() == 0)
        return;
    Container<Map> order;
    order.ReAllocMem(other.Count() + this->Count());
    for (int j = 0; j < other.Count(); ++j) {
        const Map* o = other[j];
        const int i = o ? FindMap(*o) : -1;
        if (i >= 0) {
            order.Add(this->items[i], 4);
            // A map that moves to order leaves null behind, so one container holds it at a time
            // and the loop below picks up just the unmatched ones.
            this->items[i] = nullptr;
        } else {
            order.Add(new Map(o ? o->Name() : "", n), 4);
        }
    }
    for (int i = 0; i < this->Count(); ++i)
        if (this->items[i]) {
            order.Add(this->items[i], 4);
            this->items[i] = nullptr;
        }
    // By now all items are null, so the reset drops no map.
    this->Reset();
    for (int i = 0; i < order.Count(); ++i) {
        this->Add(order.items[i], order.Count());
        order.items[i] = nullptr;
    }
}

// Adds the UV lists of all of polys' faces to every map. A map without a partner gets lists of -1
// instead, so all maps grow by one list per face.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUvPolysExt(const Polys& polys) {
    UvEachWithOther(*this, polys.uvMaps, [&](Map& m, const Map* o, int) {
        if (o)
            m.AddUvPolysExt(*o);
        else
            m.AddEmptyUVPolys(polys);
    });
}

template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUvPolysExt(const Polys& polys, const DynamicArray<int>& faces) {
    UvEachWithOther(*this, polys.uvMaps, [&](Map& m, const Map* o, int) {
        if (o)
            m.AddUvPolysExt(*o, faces);
        else
            m.AddEmptyUVPolys(polys, faces);
    });
}

// Only the corner indices move, so the turn has to match that of the face's own corners for each
// UV to stay with its point.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::ShiftPolygonUV(int face, int n) {
    for (int j = 0; j < this->Count(); ++j)
        if (Map* m = (*this)[j])
            if (DynamicArray<int>* l = m->List(face))
                ArrayShiftFnc(*l, l->Count(), n);
}

template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::FlipPolygonUV(int face) {
    for (int j = 0; j < this->Count(); ++j)
        if (Map* m = (*this)[j])
            if (DynamicArray<int>* l = m->List(face))
                FlipPolNorm(*l);
}

// The positions are applied one after another, each counted in the list as the earlier deletions
// left it. Positions of the original list therefore have to come in descending order: deleting 1
// and then 3 from a b c d e removes b and e, while 3 and then 1 removes d and b.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::DeletePolPntIUV(int face, const DynamicArray<int>& positions) {
    for (int j = 0; j < this->Count(); ++j)
        if (Map* m = (*this)[j])
            for (int k = 0; k < positions.Count(); ++k)
                m->DeletePolPnt(face, positions[k]);
}

// Rebuilds the list so that corner k takes the UV index from old position positions[k]. Positions
// 2, 0, 5 turn 7 8 9 into 9 7 -1. Repeats are allowed, and the list takes the length of positions.
// A face with an empty list stays without UVs.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::RepositionUVPolPnt(int face, const DynamicArray<int>& positions) {
    for (int j = 0; j < this->Count(); ++j) {
        Map* m = (*this)[j];
        DynamicArray<int>* l = m ? m->List(face) : nullptr;
        if (!l || l->Count() == 0)
            continue;
        // Built aside, because a later corner may still need an entry that writing in place would
        // have replaced.
        DynamicArray<int> out;
        out.ReAlloc(positions.Count());
        for (int k = 0; k < positions.Count(); ++k) {
            const int p = positions[k];
            out[k] = p >= 0 && p < l->Count() ? (*l)[p] : -1;
        }
        *l = out;
    }
}

// The slot stays, so the indices of the other faces hold until ShrinkNullPolys closes the gaps.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::SetPolNull(int face) {
    for (int j = 0; j < this->Count(); ++j)
        if (Map* m = (*this)[j])
            if (face >= 0 && face < m->pols.Count())
                SetNullInCont(m->pols.items, m->pols.count, face);
}

// Moves the remaining lists down over the null slots in their old order: a, null, b becomes a, b.
// The same faces have to be null in every map and in the polygon set, or the lists and faces fall
// out of step. The values in uvs are left alone.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::ShrinkNullPolys() {
    for (int j = 0; j < this->Count(); ++j) {
        Map* m = (*this)[j];
        if (!m)
            continue;
        Container<DynamicArray<int>>& l = m->pols;
        int k = 0;
        for (int i = 0; i < l.Count(); ++i)
            if (l.items[i])
                l.items[k++] = l.items[i];
        // The tail still repeats pointers that moved down, so it is cleared before the count drops
        // and no list is held twice.
        for (int i = k; i < l.Count(); ++i)
            l.items[i] = nullptr;
        l.count = k;
    }
}

// The appended face refers to the same values as src, so uvs does not grow. Without a source list
// an empty one is added to keep the count in step.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUvPol(int src, int reserve) {
    for (int j = 0; j < this->Count(); ++j)
        if (Map* m = (*this)[j]) {
            const DynamicArray<int>* s = m->List(src);
            m->pols.Add(s ? new DynamicArray<int>(*s) : new DynamicArray<int>(), reserve < 1 ? 1 : reserve);
        }
}

// Appends a face of n corners made from corners of face src: corner k reuses the UV index at
// positions[k], and bad or absent positions give -1. From 7 8 9 with positions 2, 0 and n = 3 the
// new list is 9 7 -1. No values are copied.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUVPol_oldpolpnt(int src, const DynamicArray<int>& positions, int n,
                                                 int reserve) {
    for (int j = 0; j < this->Count(); ++j) {
        Map* m = (*this)[j];
        if (!m)
            continue;
        const DynamicArray<int>* s = m->List(src);
        auto* l = new DynamicArray<int>();
        if (s && s->Count() > 0 && n > 0) {
            l->ReAlloc(n);
            for (int k = 0; k < n; ++k) {
                const int p = k < positions.Count() ? positions[k] : -1;
                (*l)[k] = p >= 0 && p < s->Count() ? (*s)[p] : -1;
            }
        }
        m->pols.Add(l, reserve < 1 ? 1 : reserve);
    }
}

// Appends face src of another set. Every corner gets a value of its own, even where the source
// corners shared one, unlike AddUvPolysExt. other has to be in the same map order as this set.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUVPol_pntext(int src, int reserve, const UVMaps& other) {
    // The corner count comes from the first paired map that has a list for src. Maps without a
    // partner have no list to measure and use this length; it is still -1 if none was met before
    // them, and they then get an empty list.
    int metLen = -1;
    UvEachWithOther(*this, other, [&](Map& m, const Map* o, int) {
        auto* l = new DynamicArray<int>();
        if (o) {
            const DynamicArray<int>* s = o->List(src);
            if (metLen < 0 && s)
                metLen = s->Count();
            if (s && s->Count() > 0) {
                l->ReAlloc(s->Count());
                for (int k = 0; k < s->Count(); ++k) {
                    const int b = (*s)[k];
                    if (b < 0 || b >= o->uvs.Count()) {
                        (*l)[k] = -1;
                        continue;
                    }
                    m.uvs.Add(o->uvs[b], 16);
                    (*l)[k] = m.uvs.Count() - 1;
                }
            }
        } else if (metLen > 0) {
            l->ReAlloc(metLen);
            for (int k = 0; k < metLen; ++k)
                (*l)[k] = -1;
        }
        m.pols.Add(l, reserve < 1 ? 1 : reserve);
    });
}

// Appends a face whose UVs are given in values, one array per map, with pick choosing the entry
// for each corner. Where other has no map the corners are all -1; where its face src has no UVs
// the new list is empty. Otherwise the picked values are appended: pick 2, 0, 9 from three values
// adds two and gives -1 for the last corner.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::AddUVPol_pntUVext(const Values& values, const DynamicArray<int>& pick,
                                                int reserve, int src, const UVMaps& other) {
    UvEachWithOther(*this, other, [&](Map& m, const Map* o, int j) {
        auto* l = new DynamicArray<int>();
        const DynamicArray<int>* s = o ? o->List(src) : nullptr;
        const VectorArray<UV, T>* v = j < values.Count() ? values[j] : nullptr;
        if (!o) {
            l->ReAlloc(pick.Count());
            for (int k = 0; k < pick.Count(); ++k)
                (*l)[k] = -1;
        } else if (s && s->Count() > 0) {
            l->ReAlloc(pick.Count());
            for (int k = 0; k < pick.Count(); ++k) {
                const int q = pick[k];
                if (!v || q < 0 || q >= v->Count()) {
                    (*l)[k] = -1;
                    continue;
                }
                m.uvs.Add((*v)[q], 16);
                (*l)[k] = m.uvs.Count() - 1;
            }
        }
        m.pols.Add(l, reserve < 1 ? 1 : reserve);
    });
}

template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::EvalPnt(Values& values, int slot, int face, int corner) const {
    UvEachOnFace(*this, values, slot, face, [&](const Map& m, const DynamicArray<int>& l, UV& out) {
        const int b = corner >= 0 && corner < l.Count() ? l[corner] : -1;
        // A corner without a valid UV writes the default, so a reused slot does not keep an older
        // value.
        out = b >= 0 && b < m.uvs.Count() ? m.uvs[b] : UV();
    });
}

template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::EvalOnPolEdg(Values& values, int slot, int face, int edge, double t) const {
    // The parameter as single precision, as the host stores it.
    const double tf = double(float(t));
    UvEachOnFace(*this, values, slot, face, [&](const Map& m, const DynamicArray<int>&, UV& out) {
        // The result flag is not needed: on failure the call has already set out to the default
        // UV.
        m.InterpolatePolEdgPnt(out, face, edge, tf);
    });
}

// Uses the triangle of corner 0 and its two neighbours, so corners 0, 1 and 3 of a quad. pts2 has
// to follow the face's corner order. The UVs of other corners have no influence, and if the three
// points lie on one line the slot gets the default UV. With fewer than three points nothing is
// written.
template <class Map, class Polys, class Pol>
void UVMaps<Map, Polys, Pol>::EvalInsidePol(Values& values, int slot, int face,
                                            const VectorArray<UV, T>& pts2, const UV& p2) const {
    const int n = pts2.Count();
    if (n < 3)
        return;
    const Vec3<int> c(0, 1, n - 1);
    const Vec3<UV> tri(pts2[0], pts2[1], pts2[n - 1]);
    UvEachOnFace(*this, values, slot, face, [&](const Map& m, const DynamicArray<int>&, UV& out) {
        m.InterpolatePolInPnt(out, face, p2, c, tri);
    });
}

// The member bodies are defined in this source file, so these instantiations supply them to the
// rest of the program.
template class UVMap<Polys, Pol, double>;
template class UVMaps<Polys::Map, Polys, Pol>;

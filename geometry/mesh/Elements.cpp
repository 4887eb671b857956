// The element set: contents, materials and faces of elements.

#include "geometry/mesh/Elements.h"

#include <cstring>

#include "geometry/mesh/pol/Pol.h"

namespace {

// A material's name; an unnamed one reads as the empty text.
const char* MatName(const BMaterial* m) {
    const char* s = m ? m->Str().GetString() : nullptr;
    return s ? s : "";
}

}  // namespace

void Elements::CopyIn(const Elements& other, bool keep) {
    if (&other == this)
        return;
    // The reset keeps storage either way; keep is the caller's wish for it.
    (void)keep;
    points.ReAlloc(0);
    points.ReAllocMem(other.points.Count());
    for (int i = 0; i < other.points.Count(); ++i)
        points.Add(other.points[i], other.points.Count());
    elements = other.elements;
    pntUsers = other.pntUsers;
}

void Elements::AllocPntUsers() {
    pntUsers.Owe();
    pntUsers.Lists();
}

void Elements::MakePntUsers(RunLists<int>& out) const {
    const int np = points.Count(), ne = elements.Count();
    out.Reset();
    out.ReAlloc(np);
    // Room for every corner first, so that the lists fill in place.
    DynamicArray<int> room;
    room.ReAlloc(np);
    for (int k = 0; k < np; ++k)
        room[k] = 0;
    for (int e = 0; e < ne; ++e)
        if (IsPntUser(e))
            for (const int k : elements[e])
                if (k >= 0 && k < np)
                    ++room[k];
    out.Reserve(room.Data());
    // Elements come in order: one already listed at a point is its last user.
    for (int e = 0; e < ne; ++e)
        if (IsPntUser(e))
            for (const int k : elements[e])
                if (k >= 0 && k < np && (out.Size(k) == 0 || out[k].Last() != e))
                    out.Add(k, e);
}

PntUserLists& PntUserLists::operator=(const PntUserLists& other) {
    if (&other != this) {
        m_lists = other.Lists();
        m_owed.store(false, std::memory_order_release);
    }
    return *this;
}

void PntUserLists::Settle() const {
    std::lock_guard<std::mutex> hold(m_making);
    if (!m_owed.load(std::memory_order_acquire))
        return;
    try {
        m_owner->MakePntUsers(m_lists);
    } catch (...) {
        // Still owed: a later use tries again.
        m_lists.Reset();
        throw;
    }
    m_owed.store(false, std::memory_order_release);
}

void Elements::Reset(bool all) {
    ResetIn();
    ResetOut();
    if (all)
        materials.Reset();
}

int Elements::AddMatRGB(const char* name, const V3& rgb, int growth) {
    const char* n = name ? name : "";
    for (int i = 0; i < materials.Count(); ++i)
        if (materials[i] && std::strcmp(MatName(materials[i]), n) == 0)
            return i;
    auto* m = new BMaterial;
    m->Ini(n);
    m->m_color = rgb;
    materials.Add(m, growth < 1 ? 1 : growth);
    return materials.Count() - 1;
}

int Elements::AddMatNameUniq(const char* name, const V3& rgb, int growth) {
    const char* n = name ? name : "";
    for (int i = 0; i < materials.Count(); ++i)
        if (materials[i] && std::strcmp(MatName(materials[i]), n) == 0) {
            materials[i]->m_color = rgb;
            return i;
        }
    return AddMatRGB(n, rgb, growth);
}

int Elements::AddMatUniq(const BMaterial& mat, int growth) {
    for (int i = 0; i < materials.Count(); ++i)
        if (materials[i] && materials[i]->IsEqual(mat))
            return i;
    materials.Add(mat.Clone(), growth < 1 ? 1 : growth);
    return materials.Count() - 1;
}

void Elements::UnifyMaterials(DynamicArray<int>& map, const Elements& other) {
    const int n = other.materials.Count();
    map.ReAlloc(n);
    for (int j = 0; j < n; ++j) {
        const BMaterial* m = other.materials[j];
        map[j] = m ? AddMatUniq(*m, n) : -1;
    }
}

Pol* Elements::AcquirePolygon(Points<double>& table, int e, DynamicArray<int>& map) const {
    const int n = ElemPntCount(e);
    if (n < 2)
        return nullptr;
    const RunSpan<const int> c = elements[e];
    // Every corner must reach the table before anything is copied.
    for (int k = 0; k < n; ++k)
        if (c[k] < 0 || c[k] >= points.Count() || c[k] >= map.Count())
            return nullptr;
    // Faces of a few corners, the common case, need no list of their own.
    constexpr int kSmall = 8;
    int small[kSmall];
    DynamicArray<int> large;
    int* idx = small;
    if (n > kSmall) {
        large.ReAlloc(n);
        idx = large.Data();
    }
    for (int k = 0; k < n; ++k)
        idx[k] = AcquirePnt(table, c[k], map);
    // The face's constructor sets its box.
    Pol* f = ObjBlockNew<Pol>(Pol::ThreadReadBlocks(), 0, table, idx, n);
    f->SetElemSketchMat(e, SketchColor(e), MatI(e), -1);
    return f;
}

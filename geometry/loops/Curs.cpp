/*
 * Keeps a set of curves whose segments name points by index in one table. Curves are read from an
 * element table or cloned from other curves, and a clone's point references are remapped, renewed
 * or shifted to fit the table it goes to. Segments also cache positions, so the methods that move
 * points end in RefreshP, which reloads the caches before the boxes. The destructor gives the
 * point storage to slots of the thread, from which AllocCurs takes it for the next read.
 */
#include "geometry/loops/Curs.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include "foundation/system/ThreadScratch.h"

// ---- construction

Curs::Curs() : PntStore(&OwnPnts) {}

// The new table is empty, so AddCurs works with a shift of 0 and the clones keep the source's
// point indices, now naming OwnPnts even when src uses an outside table.
Curs::Curs(const Curs& src) : PntStore(&OwnPnts) {
    AddCurs(OwnPnts, src);
}

Curs::Curs(const Curs& src, const CSys<double>& cs, double tol) : PntStore(&OwnPnts) {
    // One remap serves all the clones; a remap per curve would split points that curves share.
    Remap<double> remap(*PntStore, *src.PntStore, e_RemapMode_Leg);
    for (int i = 0; i < src.CurList.Count(); ++i) {
        const Cur* c = src.CurList[i];
        if (!c || !c->IsCurveOnCS(cs, tol))
            continue;
        Cur* k = c->Clone(*PntStore);
        k->RemapPntLegacy(remap);
        CurList.Add(k, src.CurList.Count());
    }
}

namespace {

// Two tables' storage kept by the thread (the set read and the set made
// from it), the larger in the first slot.
struct KeptPntsFirst;
struct KeptPntsSecond;
constexpr long long kKeptPntBytes = 8ll << 20;

}  // namespace

Curs::~Curs() {
    // The curves go before the table they name.
    CurList.Reset();
    ThreadKeptArray<Pnt<double>, KeptPntsFirst>::Give(OwnPnts.pnts, kKeptPntBytes);
    ThreadKeptArray<Pnt<double>, KeptPntsSecond>::Give(OwnPnts.pnts, kKeptPntBytes);
}

void Curs::TakeKeptPnts() {
    if (PntStore != &OwnPnts || OwnPnts.Count() != 0)
        return;
    ThreadKeptArray<Pnt<double>, KeptPntsFirst>::Take(OwnPnts.pnts);
    ThreadKeptArray<Pnt<double>, KeptPntsSecond>::Take(OwnPnts.pnts);
}

// ---- state

void Curs::AllocCurs(const Elements& elems, bool refreshBoxes) {
    Touch();
    CurList.Reset();
    // The table has to be empty before TakeKeptPnts, which does nothing while points remain.
    PntStore->Reset();
    TakeKeptPnts();
    CurList.ReAllocMem(elems.ElemCount());
    // map[k] is the table index of host point k, or -1 until a curve first uses it. Passing the
    // same map for each element is what joins curves at shared host points.
    DynamicArray<int> map;
    map.ReAlloc(elems.PntCount());
    for (int k = 0; k < map.Count(); ++k)
        map[k] = -1;
    // The curves and their segments made in blocks, a heap call for many;
    // the layer is read again and again (a drag), so the blocks' memory
    // stays with the thread.
    ObjBlockScope<Element<double>::ReadBlocks> curBlocks(Element<double>::ThreadReadBlocks());
    ObjBlockScope<BaseSeg<double>::ReadBlocks> segBlocks(BaseSeg<double>::ThreadReadBlocks());
    curBlocks.Makers().keep = true;
    segBlocks.Makers().keep = true;
    long long corners = elems.elements.BlockCount();
    for (int e = 0; e < elems.ElemCount(); ++e) {
        curBlocks.Makers().bound = elems.ElemCount() - e;
        segBlocks.Makers().bound = corners > 1 ? corners : 1;
        // Subtracted before the short elements are skipped, so that the segment bound follows the
        // corners still to come. From 10 corners and elements of 4 and 6 points, the bounds are
        // 10, then 6.
        corners -= elems.ElemPntCount(e);
        if (elems.ElemPntCount(e) < 2)
            continue;
        Cur* c = nullptr;
        if (elems.IsNurbsCurve(e))
            c = elems.AcquireNCurlegacy(*PntStore, e, map);
        else if (elems.IsNurbsCurve2(e))
            c = elems.AcquireNCur2(*PntStore, e, map);
        // Elements that give no curve leave no slot, so a curve's index can be lower than its
        // element's.
        if (!c)
            continue;
        if (refreshBoxes)
            c->RefreshBoxRecur();
        CurList.Add(c, 16);
    }
}

void Curs::CalcBox(Box3<double>& box) const {
    box.SetInverted();
    // A curve whose box is not set is passed over, so boxes must be refreshed before this union is
    // complete.
    for (int i = 0; i < CurList.Count(); ++i)
        if (const Cur* c = CurList[i]; c && c->box.set)
            box.AddBoxFast(c->box);
}

void Curs::RefreshP() {
    Touch();
    for (int i = 0; i < CurList.Count(); ++i) {
        Cur* c = CurList[i];
        if (!c)
            continue;
        for (int j = 0; j < c->SegCount(); ++j)
            if (BaseSeg<double>* s = c->SegM()[j])
                s->RefreshP(*PntStore);
        c->RefreshBoxRecur();
    }
}

void Curs::RefreshNoPnt(bool closed) {
    Touch();
    for (int i = 0; i < CurList.Count(); ++i) {
        Cur* c = CurList[i];
        if (!c)
            continue;
        c->closed = closed ? 1 : 0;
        BaseSeg<double>::RefreshNoPntCur(*PntStore, c->SegM(), closed);
    }
}

void Curs::TransfPointsCsToWorld(const CSys<double>& cs) {
    Touch();
    if (PntStore->Count() == 0)
        return;
    cs.CalcPntsIjkToWorld(*PntStore);
    RefreshP();
}

void Curs::TranfsAddCursPoints(const V3& v) {
    if (PntStore->Count() == 0 || !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return;
    for (int k = 0; k < PntStore->Count(); ++k)
        (*PntStore)[k].pos += v;
    // RefreshP also calls Touch, which counts this edit.
    RefreshP();
}

void Curs::Log(const char* label) const {
    for (int i = 0; i < CurList.Count(); ++i)
        if (const Cur* c = CurList[i])
            c->Log(label, i);
}

// ---- identifiers

void Curs::SetId(int id) {
    for (int i = 0; i < CurList.Count(); ++i)
        if (Cur* c = CurList[i])
            for (int j = 0; j < c->SegCount(); ++j)
                if (BaseSeg<double>* s = c->SegM()[j])
                    s->id = id;
}

int Curs::SetUniqueSegID(DynamicArray<int>& segCur) {
    int total = 0;
    for (int i = 0; i < CurList.Count(); ++i)
        if (const Cur* c = CurList[i])
            total += c->SegCount();
    segCur.ReAlloc(total);
    int id = 0;
    for (int i = 0; i < CurList.Count(); ++i) {
        Cur* c = CurList[i];
        if (!c)
            continue;
        // The running id is the curve's first segment ID. Curves of 2 and 3 segments get IDs 0 to
        // 1 and 2 to 4, and segCur becomes 0, 0, 1, 1, 1.
        c->SetSegId123(id);
        for (int j = 0; j < c->SegCount(); ++j, ++id)
            segCur[id] = i;
    }
    return CurList.Count();
}

// ---- whole curves

int Curs::AddEmptyCur(int colour, int elemIndex, int grow) {
    Touch();
    Cur* c = blocks ? blocks->Make<Cur>(kCurBlock, blocks->bound, *PntStore, colour, elemIndex)
                    : new Cur(*PntStore, colour, elemIndex);
    CurList.Add(c, Grow(grow));
    return CurList.Count() - 1;
}

Cur* Curs::AddEmptyCurM(int grow) {
    Touch();
    return CurList[AddEmptyCur(-1, -1, grow)];
}

int Curs::AddCurEx(Remap<double>& remap, const Cur& cur, int grow) {
    Touch();
    // The test is for the exact type: a class derived from Cur takes the CloneDirtyPnt path below.
    if (blocks && typeid(cur) == typeid(Cur)) {
        // The same copy as CloneDirtyPnt's, made in the blocks.
        std::unique_ptr<Cur> c(cur.Clone(*PntStore, blocks));
        c->DirtyPnt();
        c->RemapPntLegacy(remap);
        CurList.Add(c.release(), Grow(grow));
        return CurList.Count() - 1;
    }
    std::unique_ptr<Element<double>> e(cur.CloneDirtyPnt(*PntStore));
    // Until the cast succeeds, e owns the clone and frees it on the -1 return.
    auto* c = dynamic_cast<Cur*>(e.get());
    if (!c)
        return -1;
    e.release();
    c->RemapPntLegacy(remap);
    CurList.Add(c, Grow(grow));
    return CurList.Count() - 1;
}

int Curs::AddCurEx(Points<double>& store, const Cur& cur, int grow) {
    Touch();
    Cur* c = cur.Clone(store, blocks);
    // Dropping the references first makes RefreshNoPntCur create new points, so the clone does not
    // move with its source.
    c->ClearPnt();
    c->closed = cur.closed;
    BaseSeg<double>::RefreshNoPntCur(store, c->SegM(), cur.closed != 0);
    CurList.Add(c, Grow(grow));
    return CurList.Count() - 1;
}

void Curs::AddCurs(Points<double>& store, const Curs& src) {
    Touch();
    if (src.CurList.Count() == 0)
        return;
    // The shift is the count of the table the points go into, so that the
    // clones name them whichever table the caller passes.
    const int n = store.Count();
    const Points<double>& from = *src.PntStore;
    store.ReAllocMem(n + from.Count());
    // Every point is copied in order, used by a curve or not, so that one shift fits all
    // references.
    for (int i = 0; i < from.Count(); ++i) {
        Pnt<double> p = from[i];
        // Corner runs named the source's corner table; UV entries come along.
        p.topo = Interval();
        p.uv = store.CopyUvRun(from, from[i].uv);
        store.AddPoint(p, from.Count());
    }
    for (int i = 0; i < src.CurList.Count(); ++i) {
        const Cur* s = src.CurList[i];
        if (!s)
            continue;
        Cur* c = s->Clone(store, blocks);
        // With 10 points in store beforehand, a reference to source point 3 becomes 13.
        if (n > 0)
            c->PntAddLegacy(n);
        CurList.Add(c, src.CurList.Count());
    }
}

// Volume sets: objects from an element set's face groups or from polygon
// sets, each with its bounding tree; freeing, copying, volume flags and
// locating a face by its element.

#include "geometry/volumes/CVolumes.h"

namespace {

// Growth of the object, tree and flag lists when the caller gives no step.
constexpr int kVolDefaultStep = 8;

// A step of 0 or less falls back to the default, so 0 and -3 both give 8 while 20 stays 20.
int VolStep(int step) {
    return step > 0 ? step : kVolDefaultStep;
}

}  // namespace

CVolumes::CVolumes(Elements& elems, bool build, bool buildToo) {
    if (build || buildToo)
        AllocVolumesUV(elems, false, false, false, false);
}

// A flood fill over an explicit stack, so a large group cannot exhaust the call stack. The caller
// must size done to the element count and fill map with -1 before the first group.
void CVolumes::AddVolPolRecursion(DynamicArray<bool>& done, DynamicArray<int>& elemList,
                                  DynamicArray<int>& map, DynamicArray<int>& pntList, const Elements& elems,
                                  int start) {
    const int ne = done.Count();
    DynamicArray<int> stack;
    stack.Add(start, 16);
    while (stack.Count() > 0) {
        const int e = stack.Last();
        stack.ReAlloc(stack.Count() - 1);
        // An element can be pushed once for each corner it shares with the group before its turn
        // comes; the repeats are dropped here.
        if (e < 0 || e >= ne || done[e])
            continue;
        elemList.Add(e, 16);
        done[e] = true;
        const RunSpan<const int> corners = elems.elements[e];
        for (int k = 0; k < corners.Count(); ++k) {
            const int q = corners[k];
            if (q < 0 || q >= map.Count())
                continue;
            // The next free place in pntList is the point's number in the object: in an empty
            // group, corners 7, 3, 9 get 0, 1, 2, and a later face naming 3 finds 1 again.
            if (map[q] == -1) {
                map[q] = pntList.Count();
                pntList.Add(q, 64);
            }
        }
        for (int k = 0; k < corners.Count(); ++k) {
            const RunSpan<const int> users = elems.pntUsers[corners[k]];
            for (int u = 0; u < users.Count(); ++u) {
                const int f = users[u];
                if (f >= 0 && f < ne && !done[f])
                    stack.Add(f, 16);
            }
        }
    }
}

void CVolumes::AllocVolumesUV(Elements& elems, bool readUv, bool /*unused1*/, bool /*unused2*/,
                              bool selOnly) {
    const int ne = elems.ElemCount();
    if (ne == 0)
        return;
    DynamicArray<bool> done;
    done.ReAlloc(ne);
    // Elements that must stay out start as done, so the fill neither collects them nor passes
    // through them. With selOnly, two selected faces linked only by an unselected one become two
    // objects.
    for (int k = 0; k < ne; ++k)
        done[k] = !elems.IsFace(k) || elems.ElemPntCount(k) <= 2 || (selOnly && !elems.IsElemSel(k));
    DynamicArray<int> map;
    map.ReAlloc(elems.PntCount());
    for (int q = 0; q < map.Count(); ++q)
        map[q] = -1;
    DynamicArray<int> elemList, pntList, idx;
    for (int k = 0; k < ne; ++k) {
        if (done[k])
            continue;
        // The two lists start afresh for each group, but map is kept: the fill takes in the faces
        // around each point it meets, so a later group does not meet that point again.
        elemList.Reset();
        pntList.Reset();
        AddVolPolRecursion(done, elemList, map, pntList, elems, k);
        auto* obj = new CutEdgLeg(elems);
        obj->pnts.ReAllocMem(pntList.Count());
        // Points go in by pntList order, which makes the numbers in map valid as the object's own
        // point indices.
        for (int i = 0; i < pntList.Count(); ++i)
            obj->pnts.AddElemPoint(elems.points[pntList[i]], pntList[i], pntList.Count());
        for (int j = 0; j < elemList.Count(); ++j) {
            const int e = elemList[j];
            const RunSpan<const int> corners = elems.elements[e];
            idx.ReAlloc(corners.Count());
            bool ok = true;
            for (int c = 0; c < corners.Count() && ok; ++c) {
                const int q = corners[c];
                idx[c] = q >= 0 && q < map.Count() ? map[q] : -1;
                ok = idx[c] >= 0;
            }
            // A face naming a point the set does not have stays out.
            if (ok && obj->AddPol(idx, elemList.Count()))
                obj->pols.Last()->SetElemSketchMat(e, elems.SketchColor(e), -1, -1);
        }
        obj->ReAllocEdgesMem();
        obj->AllocMissing2D();
        obj->polTopo.AllocPntPolI();
        obj->surfTopo.AllocPntSurfI();
        if (readUv)
            elems.ReadUv(*obj);
        MoveObject(obj, kVolDefaultStep);
    }
}

void CVolumes::AddObject(const Polys& set, bool newPnts, int step, const CSys<double>* cs) {
    MoveObject(new CutEdgLeg(set, newPnts, cs), step);
}

// Object and tree are appended together, which keeps trees[j] paired with objects[j]. The flags
// are left alone; their count then differs from the object count, and the next query recomputes
// them.
void CVolumes::MoveObject(CutEdgLeg* obj, int step) {
    if (!obj)
        return;
    objects.Add(obj, VolStep(step));
    auto* tree = new BBtree3d();
    tree->AllocVolumesBBtree(obj->pols);
    trees.Add(tree, VolStep(step));
}

void CVolumes::FreeVolumes() {
    objects.Reset();
    trees.Reset();
    isVolume.Reset();
}

void CVolumes::FreeVolumesWithCuts() {
    // Read before the first deletion, since the counts change in the loop; stale flags are left
    // alone.
    const bool flags = isVolume.Count() == objects.Count();
    // Going down means the object moved into slot j has already been checked: with four objects
    // and cuts in number 1, object 3 takes its place.
    for (int j = objects.Count() - 1; j >= 0; --j) {
        const CutEdgLeg* o = objects[j];
        if (!o || (o->edgPnt0.Count() == 0 && o->edgPnt1.Count() == 0))
            continue;
        DeleteItemInContFast(objects.items, objects.count, j);
        objects.items[objects.count] = nullptr;
        if (j < trees.Count()) {
            DeleteItemInContFast(trees.items, trees.count, j);
            trees.items[trees.count] = nullptr;
        }
        if (flags) {
            isVolume[j] = isVolume.Last();
            isVolume.ReAlloc(isVolume.Count() - 1);
        }
    }
}

void CVolumes::Copy(const CVolumes& other, bool newPnts) {
    // Freeing first would empty the source when a set is copied onto itself.
    if (&other == this)
        return;
    FreeVolumes();
    // Null entries are skipped, so later objects can get a lower index than in other.
    for (int j = 0; j < other.objects.Count(); ++j)
        if (other.objects[j])
            AddObject(*other.objects[j], newPnts, other.objects.Count(), nullptr);
}

void CVolumes::CalculateVolumes_bool() {
    // Only the counts are compared, so a change to an object's faces alone does not renew its
    // flag.
    if (isVolume.Count() == objects.Count())
        return;
    isVolume.ReAlloc(objects.Count());
    for (int j = 0; j < objects.Count(); ++j) {
        CutEdgLeg* o = objects[j];
        if (o && !o->polTopo.IsBuilt())
            o->polTopo.AllocPntPolI();
        // The answer of the table's open-edge walk, read from the edges
        // bucketed by point: a tenth of the instructions, in memory order.
        isVolume[j] = o && o->pols.Count() > 0 && o->IsPolVolumeByEdges();
    }
}

bool CVolumes::IsObjVolume(int obj) {
    CalculateVolumes_bool();
    return obj >= 0 && obj < isVolume.Count() && isVolume[obj];
}

// A linear search through the faces. Passing -1 finds the first face that carries no element
// index.
bool CVolumes::LocateElemPol(int& obj, int& pol, int elem) const {
    for (int j = 0; j < objects.Count(); ++j) {
        const CutEdgLeg* o = objects[j];
        for (int i = 0; o && i < o->pols.Count(); ++i)
            if (o->pols[i] && o->pols[i]->elem == elem) {
                obj = j;
                pol = i;
                return true;
            }
    }
    obj = -1;
    pol = -1;
    return false;
}

/*
 * Turns collected entities into curves and polygons in the object of their layer. Build picks the
 * path by kind, and a block reference calls Build again for the entities of its block, with its
 * own coordinate system added to the stack. Points go through the entity's own system first, then
 * through the stack from the innermost reference outwards. The colour is handed down unchanged, so
 * the contents of a block take the colour given for the top-level reference, while each entity
 * still goes to the object of its own layer.
 */
#include "exchange/dxf/DxfEntity.h"

#include "geometry/curve/BKnot.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/pol/Pol.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

// The entity keeps its own copy, because callers pass the address of a local system.
std::unique_ptr<CSys<double>> CopyOf(const CSys<double>* cs) {
    return cs ? std::make_unique<CSys<double>>(*cs) : nullptr;
}

// The stack's systems from the innermost to the outermost.
Vec3<double> ThroughStack(Vec3<double> p, const DynamicArray<const CSys<double>*>& stack) {
    // With the stack A, B the point goes through B first and then A, since B's coordinates are
    // given inside A.
    for (int i = stack.Count() - 1; i >= 0; --i) {
        Vec3<double> q;
        stack[i]->CalcPntIjkToWorld(q, p);
        p = q;
    }
    return p;
}

Vec3<double> CpPos(const PRef<double>& r) {
    Vec3<double> p;
    r.CalcCp(p);
    return p;
}

}  // namespace

DxfEntity::DxfEntity(int l, bool c, const CSys<double>* s)
    : layer(l), cs(CopyOf(s)), kind(kCurve), closed(c) {}

DxfEntity::DxfEntity(int l, std::vector<Vec3<double>> v, const CSys<double>* s)
    : layer(l), cs(CopyOf(s)), kind(kVertices), vertices(std::move(v)) {}

DxfEntity::DxfEntity(int l, const std::string& name, const CSys<double>* s)
    : layer(l), cs(CopyOf(s)), kind(kBlockRef), blockName(name) {}

void DxfEntity::Build(Container<GObj>& objects, const Container<DxfBlock>& blocks,
                      DynamicArray<const CSys<double>*> stack, int colour, DxfBuildNotes& notes) {
    // References are resolved before the layer test: their geometry goes to the layers of the
    // block's entities, not to their own. The stack is passed by value, so what one reference adds
    // never reaches its siblings.
    if (kind == kBlockRef) {
        BuildInsert(objects, blocks, std::move(stack), colour, notes);
        return;
    }
    if (layer < 0 || layer >= objects.Count() || !objects[layer])
        return;
    if (kind == kCurve)
        BuildCurve(*objects[layer], stack, colour, notes);
    else
        BuildVertices(*objects[layer], stack, colour);
}

void DxfEntity::BuildCurve(GObj& obj, const DynamicArray<const CSys<double>*>& stack, int colour,
                           DxfBuildNotes& notes) {
    GObjGeom* g = obj.GeomM();
    if (!g)
        return;
    // A spline's segment is made once its points are all read.
    if (spline && segments.Count() == 0) {
        const int n = int(spline->cps.size());
        if (n < 2) {
            ++notes.skippedSplines;
            return;
        }
        ObjectArray<PntPw4<double>> cps;
        cps.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            cps[i] = PntPw4<double>(spline->cps[size_t(i)]);
        // The knots are generated from the degree and the number of points. The finished segment
        // stays in the entity, so a block inserted again reuses it.
        BKnot<double> knots(spline->degree, false, n);
        segments.Add(new NurbsSegment<double>(cps, knots, -1, 0), 1);
    }
    if (segments.Count() == 0)
        return;
    // The closing segment is stored with the others. Without closedOnce, each further insert of
    // the same block would add one more.
    if (closed && !closedOnce) {
        const Vec3<double> end = CpPos(segments.Last()->PC(segments.Last()->Count() - 1));
        const Vec3<double> start = CpPos(segments[0]->PC(0));
        segments.Add(new NurbsSegment<double>(end, start), 1);
        closedOnce = true;
    }
    Cur* cur = g->curs.CurAt(g->curs.AddEmptyCur(colour, -1, 16));
    cur->closed = closed ? 1 : 0;
    for (int i = 0; i < segments.Count(); ++i) {
        // Copies go into the curve because the transforms below change it in place; the stored
        // segments must stay in local coordinates for the next insert.
        NurbsSegment<double>* seg = NurbsSegment<double>::CloneNSeg(*segments[i]);
        seg->RefreshBox();
        cur->MoveSegBB(seg, 4);
    }
    if (cs)
        cur->TransfIjkToWorld(*cs);
    for (int i = stack.Count() - 1; i >= 0; --i)
        cur->TransfIjkToWorld(*stack[i]);
}

void DxfEntity::BuildVertices(GObj& obj, const DynamicArray<const CSys<double>*>& stack, int colour) {
    GObjGeom* g = obj.GeomM();
    if (!g || vertices.size() < 2)
        return;
    Polys& polys = g->polys;
    DynamicArray<int> idx;
    for (const Vec3<double>& v : vertices) {
        Vec3<double> p = v;
        if (cs) {
            Vec3<double> q;
            cs->CalcPntIjkToWorld(q, p);
            p = q;
        }
        idx.Add(polys.pnts.AddPoint(ThroughStack(p, stack), 64), 4);
    }
    // The last polygon is the new one only if AddPol succeeded; otherwise the colour would land on
    // an earlier polygon.
    if (polys.AddPol(idx, 64))
        polys.pols.Last()->SetElemSketchMat(-1, colour, -1, -1);
}

void DxfEntity::BuildInsert(Container<GObj>& objects, const Container<DxfBlock>& blocks,
                            DynamicArray<const CSys<double>*> stack, int colour, DxfBuildNotes& notes) {
    DxfBlock* block = nullptr;
    // The first block of that name wins. A name that is not found builds nothing and is not
    // counted in the notes.
    for (int i = 0; i < blocks.Count() && !block; ++i)
        if (blocks[i] && blocks[i]->name == blockName)
            block = blocks[i];
    if (!block)
        return;
    // A block that reaches itself through its inserts is cut there.
    if (block->building || stack.Count() >= kDxfMaxBlockDepth) {
        ++notes.cutInserts;
        return;
    }
    // The pointer stays valid through the recursion, as this entity owns the system.
    if (cs)
        stack.Add(cs.get(), 4);
    block->building = true;
    for (int i = 0; i < block->entities.Count(); ++i)
        if (DxfEntity* e = block->entities[i])
            e->Build(objects, blocks, stack, colour, notes);
    // Cleared again so that a later insert of the same block builds normally; the flag marks
    // blocks in progress, not blocks done.
    block->building = false;
}

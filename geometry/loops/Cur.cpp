// Sketch curves: construction, copies, colour and the cut list.

#include "geometry/loops/Cur.h"

#include <limits>
#include <memory>
#include <typeinfo>

#include "geometry/curve/segments/LineSegment.h"

Cur::Cur(Points<double>& points, int colour, int elemIndex)
    : Base(&points), sketchCol(colour), hostElem(elemIndex) {}

Cur::Cur(Points<double>& points, BaseSeg<double>* seg, int colour)
    : Base(points, seg, seg != nullptr && (seg->IsLocked() || seg->closed != 0)), sketchCol(colour) {}

// The cut records point at the segments: they go first.
Cur::~Cur() {
    cutCur.ResetObj();
}

Cur* Cur::Clone(Points<double>& points) const {
    return Clone(points, nullptr);
}

BaseSeg<double>* Cur::CopySeg(const BaseSeg<double>& s, CurBlocks* blocks) {
    // Only the line itself: a derived kind's copy is its own clone's.
    if (blocks && typeid(s) == typeid(LineSegment<double>))
        return blocks->Make<LineSegment<double>>(kLineBlock, blocks->bound,
                                                 static_cast<const LineSegment<double>&>(s));
    return s.Clone();
}

Cur* Cur::Clone(Points<double>& points, CurBlocks* blocks) const {
    std::unique_ptr<Cur> c(blocks ? blocks->Make<Cur>(kCurBlock, blocks->bound, points, sketch, -1)
                                  : new Cur(points, sketch, -1));
    // The element header and closed flag; the bubble and the UV remap link
    // belong to this curve alone.
    c->hostPol = hostPol;
    c->mat = mat;
    c->sketch = sketch;
    c->elemIndex = elemIndex;
    c->box = box;
    c->closed = closed;
    // As CopyNCur does, each segment through CopySeg.
    const int n = SegCount();
    for (int i = 0; i < n; ++i)
        if (const BaseSeg<double>* s = SegAt(i))
            c->SegM().Add(CopySeg(*s, blocks), n);
    return c.release();
}

// The element colour travels too: curves made from this one (joins, splits)
// are cloned and copied later, which read the element colour.
Cur* Cur::CloneEmpty(Points<double>& points) const {
    Cur* c = new Cur(points, sketch, hostElem);
    c->sketch = sketch;
    return c;
}

void Cur::Copy(const Element<double>& other) {
    if (&other == this)
        return;
    cutCur.ResetObj();
    Base::Copy(other);
    sketchCol = other.sketch;
}

// A list made for another chain (segments added, moved out or replaced
// since) names segments that may be gone and misses new ones: it is made
// afresh.
void Cur::IniCutCur() {
    if (const CutList* cl = cutCur.Get()) {
        bool same = cl->records.Count() == SegCount();
        for (int i = 0; same && i < SegCount(); ++i)
            same = cl->records[i] == nullptr || cl->records[i]->seg == Seg()[i];
        if (same)
            return;
        cutCur.ResetObj();
    }
    cutCur.MoveObj(new CutList(*this));
}

void Cur::ResetCuts() {
    if (CutList* cl = cutCur.GetM())
        for (int i = 0; i < cl->records.Count(); ++i)
            cl->records.Replace(nullptr, i);
}

int Cur::ExportCutPoints(VectorArray<V3, double>& positions, int curveIndex,
                         Container<CurPick<double>>* picks, DynamicArray<double>* params) {
    const CutList* cl = cutCur.Get();
    if (!cl)
        return positions.Count();
    for (int i = 0; i < cl->records.Count(); ++i) {
        const CutSegLeg<double>* r = cl->records[i];
        // Records of segments no longer in the chain are not read.
        if (!r || r->seg != SegAt(i))
            continue;
        for (int j = 0; j < r->cuts.Count(); ++j) {
            const SegCutLeg<double>& c = *r->cuts[j];
            V3 p;
            if (c.HasPnt())
                p = *c.pnt;
            else
                r->seg->CalcPnt(p, c.t);
            if (picks) {
                Index* shared = c.link.Get();
                if (shared && shared->Get() < 0)
                    shared->Set(positions.Count());
                picks->Add(new CurPick<double>(curveIndex, i, shared ? shared->Get() : -1,
                                               std::numeric_limits<double>::max()),
                           16);
            }
            positions.Add(p, 16);
            if (params)
                params->Add(c.t, 16);
        }
    }
    return positions.Count();
}

double Cur::CalculateEndPick(CurPick<double>& pick, int curveIndex) const {
    const int n = SegCount();
    const BaseSeg<double>* s = n > 0 ? Seg()[n - 1] : nullptr;
    if (!s) {
        pick = CurPick<double>(curveIndex, -1, -1, std::numeric_limits<double>::max());
        return pick.t;
    }
    pick = CurPick<double>(curveIndex, n - 1, s->Count() - 1, s->EndT());
    return pick.t;
}

void Cur::CutCurveBB(Container<Index>& list, Cur& a, Cur& b, e_PAxis axis, double tol) {
    a.IniCutCur();
    b.IniCutCur();
    a.cutCur->CutCurveBB_leg(list, *b.cutCur, axis, tol);
}

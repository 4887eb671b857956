// 1-D shapes from a curve of the scene, their thumbnail and their preview.

#include "library/Shape1D.h"

#include "library/BThumbDraw.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

// Looks at the last curve because drawShapeThumb draws that one; an empty set gives a null pointer
// and so false.
bool Shape1D::IsPresetValid() const {
    const Cur* last = CurveCount() > 0 ? Curves().CurAt(CurveCount() - 1) : nullptr;
    return last && last->SegCount() > 0;
}

bool Shape1D::CreateShape(const GObj* obj, int* counter, int mode) {
    const Curs* scene = SceneCurves(obj);
    if (!scene)
        return false;
    const Cur* c = CountedCurve(*scene, counter);
    // Repeated calls move on through the curves, also past a closed one.
    if (counter)
        ++*counter;
    if (!c || c->closed) {
        if (SysIO* sys = SysM())
            sys->MessageError("1D shape must be opened curve", "");
        return false;
    }
    // The copy is normalised in a set of its own. The curves of this shape are replaced only by
    // Take, so a failed normalisation loses nothing.
    auto made = std::make_unique<Curs>();
    made->AddCurEx(*made->PntStore, *c, 1);
    Vec3<double> size;
    if (!made->NormalizeShape1d(size, mode, e_PAxis_Persp))
        return false;
    Take(std::move(made), mode, size);
    return true;
}

void Shape1D::drawShapeThumb(BThumbDraw& canvas, bool /*label*/) {
    BeginShapeThumb(canvas, dim, subType == kAligned ? "a" : subType == kFreeform ? "f" : nullptr);
    if (const Cur* last = CurveCount() > 0 ? Curves().CurAt(CurveCount() - 1) : nullptr)
        canvas.DRAW_CURVE(*last);
}

// The counter is const here: the preview leaves it alone, so the next CreateShape with the same
// counter picks the curve just shown.
void Shape1D::drawShapeViewport(Vpt<double>& vpt, int mode, const GObj* obj, const int* counter) const {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    Cur* c = g ? const_cast<Cur*>(CountedCurve(g->curs, counter)) : nullptr;
    if (!c || c->SegCount() == 0)
        return;
    if (mode == kAligned) {
        const BaseSeg<double>* first = c->SegAt(0);
        // The end point is the last control point of the last segment: with three segments, the
        // last of 4 points, that is point 3 of segment 2. Segments without points are refused
        // first, as the index would be -1.
        const BaseSeg<double>* last = c->SegAt(c->SegCount() - 1);
        if (!first || !last || first->Count() < 1 || last->Count() < 1)
            return;
        Vec3<double> a, b;
        first->CalcCp(a, 0);
        last->CalcCp(b, last->Count() - 1);
        vpt.DRAW_LINE(a, b, e_Col(BThumbDraw::kColGeom));
    } else if (mode == kFreeform) {
        // The box is a stored field of the curve, so it is refreshed before it is read.
        c->RefreshBoxFit_leg();
        DrawShapeBox(vpt, c->box);
    }
}

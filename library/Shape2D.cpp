// 2-D shapes from the scene's curves, their thumbnail and their preview.

#include "library/Shape2D.h"

#include "library/BThumbDraw.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

// Checks that the chosen curves are closed, copies them into a set built aside, normalises that
// copy and only then hands it to Take. The counter matters to kSingle alone.
bool Shape2D::CreateShape(const GObj* obj, int* counter, int mode) {
    const Curs* scene = SceneCurves(obj);
    if (!scene)
        return false;
    SysIO* sys = SysM();
    auto made = std::make_unique<Curs>();
    if (mode == kMultiple) {
        // The whole scene is checked before a curve is copied, so one open curve refuses the set.
        // Null entries are passed over.
        for (int i = 0; i < scene->CurCount(); ++i)
            if (const Cur* c = scene->CurAt(i); c && !c->closed) {
                if (sys)
                    sys->MessageError("2D shape must have closed curves!", "");
                return false;
            }
        made->AddCurs(*made->PntStore, *scene);
    } else if (mode == kSingle) {
        const Cur* c = CountedCurve(*scene, counter);
        if (!c || !c->closed) {
            if (sys)
                sys->MessageError("2D shape must be closed curve!", "");
            return false;
        }
        // The counter moves once the curve has passed the closed test: a refused open curve stays
        // the counted one, while a curve that then fails to normalise has already been counted.
        made->AddCurEx(*made->PntStore, *c, 1);
        if (counter)
            ++*counter;
    } else {
        return false;
    }
    // Flattened and scaled in the copy: a curve that crosses itself leaves
    // the shape as it was.
    Vec3<double> size;
    if (!made->NormalizeShape2d(size, mode, e_PAxis_Persp))
        return false;
    Take(std::move(made), mode, size);
    return true;
}

void Shape2D::drawShapeThumb(BThumbDraw& canvas, bool /*label*/) {
    // A sub-type other than the two known ones, which a file may hold, gets a null label.
    BeginShapeThumb(canvas, dim, subType == kSingle ? "s" : subType == kMultiple ? "m" : nullptr);
    for (int i = 0; i < CurveCount(); ++i)
        if (const Cur* c = Curves().CurAt(i))
            canvas.DRAW_CURVE(*c);
}

void Shape2D::drawShapeViewport(Vpt<double>& vpt, int mode, const GObj* obj, const int* counter) const {
    const GObjGeom* g = obj ? obj->Geom() : nullptr;
    if (!g || g->curs.CurCount() == 0)
        return;
    Box3<double> box;
    if (mode == kMultiple) {
        // The box grows over the curves: x ranges 0 to 2 and 5 to 6 give 0 to 6. Each curve's
        // stored box is refreshed before it is added.
        for (int i = 0; i < g->curs.CurCount(); ++i)
            if (Cur* c = g->curs.CurAt(i)) {
                c->RefreshBoxFit_leg();
                box += c->box;
            }
    } else if (mode == kSingle) {
        Cur* c = const_cast<Cur*>(CountedCurve(g->curs, counter));
        if (!c)
            return;
        c->RefreshBoxFit_leg();
        box = c->box;
    } else {
        return;
    }
    DrawShapeBox(vpt, box);
}

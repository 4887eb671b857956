/*
 * Places a single clone at the origin of its frame, turned and scaled at random where the options
 * ask for it. Refresh settles the options first: it switches the vector tool's mode by kRotHnd and
 * raises negative random ranges to 0. AllocClone then reads those ranges and draws from the shared
 * sequence, rotation before scale.
 */
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneRand.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/VectorTool.h"

namespace {

// A dirty double of the set raised to 0.
void ClonePointAtLeastZero(HCell& set, int i) {
    Tag* t = set.GetTagTM(i);
    if (!t->IsDirty())
        return;
    // Refreshed first, so that the clamp acts on the tag's current value.
    t->Refresh();
    if (double* v = DblMP(&set, i); v && *v < 0)
        *v = 0;
}

}  // namespace

PointCloneObj::PointCloneObj(Elements& elems, BShapeLibrary* lib) : CloneKindObj(elems, lib) {
    PointCloneObj::AllocTags();
}

void PointCloneObj::AllocTags() {
    CloneObj::AllocTags();
    AllocKindTags(
        "VecT", [] { return static_cast<Cell*>(new VectorTool); },
        [] { return static_cast<Cell*>(new PointCloneOpt); });
}

VectorTool* PointCloneObj::VecM() {
    return ToolAs<VectorTool>();
}

void PointCloneObj::Refresh() {
    if (!IsDirty())
        return;
    HCell* d = DataM();
    VectorTool* tool = VecM();
    if (d && tool) {
        Tag* rotHnd = d->GetTagTM(PointCloneOpt::kRotHnd);
        if (rotHnd->IsDirty()) {
            rotHnd->Refresh();
            if (rotHnd->Int() == 0) {
                tool->ChangeMode(0);
            } else {
                // Switching to mode 1 also clears the random rotation. The dirty mark makes the
                // clamp below refresh that tag in the same pass.
                tool->ChangeMode(1);
                if (double* v = DblMP(d, PointCloneOpt::kRandRot)) {
                    *v = 0;
                    d->GetTagTM(PointCloneOpt::kRandRot)->Dirty();
                }
            }
        }
        ClonePointAtLeastZero(*d, PointCloneOpt::kRandRot);
        ClonePointAtLeastZero(*d, PointCloneOpt::kRandScale);
    }
    CloneObj::Refresh();
}

void PointCloneObj::AllocClone(const GObj* scene, double tol) {
    CloneObj::AllocClone(scene, tol);
    SrcCloneDat dat;
    const HCell* d = DataC();
    if (!d || !CalcSrcCloneDat(dat))
        return;
    CSys<double> cs(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), Vec3<double>());
    // A range of 0 takes no draw, so switching it on or off shifts the sequence for whatever draws
    // next. With v 0.5 a draw of 0.75 gives an offset of 0.25.
    if (const double v = DblOf(d, PointCloneOpt::kRandRot); v != 0)
        cs._RotateCSys(CloneRandOffset(v));
    Vec3<double> s(1, 1, 1);
    // One draw serves all three axes, which keeps the clone's proportions: v 0.2 and a draw of 1
    // give 1.2 on each.
    if (const double v = DblOf(d, PointCloneOpt::kRandScale); v != 0)
        s = s * CloneRandFactor(v);
    AddClone(&cs, &s, dat, nullptr, tol, 1);
}

void PointCloneObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    CloneObj::Draw(vpt, cs);
    VectorTool* tool = VecM();
    if (!tool)
        return;
    // The helpers need a Viewport; on any other target only the two axes below are drawn.
    if (auto* v = dynamic_cast<Viewport*>(&vpt))
        tool->DrawHelpers(*v, false);
    CSys<double> frame;
    if (tool->CalcToolRCSys(frame)) {
        vpt.DRAW_LINE(frame.O, frame.O + frame.I * 100 * vpt.ScrPixSizeUnits(), e_Col(2));
        vpt.DRAW_LINE(frame.O, frame.O + frame.J * 100 * vpt.ScrPixSizeUnits(), e_Col(2));
    }
}

/*
 * Places clones on a three-axis grid sized by the array sketch tool. Refresh keeps the counts and
 * the tool's depth type in step, Mouse gives sizes still at 0 a first value, and AllocClone turns
 * options, tool sizes and clone extent into one step per axis, then fills the grid. They share the
 * "Data" set and the tool, and skip the work whose set or tool is absent.
 */
#include <cmath>

#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneSteps.h"
#include "options/drawing/CloneOpt.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"

ArrayCloneObj::ArrayCloneObj(Elements& elems, BShapeLibrary* lib) : CloneKindObj(elems, lib) {
    // While the base constructor runs, its AllocTags call reaches only the base version, so the
    // kind's own tags are added here.
    ArrayCloneObj::AllocTags();
}

void ArrayCloneObj::AllocTags() {
    CloneObj::AllocTags();
    AllocKindTags(
        "ArrT", [] { return static_cast<Cell*>(new ArrayTool); },
        [] { return static_cast<Cell*>(new ArrayCloneOpt); });
}

ArrayTool* ArrayCloneObj::ArrM() {
    return ToolAs<ArrayTool>();
}

bool ArrayCloneObj::IsBound() const {
    const HCell* d = DataC();
    return d && IntOf(*d, ArrayCloneOpt::kSpacing) == 1;
}

bool ArrayCloneObj::IsGap() const {
    const HCell* d = DataC();
    return d && IntOf(*d, ArrayCloneOpt::kSpacing) == 1 && IntOf(*d, ArrayCloneOpt::kPriority) == 1;
}

// Spacing 1 with priority 1 makes this false and IsGap true; spacing 1 with priority 0 is bound
// and still uses the counts.
bool ArrayCloneObj::IsCount() const {
    const HCell* d = DataC();
    return d && (IntOf(*d, ArrayCloneOpt::kPriority) == 0 || IntOf(*d, ArrayCloneOpt::kSpacing) == 0);
}

void ArrayCloneObj::Refresh() {
    if (!IsDirty())
        return;
    HCell* d = DataM();
    ArrayTool* tool = ArrM();
    // A "CountZ" of 0 or 1 gives depth type 0, and 2 or more gives 1. This precedes
    // CloneObj::Refresh, which refreshes the tool and so must find the new type in place.
    if (d && tool && d->GetTagT(ArrayCloneOpt::kCountZ)->IsDirty())
        SetIntDirt(*tool, CsTool::kDepthType, d->GetTagT(ArrayCloneOpt::kCountZ)->Int() >= 2 ? 1 : 0);
    if (d)
        for (const int i : {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ})
            RaiseCount(*d, i);
    CloneObj::Refresh();
}

int ArrayCloneObj::Mouse() {
    const int r = CloneObj::Mouse();
    ArrayTool* tool = ArrM();
    const HCell* d = DataC();
    if (r != 6 || !tool || !d)
        return r;
    SrcCloneDat dat;
    CalcSrcCloneDat(dat);
    const int sizes[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, CsTool::kDepth};
    const int counts[3] = {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ};
    const double extent[3] = {dat.size.x, dat.size.y, dat.size.z};
    // A size already drawn is kept. With count 3 and extent 2.5, a size of 0 becomes 7.5.
    for (int k = 0; k < 3; ++k)
        if (DblOf(tool, sizes[k]) == 0)
            SetDblDirtSynap(*tool, sizes[k], IntOf(*d, counts[k]) * extent[k]);
    return r;
}

void ArrayCloneObj::AllocClone(const GObj* scene, double tol) {
    CloneObj::AllocClone(scene, tol);
    ArrayTool* tool = ArrM();
    const HCell* d = DataC();
    if (!tool || !d)
        return;
    SrcCloneDat dat;
    CalcSrcCloneDat(dat);
    const int spacing = IntOf(*d, ArrayCloneOpt::kSpacing);
    const int priority = IntOf(*d, ArrayCloneOpt::kPriority);
    const int scaling = IntOf(*d, ArrayCloneOpt::kScaling);
    const int sizes[3] = {ArrayTool::kSizeX, ArrayTool::kSizeY, CsTool::kDepth};
    const int counts[3] = {ArrayCloneOpt::kCountX, ArrayCloneOpt::kCountY, ArrayCloneOpt::kCountZ};
    const int gaps[3] = {ArrayCloneOpt::kGapX, ArrayCloneOpt::kGapY, ArrayCloneOpt::kGapZ};
    const double extent[3] = {dat.size.x, dat.size.y, dat.size.z};
    CloneAxisStep axis[3];
    Vec3<double> s(1, 1, 1);
    double total = 1;
    for (int k = 0; k < 3; ++k) {
        if (!CloneArrayAxis(axis[k], spacing, priority, scaling, DblOf(tool, sizes[k]), IntOf(*d, counts[k]),
                            DblOf(d, gaps[k]), extent[k])) {
            // HUGE_VAL exceeds the limit, so a refused axis is recorded as a count over the limit.
            CheckCloneCount(HUGE_VAL);
            return;
        }
        if (axis[k].resize)
            SetDblDirtSynap(*tool, sizes[k], axis[k].size);
        (k == 0 ? s.x : k == 1 ? s.y : s.z) = axis[k].scale;
        // Kept as a double because the product of three int counts could overflow; a count below 1
        // makes it 0.
        total *= axis[k].n > 0 ? axis[k].n : 0;
    }
    if (axis[0].n < 1 || axis[1].n < 1 || axis[2].n < 1 || !CheckCloneCount(total))
        return;
    const double drift = DblOf(d, ArrayCloneOpt::kDriftX);
    const bool zipper = IntOf(*d, ArrayCloneOpt::kZipper) != 0;
    const int grow = int(total);
    for (int ix = 0; ix < axis[0].n; ++ix)
        for (int iy = 0; iy < axis[1].n; ++iy)
            for (int iz = 0; iz < axis[2].n; ++iz) {
                // Drift shifts rows along X by a fraction of the X step. With step 4 and drift
                // 0.5, row 3 moves by 6; with zipper it moves by 2, since odd rows share one shift
                // and even rows have none.
                const int k = zipper ? (iy & 1) : iy;
                const CSys<double> cs(
                    Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                    Vec3<double>(ix * axis[0].d + k * axis[0].d * drift, iy * axis[1].d, iz * axis[2].d));
                AddClone(&cs, &s, dat, RandOptC(), tol, grow);
            }
}

void ArrayCloneObj::Draw(Vpt<double>& vpt, const CSys<double>* cs) {
    CloneObj::Draw(vpt, cs);
    if (ArrayTool* tool = ArrM())
        if (auto* v = dynamic_cast<Viewport*>(&vpt))
            tool->DrawHelpers(*v, false);
}

// The wall's option set read by position.

#include "architecture/walls/Wall.h"
#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "options/building/WallOpt.h"

// Reads single entries of a wall's option set by tag position, each with a fixed answer when the
// entry is absent or of another kind: a null pointer, false, side 2 or height 0.
WallObjOpt* WallOptOfTree() {
    return g_opt.IsNull() ? nullptr : g_opt.GetM()->At<WallObjOpt>(Opt::kWall);
}

bool WallCustSurf(const WallObjOpt& opt) {
    const Tag* t = opt.GetTagT(WallObjOpt::kCustSurf);
    return t && t->IsData() && t->Int() != 0;
}

int WallSide(const WallObjOpt& opt) {
    const Tag* t = opt.GetTagT(WallObjOpt::kSide);
    return t && t->IsData() ? t->Int() : 2;
}

Tag* WallWidthTag(WallObjOpt& opt) {
    Tag* t = opt.GetTagTM(WallObjOpt::kWidth);
    Cell* c = t ? t->GetM() : nullptr;
    // The key test comes before the static_cast below, so a width cell of another kind gives null
    // and is not misread.
    if (!c || !c->IsInherited(DistSize1D::kCellKey))
        return nullptr;
    return static_cast<DistSize1D*>(c)->GetTagTM(DistSize1D::kDist);
}

double WallHeight(const WallObjOpt& opt) {
    const Tag* t = opt.GetTagT(WallObjOpt::kHeight);
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0.0;
}

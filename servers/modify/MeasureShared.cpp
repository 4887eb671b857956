// The measuring tools' unit settings and the dimension polygon writer.

#include <cstdio>

#include "host/adapters/LwSketchColor.h"
#include "host/shell/ToolPanel.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "options/GlobalOpt.h"
#include "servers/modify/MeasureTools.h"

namespace measure {

namespace {

// Null when there is no option tree. The readers below test for it and fall back to a fixed value.
UnitsData* Units() {
    GlobalOpt* g = GlobalOptOfTree();
    return g ? g->At<UnitsData>(GlobalOpt::kUnits) : nullptr;
}

}  // namespace

Tag* UnitSystemTag() {
    UnitsData* u = Units();
    return u ? u->GetTagTM(UnitsData::kSystem) : nullptr;
}

int UnitSystem() {
    const Tag* t = UnitSystemTag();
    return t ? t->Int() : 0;
}

int UnitDigits() {
    UnitsData* u = Units();
    const Tag* t = u ? u->GetTagT(UnitsData::kDigits) : nullptr;
    return t ? t->Int() : -1;
}

// The null entry ends the list.
const char* const kUnitItems[] = {"SI", "English", nullptr};

void* ColourGet() {
    return toolpanel::IntOut(modsrv::LegInt(OptLeg::kMeasureSketchColor));
}

bool ColourSet(const void* value) {
    int v = 0;
    // IntIn must run first because it fills v. With 13 colours, 0 to 12 are accepted, while -1 and
    // 13 are refused and leave the stored colour unchanged.
    if (!toolpanel::IntIn(value, v) || v < 0 || v >= kLwSketchColCount)
        return false;
    modsrv::SetLegInt(OptLeg::kMeasureSketchColor, v);
    return true;
}

void* UnitGet() {
    return toolpanel::TagIntOut(UnitSystemTag());
}

bool UnitSet(const void* value) {
    int v = 0;
    // The tag is written only after the value was read successfully.
    return toolpanel::IntIn(value, v) && toolpanel::WriteChoice(UnitSystemTag(), v);
}

bool WriteDimension(st_MeshEditOp* op, st_GCoreVertex* const* pnts, int n, uint32_t kind, int colour,
                    bool withUnit) {
    // A missing host function or an empty point list is refused before any polygon is added.
    if (!op || !op->state || !op->addPoly || !op->polyTagSet || n < 1)
        return false;
    st_GCorePolygon* p = op->addPoly(op->state, HOST_ID_QDIM, nullptr, kDimensionSurface, n, pnts);
    if (!p)
        return false;
    // Collects the result of all tags. Each later call stands to the left of "&& ok", so it still
    // runs after an earlier tag failed. A false result does not remove the polygon.
    bool ok = true;
    if (kind != 0)
        ok = op->polyTagSet(op->state, p, kind, kKindTrue) == 0;
    if (const char* tag = LwSketchColTag(colour))
        ok = op->polyTagSet(op->state, p, HOST_ID_COLR, tag) == 0 && ok;
    if (withUnit) {
        // The longest 32-bit int, -2147483648, needs 11 characters and the ending zero, so 16
        // bytes are enough.
        char text[16];
        std::snprintf(text, sizeof text, "%d", UnitSystem());
        ok = op->polyTagSet(op->state, p, HOST_ID_UNIT, text) == 0 && ok;
    }
    return ok;
}

}  // namespace measure

/*
 * Holds the starting values of the NURBS operation sets and the few methods that read or write
 * them. Writers fetch a cell through its tag's GetDirt, check the cell's class and only then cast,
 * so a missing or foreign cell is skipped. Readers use At and fall back to a fixed answer when the
 * cell is missing. Angles are in radians.
 */
#include "options/drawing/NurbsOpt.h"

// The "PhongAngle" value 0.2617993877991494 is 15 degrees.
OPT_SET_TABLE(NurbsObjOpt, OptVal<BoolCell>("ReCenter", 0), OptVal<IntCell>("NurbsDiv", 8),
              OptVal<IntCell>("NGon", 1), OptVal<IntCell>("Axis", 1), OptVal<IntCell>("Phong", 1),
              OptVal<IntCell>("PhongLimit", 1), OptVal<DblCell>("PhongAngle", 0.2617993877991494),
              OptVal<IntCell>("ShowAnalyze", 1), OptVal<IntCell>("ShowDebug", 0),
              OptNested<NurbsDebugOpt>("NurbsDebug"))

OPT_SET_TABLE(JoinOpt, OptVal<IntCell>("MergePnt", 1), OptItem<ec_MergeThresh>("ThreshType", 0),
              OptVal<DblCell>("ThreshVal", JoinOpt::kDefaultThresh), OptVal<IntCell>("JoinCur", 1),
              OptVal<IntCell>("MergeCurSeg", 1), OptVal<IntCell>("IntCur", 1), OptVal<IntCell>("JoinSur", 1),
              OptVal<IntCell>("MergeSur", 1))

double JoinOpt::EffectiveThresh() const {
    // Item 0 wins over whatever "ThreshVal" holds, so a custom number has no effect until the type
    // is changed.
    const EnumICell* type = At<EnumICell>(kThreshType);
    if (!type || type->m_val == 0)
        return kDefaultThresh;
    const DblCell* v = At<DblCell>(kThreshVal);
    // A custom 0.001 is returned as it is, while 0, a negative number or NaN fails the comparison
    // and gives the default.
    return v && v->m_val > 0.0 ? v->m_val : kDefaultThresh;
}

OPT_SET_TABLE(ExplodeOpt, OptItem<ec_ExplFrom>("ExplFrom", 0), OptVal<IntCell>("ExplCur", 1),
              OptItem<ec_ExplCurTo>("ExplCurTo", 0), OptVal<IntCell>("ExplSur", 1))

OPT_SET_TABLE(RefineOpt, OptItem<ec_RefMode>("Mode", 1), OptVal<DblCell>("Angle", 0.17453292519943295),
              OptVal<IntCell>("ShowKnots", 1), OptVal<IntCell>("ShowKnotsVal", 1))

RefineOpt::RefineOpt(const ec_RefMode& mode, double angle) {
    // The tags have to exist before GetTagTM can find them, so this call comes first.
    AllocTags();
    if (Tag* t = GetTagTM(kMode))
        if (Cell* c = t->GetDirt(); c && c->IsInherited(EnumICell::kCellKey))
            static_cast<EnumICell*>(c)->m_val = mode.m_val;
    if (Tag* t = GetTagTM(kAngle))
        if (Cell* c = t->GetDirt(); c && c->IsInherited(DblCell::kCellKey))
            static_cast<DblCell*>(c)->m_val = angle;
}

bool RefineOpt::SetLevel(int level) {
    // The range check must precede the table lookup: -1 and kLevelCount itself, which is 5, are
    // both refused. "Mode" is left alone on every path.
    if (level < 0 || level >= kLevelCount)
        return false;
    Tag* t = GetTagTM(kAngle);
    Cell* c = t ? t->GetDirt() : nullptr;
    if (!c || !c->IsInherited(DblCell::kCellKey))
        return false;
    static_cast<DblCell*>(c)->m_val = kLevelAngle[level];
    return true;
}

// "CornAngle" is 1 degree. "KnotThresh" is the single precision 1e-5 widened to double, the same
// number as JoinOpt::kDefaultThresh and not quite the double 1e-5.
OPT_SET_TABLE(OptimizeOpt, OptVal<IntCell>("Corn", 1), OptVal<DblCell>("CornAngle", 0.017453292519943295),
              OptVal<IntCell>("Knot", 1), OptVal<DblCell>("KnotThresh", double(1.0e-5f)),
              OptVal<IntCell>("ShowRedCorn", 1), OptVal<IntCell>("ShowRedKnot", 1))

OPT_SET_TABLE(DivEdgOpt, OptItem<ec_DivEdgMode>("Mode", 0), OptVal<IntCell>("ConMode", 1),
              OptVal<IntCell>("Count", 4), OptVal<DblCell>("Distance", 0.0), OptVal<IntCell>("ShowCount", 1),
              OptVal<IntCell>("ShowDist", 0), OptVal<IntCell>("ShowButtons", 1))

int DivEdgOpt::ModeItem() const {
    const EnumICell* e = At<EnumICell>(kMode);
    // -1 matches neither item, so without a mode cell both questions in ProcessCheck answer false.
    return e ? e->m_val : -1;
}

bool DivEdgOpt::ProcessCheck(uint64_t key) const {
    if (key == DivEdgOpt_IsDistMode_msg::kCellKey)
        return ModeItem() == 1;
    if (key == kIsCountModeKey)
        return ModeItem() == 0;
    return false;
}

OPT_SET_TABLE(FreezeOpt, OptItem<ec_FreezeMode>("Mode", 0), OptVal<IntCell>("Div", 8),
              OptVal<DblCell>("Angle", 0.17453292519943295), OptVal<IntCell>("ShowIso", 0))

void FreezeOpt::SetQuality(int div, double angle) {
    const EnumICell* mode = At<EnumICell>(kMode);
    if (!mode)
        return;
    // Item 0 writes only "Div" and item 1 only "Angle"; in any other item a preset changes
    // nothing.
    if (mode->m_val == 0) {
        Tag* t = GetTagTM(kDiv);
        Cell* c = t ? t->GetDirt() : nullptr;
        // The division count needs exactly an IntCell, whereas the angle below also accepts
        // classes derived from DblCell.
        if (c && c->CellSKey() == IntCell::kCellKey)
            static_cast<IntCell*>(c)->m_val = div;
    } else if (mode->m_val == 1) {
        Tag* t = GetTagTM(kAngle);
        Cell* c = t ? t->GetDirt() : nullptr;
        if (c && c->IsInherited(DblCell::kCellKey))
            static_cast<DblCell*>(c)->m_val = angle;
    }
}

void FreezeOpt::SetLow() {
    SetQuality(4, 0.3490658503988659);
}

void FreezeOpt::SetMedium() {
    SetQuality(8, 0.17453292519943295);
}

void FreezeOpt::SetHigh() {
    SetQuality(16, 0.08726646259971647);
}

/*
 * Sets the defaults and limits of the NURBS stairs' tags and turns a platform's two side lengths
 * into a step count. The table entries stand in the order of the tag list, and the ten level
 * entries must stay adjacent because the level queries reach them by offset from the first. The
 * count comes either straight from its tag or from the run divided by the step depth, and is at
 * least 1 on each path.
 */
#include "options/building/StairOpt.h"

#include <cmath>

OPT_SET_TABLE(
    StairsNurbsOpt, OptVal<IntCell>("Materials", 0), OptVal<IntCell>("Axis", 1).In(0, 7),
    OptItem<ec_Stairs>("Type", 1), OptItem<ec_StepDeptMode>("StepDepthMode", 1),
    OptVal<IntCell>("StepCount", 3).In(1, 512), OptVal<DistCell>("StepDepth", 0.3).Size(),
    OptItem<ec_StepHeightMode>("StepHeightMode", 0), OptVal<DistCell>("StepHeight", 0.15).Length(),
    // Level n is the product 1.3 * n in double precision.
    OptVal<DistCell>("StepLevel0", 1.3 * 0).Length(), OptVal<DistCell>("StepLevel1", 1.3 * 1).Length(),
    OptVal<DistCell>("StepLevel2", 1.3 * 2).Length(), OptVal<DistCell>("StepLevel3", 1.3 * 3).Length(),
    OptVal<DistCell>("StepLevel4", 1.3 * 4).Length(), OptVal<DistCell>("StepLevel5", 1.3 * 5).Length(),
    OptVal<DistCell>("StepLevel6", 1.3 * 6).Length(), OptVal<DistCell>("StepLevel7", 1.3 * 7).Length(),
    OptVal<DistCell>("StepLevel8", 1.3 * 8).Length(), OptVal<DistCell>("StepLevel9", 1.3 * 9).Length(),
    OptVal<IntCell>("Treads", 1), OptVal<DistCell>("TreadThick", 0.05).Size(),
    OptVal<DistCell>("TreadExtendFront", 0.03).Length(), OptVal<DistCell>("TreadExtendBack", 0.0).Length(),
    OptVal<DistCell>("TreadExtendSide", 0.03).Length(), OptVal<IntCell>("Risers", 0),
    OptItem<ec_RiserType>("RiserType", 1), OptVal<DistCell>("RiserThick", 0.02).Size(),
    OptVal<DistCell>("RiserExtendSide", 0.03).Length(), OptVal<IntCell>("OpenStringers", 0),
    OptVal<IntCell>("OpenStrCnt", 1).In(0, 64), OptVal<DistCell>("OpenStrThick", 0.05).Size(),
    OptVal<DistCell>("OpenStrSideOffset", 0.0).Length())

int StairsNurbsOpt::StepCountForRun(double side0, double side1) const {
    const double run = 0.5 * (side0 + side1);
    // Written as a negation so that a NaN run also ends here.
    if (!(run > 0.0))
        return 1;
    const EnumICell* mode = At<EnumICell>(kStepDepthMode);
    if (mode && mode->m_val == 0) {
        const IntCell* count = At<IntCell>(kStepCount);
        return count && count->m_val > 1 ? count->m_val : 1;
    }
    const DblCell* depth = At<DblCell>(kStepDepth);
    if (!depth || !(depth->m_val > 0.0))
        return 1;
    // Adding a half before the cut to int rounds: sides 3.0 and 3.4 give a run of 3.2, over 0.3
    // that is 10.67, then 11.17, so 11 steps.
    const double steps = run / depth->m_val + 0.5;
    // Converting a double beyond the int range is undefined, so the bound is tested before the
    // cast.
    if (!std::isfinite(steps) || steps >= 2147483647.0)
        return 1;
    const int n = int(steps);
    return n > 1 ? n : 1;
}

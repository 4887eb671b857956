/*
 * After the base click, phases the tool and points its ray along x.
 */
#include "tools/sketch/PointCsTool.h"

void PointCsTool::FirstMouseClick(BEvent& event, BScene& scene) {
    CsTool::FirstMouseClick(event, scene);
    if (int* phase = GetTagM(kPhase)->IntM())
        *phase = 1;
    if (BRay3<double>* r = ToolRayDirt())
        r->d = Vec3<double>(1, 0, 0);
}

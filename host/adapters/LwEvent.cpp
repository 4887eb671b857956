#include "host/adapters/LwEvent.h"

#include "foundation/system/SysIO.h"
#include "host/adapters/LwSysIO.h"
#include "host/adapters/LwViewport.h"
#include "options/OptLeg.h"

namespace {

// The legacy grid mode of the host grid: the down position is the host's
// snapped one.
constexpr int32_t kGridModeHost = 1;

// The view kind of the down's viewport: its projection decides whether the
// view is a perspective one (a perspective camera may look exactly along an
// axis); an axis view takes the sign of its view vector along its axis
// (0 to 2 looking along +, 3 to 5 along -), as the direction says when it
// names an axis.
int32_t ViewKindOf(const HostToolEvent& e, const LwViewport& vpt) {
    if (vpt.axis == e_PAxis_Persp || vpt.axis == e_PAxis_3D)
        return vpt.axis;
    const Vec3<double> view = HostVec(e.view);
    const int32_t byDir = view.Normalized().CalcPAxis(1e-10);
    if (IsPAxisView(byDir))
        return byDir;
    const int a = vpt.axis >= 0 && vpt.axis <= 5 ? vpt.axis % 3 : 2;
    return view[a] < 0 ? a + 3 : a;
}

}  // namespace

void LwEvent::TakePosition(const HostToolEvent* e) {
    eventRay.o = HostVec(e->posRaw);
    if (e->portAxis >= 0 && e->portAxis <= 2) {
        eventRay.d = Vec3<double>();
        eventRay.d[e->portAxis] = 1;
    } else {
        // From the camera; zero when the position is the camera's.
        eventRay.d = (eventRay.o - CamPnt()).Normalized();
    }
    const bool hostGrid = LegSnapOptions().GRID_MODE == kGridModeHost;
    snapOutLeg = hostGrid ? HostVec(e->posSnap) : eventRay.o;
    // The cursor's pixel: where the host knows the window.
    eventPix = e->window ? Vec2<double>(e->pixel[0], e->pixel[1]) : Vec2<double>();
}

bool LwEvent::Down(const HostToolEvent* e, LwViewport& vpt) {
    if (!e)
        return false;
    phase = 0;
    ChangeViewport(vpt);
    vpt.RefreshDown(e);
    SysM();
    keys = 0;
    if (e->flags & HOST_TOOLF_CONSTRAIN)
        keys |= 2u;
    if (SysIO::IsKeyPressed(HOST_KEY_SHIFT))
        keys |= 1u;
    TakePosition(e);
    RCSysC().IntersectPerspEventCSysCsFast(eventVpt, eventRay);
    axis = ViewKindOf(*e, vpt);
    RefreshdSystem();
    return true;
}

bool LwEvent::Adjust(const HostToolEvent* e) {
    if (!e)
        return false;
    phase = 2;
    TakePosition(e);
    RCSysC().IntersectEventCSysCsFast(eventVpt, eventRay, e_PAxis(axis));
    RefreshdSystem();
    return true;
}

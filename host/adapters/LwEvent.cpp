#include "host/adapters/LwEvent.h"

#include "foundation/system/SysIO.h"
#include "host/adapters/LwSysIO.h"
#include "host/adapters/LwViewport.h"
#include "options/OptLeg.h"

namespace {

// The legacy grid mode of the host grid: the down position is the host's
// snapped one.
constexpr int32_t kGridModeHost = 1;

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
    axis = HostVec(e->view).Normalized().CalcPAxis(1e-10);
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

#pragma once
// The framework's event filled from the host's tool events: on every
// mouse-down and drag step the position, the camera direction, the legacy
// snap output, the position on the reference plane, the pixel position (where
// the host knows the window) and, at the down, the view axis and the keys.

#include "sdk/HostSdk.h"
#include "tools/framework/BEvent.h"
#include "view/Event.h"

class LwViewport;

class LwEvent : public BEvent {
public:
    LwEvent() = default;
    ~LwEvent() override = default;

    // A mouse-down: refreshes the viewport from the host event and binds the
    // event to it. False, nothing changed, for a null host event.
    bool Down(const HostToolEvent* e, LwViewport& vpt);
    // A drag step; the viewport, keys and view axis stay as the down left
    // them. False, nothing changed, for a null host event.
    bool Adjust(const HostToolEvent* e);
    // The host binding draws no debug state.
    void DrawDebug(Vpt<double>& /*vpt*/) const override {}

private:
    // The event ray and the legacy snap output of a host event.
    void TakePosition(const HostToolEvent* e);
};

#pragma once
// Host services beyond messages, requesters and forms: surfaces with their
// base colour ("Surface Functions 3"), classic panels ("LWPanelServices"),
// the form view refresh ("LWXPanel View") and the keys the script holds
// down ("Key State") and the processor threads ("Processor Threads"). One host per process: the last host
// given answers.

#include <ostream>

#include "headless_host/ClassicPanels.h"
#include "headless_host/Mesh.h"
#include "sdk/HostSdk.h"

namespace headless {

// The records over a mesh, an output and the held keys (bit k: key k); null
// arguments detach them.
void BindHostServices(HostMesh* mesh, std::ostream* out, const unsigned* keys);
const HostSurfaceFuncs* SurfaceFuncs();
const HostXPanelViewFuncs* XPanelViewFuncs();
const HostKeyState* KeyStateFuncs();
// The thread count the host reports: the machine's until a script forces
// one (-1 returns to the machine's).
const HostThreadInfo* ThreadInfoFuncs();
void ForceHostThreads(int count);

// A wire drawing that prints every call as one line ("draw moveTo ..."); with
// a window it also draws and prints pixel lines, points and text ("draw
// linePix ...").
void FillPrintingWireDraw(HostWireDraw& draw, std::ostream& out, double pxScale, int axis,
                          const HostViewWindow* window = nullptr);

}  // namespace headless

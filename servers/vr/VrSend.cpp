/*
 * Runs the send as a chain in which each stage reads the one before: host mesh edit, NURBS model,
 * frozen copy, triangulated copy, object record, bridge write. The activation stores the host's
 * global function and runs the chain inside the entry guard. Without a mesh edit the chain stops
 * before a model is built, and the edit is ended after the record is written.
 */
#include "servers/vr/VrSend.h"

#include <iostream>

#include "bridge/SceneBridge.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/system/EntryGuard.h"
#include "host/adapters/Activation.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwElementsSurface.h"
#include "host/mesh/LwNurbs.h"
#include "host/nurbs/FreezeNurbs.h"
#include "modify/edit/TripleNurbs.h"
#include "options/drawing/NurbsOpt.h"
#include "servers/vr/ViewerProcess.h"
#include "servers/vr/VrSendRecord.h"

namespace {

// The edit's selection mode: what the user selected.
constexpr int kEditModeUser = 1;
// The tolerance of the freeze and the triangulation: 1e-5 as a float.
const double kVrSendTol = double(float(1e-5));

// Colours of the current object's surfaces by name, from the host.
class HostSurfaceColors : public VrSurfaceColors {
public:
    uint32_t ColorOf(const char* name) override {
        Vec3<double> rgb;
        if (!name || !lwsurface::BaseColor(name, rgb))
            return kVrNoSurfaceColor;
        return PackSceneColor(rgb.x, rgb.y, rgb.z, 1.0);
    }
};

void VrSend(HostModCommand* local) {
    if (!IsViewerRunning())
        StartViewer();
    CommandMeshEdit edit(local, kEditModeUser);
    st_MeshEditOp* op = edit.Op();
    if (!op) {
        std::cerr << "VR Send: the host gave no mesh edit, nothing was sent." << std::endl;
        return;
    }
    LwNurbs model(op, globalm, HOST_LAYER_PRIMARY, false);
    model.AllocMat(op, globalm);
    model.AllocSketchCol(op, globalm);

    FreezeOpt opt;
    opt.At<IntCell>(FreezeOpt::kDiv)->m_val = 16;
    opt.Refresh();
    FreezeNurbs<double> frozen(model);
    frozen.tol = kVrSendTol;
    frozen.ProcessObj(opt);
    frozen.Alloc();
    if (frozen.overPolys > 0)
        std::cerr << "VR Send: the layer's NURBS would give " << frozen.overPolys
                  << " polygons, more than can be frozen; they are sent as they are." << std::endl;
    // Has to come before the triangulation, which reads frozen and would otherwise miss the
    // elements added here.
    frozen.AddUntouchedElem(model, frozen.delSrcElems);
    TripleNurbs<double> triangulated(frozen, kVrSendTol);
    triangulated.Alloc();

    AddObjLowSC rec;
    HostSurfaceColors colors;
    BuildVrSendRecord(rec, frozen, triangulated, colors);
    {
        // The scope is opened with the record's byte size, so the record must be complete by now.
        // The block closes the scope before the edit ends.
        BridgeWriteScope scope(rec.ByteSize());
        scope.Write(rec);
    }
    edit.End(0);
}

}  // namespace

int Activate_VRSend(int /*version*/, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    // Set before the work starts, because VrSend reads globalm to build the model.
    globalm = global;
    GuardEntry([local] { VrSend(static_cast<HostModCommand*>(local)); });
    return 0;
}

// What the library tools' records share (LibTools.h).

#include "servers/walls/LibTools.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "library/Shape3D.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"

Shape3D* ChosenShape(BShapeLibrary* lib) {
    // The count is tested first, so the shape is asked only of a browser that has entries.
    return lib && lib->PresetCount() > 0 ? Shape3D::Ready(lib->ShapeMP()) : nullptr;
}

int WritePlaced(Elements& es, Polys& placed) {
    int refused = WriteModel(es, placed);
    // An empty instance slot is skipped without counting as refused; each instance the set turns
    // down adds one to the faces' own count.
    for (int i = 0; i < placed.shpInsts.Count(); ++i)
        if (placed.shpInsts[i] && !es.WriteShpInst(*placed.shpInsts[i]))
            ++refused;
    return refused;
}

int ShapeInstanceMode() {
    // Missing options read as 0, and so does a stored value other than 1.
    const OptLeg* leg = g_opt_leg.Get();
    return leg && leg->GetInt(OptLeg::kShapeInstances) == 1 ? 1 : 0;
}

void ForgetPanelLibs(const BShapeLibrary* a, const BShapeLibrary* b) {
    for (const BShapeLibrary* lib : {a, b}) {
        if (!lib)
            continue;
        if (g_shape_lib_F == lib)
            g_shape_lib_F = nullptr;
        if (g_shape_lib_F2 == lib)
            g_shape_lib_F2 = nullptr;
        // The parameter object is dropped with the preset browser it was set beside; forgetting a
        // shape browser leaves it alone.
        if (g_preset_lib_P == lib) {
            g_preset_lib_P = nullptr;
            g_param_obj_P = nullptr;
        }
    }
}

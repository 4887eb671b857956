/*
 * Lets code that knows a sketch tool just as a Cell check its arc or draw it. One static driver
 * finds the concrete type by dynamic_cast, draws the guides and then the outline, and ignores
 * other cells. InstallPrimSketchDriver must run before the driver can be reached.
 */
#include "tools/sketch/PrimSketchDriver.h"

#include "objects/primitives/PrimSketch.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"

namespace {

class SketchDriver : public PrimSketchDriver {
public:
    // A cell that is not an ArcTool counts as invalid.
    bool IsValidArc(const Cell& tool) const override {
        const auto* arc = dynamic_cast<const ArcTool*>(&tool);
        return arc && arc->IsValidArc();
    }

    void DrawSketch(Cell& tool, Vpt<double>& vpt, bool dims, bool angle) override {
        // The guides need the tool framework's viewport; the outline any.
        auto* view = dynamic_cast<Viewport*>(&vpt);
        if (auto* rect = dynamic_cast<RectTool*>(&tool)) {
            if (view)
                rect->DrawHelpers(*view, dims);
            rect->DrawRect(vpt, e_Col(8), false);
        } else if (auto* circ = dynamic_cast<CircTool*>(&tool)) {
            if (view)
                circ->DrawHelpers(*view, dims);
            circ->DrawCirc(vpt, e_Col(8), false);
        } else if (auto* arc = dynamic_cast<ArcTool*>(&tool)) {
            if (view)
                arc->DrawHelpers(*view, dims, angle);
            arc->DrawArc(vpt, e_Col(8), false);
        }
    }
};

SketchDriver s_sketch_driver;

}  // namespace

void InstallPrimSketchDriver() {
    // Registers the address of a static object, so there is nothing to free and installing again
    // is harmless.
    SetPrimSketchDriver(&s_sketch_driver);
}

/*
 * Draws a sketch tool for code that holds it only as a Cell. DrawShape finds the class by dynamic
 * casts and draws the guides before the outline; a cell of another class draws nothing.
 */
#include "tools/sketch/SketchToolDraw.h"

#include "objects/SketchToolLink.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/RectTool.h"

namespace {

class ShapeDrawer : public SketchToolDrawer {
public:
    void DrawShape(Cell& tool, Vpt<double>& vpt, bool dims, bool angles, e_Col col) override {
        // The guides need a tool viewport; the outline any view.
        auto* view = dynamic_cast<Viewport*>(&vpt);
        if (auto* rect = dynamic_cast<RectTool*>(&tool)) {
            if (view)
                rect->DrawHelpers(*view, dims);
            rect->DrawRect(vpt, col, false);
        } else if (auto* circ = dynamic_cast<CircTool*>(&tool)) {
            if (view)
                circ->DrawHelpers(*view, dims);
            circ->DrawCirc(vpt, col, false);
        } else if (auto* arc = dynamic_cast<ArcTool*>(&tool)) {
            if (view)
                arc->DrawHelpers(*view, dims, angles);
            arc->DrawArc(vpt, col, false);
        }
    }
};

// Static, because the installer passes on its address, which has to stay valid after
// InstallSketchToolDrawer returns.
ShapeDrawer s_shape_drawer;

}  // namespace

void InstallSketchToolDrawer() {
    SetSketchToolDrawer(&s_shape_drawer);
}

/*
 * Makes the framework's object, tool, zone, message and option classes known to the cell system
 * and connects chosen objects to the tools they own. A small adapter takes generic cells and
 * events, casts them to the concrete tool and event types and forwards mouse phases, drawing and
 * reference-system queries. Registration enters the classes first and installs the adapter last.
 * The adapter adds no state of its own, so a single instance serves all tools.
 */
#include "tools/framework/FrameworkCells.h"

#include "data_structures/cell/Cell.h"
#include "objects/primitives/ArcsecObj.h"
#include "objects/BoolObj.h"
#include "objects/primitives/CylObj.h"
#include "objects/primitives/PipeObj.h"
#include "objects/Choice.h"
#include "objects/gobj/GObj.h"
#include "objects/NObj.h"
#include "objects/NTool.h"
#include "objects/primitives/BoxObj.h"
#include "objects/primitives/SphObj.h"
#include "objects/Obj.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/BTool.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/EditToolMsg.h"
#include "tools/framework/ToolNames.h"
#include "tools/framework/zones/Zone.h"
#include "tools/framework/zones/SurfZone.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/zones/EdgZone.h"

namespace {

// Objects own BTool kinds; screen tools are names only, so they get 0.
class BToolDriver : public ChoiceToolDriver {
public:
    // Both casts must succeed before anything is forwarded; a cell that is no BTool or an event
    // that is no BEvent yields 0. So does a phase outside 0 to 3, such as the -1 of an event that
    // has not seen a mouse action yet.
    int Mouse(Cell& tool, Event<double>& event, BScene& scene) override {
        auto* bt = dynamic_cast<BTool*>(&tool);
        auto* ev = dynamic_cast<BEvent*>(&event);
        if (!bt || !ev)
            return 0;
        switch (ev->phase) {
            case 0:
                return bt->MouseDown(*ev, scene);
            case 1:
                return bt->MouseUp(*ev, scene);
            case 2:
                return bt->MouseMove(*ev, scene);
            case 3:
                return bt->MouseHover(*ev, scene);
            default:
                return 0;
        }
    }
    // Handles are requested on every draw and buttons only when the caller asks for them. A cell
    // that is no BTool draws nothing.
    void Draw(Cell& tool, Vpt<double>& vpt, bool buttons) override {
        if (auto* bt = dynamic_cast<BTool*>(&tool))
            bt->Draw(vpt, buttons ? f_ToolDraw_Hnd | f_ToolDraw_Buttons : f_ToolDraw_Hnd);
    }
    // Casts to Tool<double> rather than BTool, because the query needs no more than that
    // interface. When the cast fails the result is false and out is left as it was.
    bool CalcToolRCSys(Cell& tool, CSys<double>& out) override {
        auto* t = dynamic_cast<Tool<double>*>(&tool);
        return t && t->CalcToolRCSys(out);
    }
};

// Static storage, because RegisterFrameworkCellClasses hands out its address and the object has to
// outlive that call.
BToolDriver s_btool_driver;

}  // namespace

bool RegisterFrameworkCellClasses() {
    // Object model: the chosen objects and the tool kinds.
    Cell::Register<Choice>();
    Cell::Register<Obj>();
    Cell::Register<GObj>();
    Cell::Register<BoolObj>();
    Cell::Register<CylObj>();
    Cell::Register<ArcsecObj>();
    Cell::Register<PipeObj>();
    Cell::Register<PipeObj_Close>();
    Cell::Register<PipeObj_DeleteLast>();
    Cell::Register<NObj>();
    Cell::Register<NTool>();
    Cell::Register<ArcNTool>();
    Cell::Register<CircleNTool>();
    Cell::Register<CreateNTool>();
    Cell::Register<DivideNTool>();
    Cell::Register<DragNTool>();
    Cell::Register<EditNTool>();
    Cell::Register<ExplodeNTool>();
    Cell::Register<FilletNTool>();
    Cell::Register<JoinNTool>();
    Cell::Register<LineNTool>();
    Cell::Register<MinimizeNTool>();
    Cell::Register<ModifyNTool>();
    Cell::Register<OffsetNTool>();
    Cell::Register<PointNTool>();
    Cell::Register<RectNTool>();
    Cell::Register<SelNTool>();
    // The parametric box and sphere.
    Cell::Register<BoxObj>();
    Cell::Register<SphObj>();

    // Tools, and the names of those built nowhere.
    Cell::Register<Tool<double>>();
    Cell::Register<ScreenTool<double>>();
    Cell::Register<BTool>();
    Cell::Register<EditTool>();
    Cell::Register<EdgTool>();
    Cell::Register<OffsetTool>();
    Cell::Register<SoftTool>();
    Cell::Register<SoftZone>();

    // Zones: names and class keys (each is made with its tool).
    Cell::Register<Zone>();
    Cell::Register<EdgZone>();
    Cell::Register<SurfZone>();
    Cell::Register<SegZone>();
    Cell::Register<SegValZone>();
    Cell::Register<EdgValZone>();

    // The edit tools' selection messages.
    Cell::Register<EditTool_Sel_All>();
    Cell::Register<EditTool_Sel_Inv>();
    Cell::Register<EditTool_Sel_Connect>();
    Cell::Register<EditTool_Sel_Grow>();
    Cell::Register<EditTool_Sel_Shrink>();
    Cell::Register<EditTool_IsSel>();

    // Option sets of the edit tools.
    Cell::Register<EdgSelect>();

    // Installed after the registrations above. The function returns true on every path, so the
    // result carries no information about single classes.
    SetChoiceToolDriver(&s_btool_driver);
    return true;
}

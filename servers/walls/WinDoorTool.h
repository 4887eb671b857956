#pragma once
// The WinDoor tool: a rectangle drawn on the front face of a wall receives
// up to three library windows or doors (placements), fitted into it with
// their offsets and quarter turns; the opening is cut into that wall. It
// stands on the classic tool shell like the Window tool, with a rectangle
// sketcher on the shared rectangle options and sizes, and one shape-library
// browser per placement offering the window and the door library. Its
// settings are the legacy record's (its panel, panelWinDoor.cpp, edits
// them); the option tree's "WinDoor" set is kept but not read.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/SRef.h"
#include "host/shell/LwToolRecord.h"
#include "sdk/HostSdk.h"
#include "library/ShapeLibrary.h"

class RectCorn;
class RectTool;
class Shape3D;
class ShapeLibCorn;

struct st_WinDoorData : LwToolRecord {
    static constexpr int kPlacements = 3;

    st_WinDoorData();
    ~st_WinDoorData() override;
    RectTool& Rect();
    RectCorn* Corn();
    // Fits the enabled placements' shapes, cuts the opening and writes the
    // shapes (see WinDoorTool.cpp).
    const char* BuildTool(st_MeshEditOp* op) override;
    HostXPanelID Panel() override;

    // Placement j's browser; null outside 0 to 2.
    CShapeLibrary* Browser(int j);
    // The shape placement j's browser has chosen, loaded on first use; null
    // without one that reads.
    Shape3D* ChosenShape(int j);
    // The browsers' choices written back into their legacy blocks.
    void StoreSlots();

    // The current placement's quarter turns one more, modulo 4.
    void Rotate90();

protected:
    void DrawHelpers(Viewport& vpt) override;
    void EndGeometry() override;

private:
    Container<CShapeLibrary> m_browsers;
    // Per placement its window and its door slot.
    LibSlot m_slots[kPlacements][2];
    SObject<ShapeLibCorn> m_corn;
};

// The placement frame of the drawn rectangle: its corner at the tool's
// left and bottom, I and J the tool's right and up over the full width and
// height, K the tool's, out of the wall; whichever way the rectangle was
// dragged, shapes stand upright and unmirrored in the view. False without
// a rectangle.
bool UprightFrame(RectTool& t, CSys<double>& out);

int Activate_q_WinDoorTool(int version, HostGlobalFunc* global, void* local, void* serverData);

HostXPanelID PanelWinDoor(st_WinDoorData& data);
void* GetWinDoorPanel(void* inst, uint32_t vid);
int SetWinDoorPanel(void* inst, uint32_t vid, void* value);
// The "Rotate Shape 90" button.
void BtnWinDoorRot90(HostXPanelID panel, uint32_t cid);

// The legacy record's fields of the tool, brought into range where they
// pick an item: the current placement (0 to 2), a placement's library type
// (0 window, 1 door) and quarter turns (0 to 3), the drill mode (0 to 2).
namespace windoor {
int CurrentPlacement();
bool IsPlacementEnabled(int j);
int LibType(int j);
int Turns(int j);
double Offset(int j);
int DrillMode();
}  // namespace windoor

#pragma once
// The viewport buttons with which a primitive tool chooses how its result
// meets the selection: "OFF", "ADD"/"SLC", "SUB", "INT" (and "CUT" for the
// drawn tools). The modes live in the option tree ("BoolOpt" "BoolMode" for
// the solid tools, "Prim" "CurBoolean" for the drawn ones), so a mode chosen
// in one tool starts the next of its kind. Builds refresh which buttons are
// shown from the edit object before they write; a hidden button is neither
// drawn nor pressed. Each is owned by a tool's record; the buttons by the
// sub-tool, so only weak links are kept here.

#include <cstdint>

#include "foundation/ObjectArray.h"
#include "foundation/SRef.h"
#include "foundation/Vec.h"

class BTool;
class BTag;
class CsTool;
class Curs;
class GObj;
class Tag;
class UcsBut;
class Viewport;

class AutoBool_pol {
public:
    SSlave<Tag> modeTag;   // "BoolOpt" "BoolMode"
    SSlave<Tag> watchTag;  // a double; 0 makes the object flat ("SLC" for "ADD")
    SSlave<UcsBut> offBut, addBut, slcBut, subBut, intBut;

    // The five buttons in row 1 of tool, bound to mode: "OFF" 0, "ADD" and
    // "SLC" 1 at one place, "SUB" 2, "INT" 3. watch may be empty (the
    // sphere, which has no flat form).
    void _Initialize(BTool* tool, Tag& mode, const SSlave<Tag>& watch);
    // Without curves and volume polygons in edit (or without edit) the mode
    // becomes 0 and every button is hidden; with NURBS output (polygons
    // false) every button is hidden and the mode kept; otherwise "OFF",
    // "SUB", "INT" and either "SLC" (the watched value is 0) or "ADD".
    void RefreshButtons(const GObj* edit, bool polygons);
};

class AutoBool_cur {
public:
    bool noTargets = false;  // the selection holds nothing to combine with
    SSlave<UcsBut> offBut, addBut, slcBut, subBut, intBut, cutBut;
    CsTool* tool = nullptr;  // not owned

    // The six buttons in row 1 of sub, bound to "Prim" "CurBoolean": "OFF"
    // 0, "ADD" and "SLC" 1 at one place, "SUB" 2, "INT" 3, "CUT" 4. Turns
    // the sub-tool's area on with its "Pol" on ucsPol ("Prim" "CurUcsPol").
    // False, nothing added, without the option tree's "Prim" set or a tool.
    bool InitializeAutoBool_cur(CsTool* sub, GObj* obj, Tag& ucsPol);
    // Sets "CurPolBoolean" from what the selection holds (edit's curves,
    // its volume polygons or the snap engine's surfaces), then keeps
    // "CurBoolean" to the modes curves against polygons allow. The value of
    // "CurPolBoolean" when the user may choose (both curves and polygons),
    // else null.
    int* Refresh_curpol_mode(const GObj& edit, const GObj& snap);
    // Shows the buttons the last Refresh_curpol_mode allows.
    void RefreshButtons();

private:
    void Show(bool off, bool add, bool slc, bool sub, bool intr, bool cut);
};

// The intermediate result of a drawn tool's boolean, by "Prim"
// "CurBoolean" and "CurPolBoolean": its new curves (colour 2, or 3 when
// subtracting) and its cut points (brush 3, colour 3). The caller has
// refreshed the viewport for drawing.
void DrawPrimCur_boolean_helpers(const VectorArray<Vec3<double>, double>& cuts, const Curs& curs,
                                 Viewport& vpt);

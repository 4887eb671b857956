#pragma once
// What the drawn tools' builds share (PrimDrawBuildWrite.cpp): the layer's
// regions read with the mesh, the rule that closes an open sketch, and the
// write step that puts the new curves into the mesh plainly, combined with
// the selected curves or cut into the selected polygons' volumes. The builds
// themselves: PrimDrawBuildLine.cpp, PrimDrawBuildShapes.cpp (rectangle, arc,
// circle), PrimDrawBuildPolygon.cpp.

#include "foundation/CSys.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"

class AutoBool_cur;
class Curs;
class Elements;
class GObj;
class PrimToolRecord;

// How the write step meets the selection.
struct DrawnWrite {
    int curBoolean = 0;      // "Prim" "CurBoolean" as stored (any value, read modulo)
    int curPolBoolean = 0;   // "Prim" "CurPolBoolean": 0 against curves, else polygons
    CSys<double> boolCs;     // the frame the curve boolean looks along
    CSys<double> workCs;     // the work UCS's frame: the prism's axis or the slice
    double freezeErr = 0;    // the slicing write's distance tolerance
    double tol = 0;          // the view threshold
    bool firstOnly = false;  // only the first curve meets polygons (line, arc)
    bool slicePolyLine = false;
};

// The drawn tools' stored modes and tolerances from the option tree
// ("Prim", "FreezeErr") and the scene's view threshold; frames left default.
DrawnWrite DrawnWriteOptions();
// The sketch colour every new curve and face takes (-1 without the option).
int DrawnSketchColour();
// The scene event's view threshold.
double DrawnViewThresh();

// The closing rule: whether the mode asks for a region, so that an open
// sketch is closed (adding to curves, subtracting, intersecting with
// polygons).
bool IsDrawnRegionMode(int curPolBoolean, int curBoolean);

// The layer's regions: loops emptied, then the inner loops of obj's curve
// groups seen along the axis the curves lie across, ends meeting within tol.
void ReadDrawnLoops(Curs& loops, GObj& obj, double tol);

// curs into es by the mode: plainly ("CurBoolean" 0), combined with loops
// (obj's curves) against curves, else as a flat primitive over obj's
// volumes. cuts gets the curve boolean's cut points. False when the set
// refused a write; nothing was removed then.
bool WriteDrawnCurs(Elements& es, GObj& obj, Curs& loops, Curs& curs, const DrawnWrite& w,
                    VectorArray<Vec3<double>, double>* cuts);

// The error text of a build whose write the mesh refused: the host drops
// the edit.
inline constexpr const char* kDrawnWriteError = "The drawing could not be written into the mesh";

// The buttons follow what the selection holds.
void RefreshAutoBoolCur(PrimToolRecord& rec, AutoBool_cur& autoBool);

/*
 * Adds the tags of the rectangle's corner and edge switches that are not there yet.
 */
#include "tools/sketch/ShapeTools.h"

#include <cmath>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/ArrayHelpers.h"
#include "options/Opt.h"
#include "options/SketchOpt.h"
#include "tools/sketch/TagValues.h"

// --- RectCorn --------------------------------------------------------------

void RectCorn::AllocTags() {
    // Starts at the present count, so a second call adds nothing and a cell with three tags goes
    // on at slot 3. A pass must add exactly one tag, or the later ones would land in slots that no
    // longer match their enum values.
    for (int i = TagCount(); i < kTagCount; ++i)
        switch (i) {
            case kEnabled:
                AddTag("Enabled", new IntCell(0));
                break;
            case kLeftCorn:
                AddExTag("LeftCorn");
                break;
            case kRightCorn:
                AddExTag("RightCorn");
                break;
            case kEdg:
                AddTag("Edg", new IntCell(0));
                break;
            case kLeftEdg:
                AddExTag("LeftEdg");
                break;
            case kRightEdg:
                AddExTag("RightEdg");
                break;
            case kDownEdg:
                AddExTag("DownEdg");
                break;
            case kUpEdg:
                AddExTag("UpEdg");
                break;
            default:
                break;
        }
}

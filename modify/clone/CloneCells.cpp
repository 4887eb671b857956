#include "modify/clone/CloneCells.h"

#include "modify/clone/Clone.h"
#include "modify/clone/CloneKinds.h"
#include "modify/clone/CloneObj.h"

bool RegisterCloneCellClasses() {
    // Scene objects; built by the clone tools, never by name.
    Cell::Register<CloneObj>();
    Cell::Register<ArrayCloneObj>();
    Cell::Register<RadialCloneObj>();
    Cell::Register<LineCloneObj>();
    Cell::Register<PointCloneObj>();
    Cell::Register<SurfaceCloneObj>();
    Cell::Register<Clone>();
    return true;
}

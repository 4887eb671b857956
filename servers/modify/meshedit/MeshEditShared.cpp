// The one-layer check and the whole-or-nothing end of the mesh edit
// commands.

#include "foundation/system/SysIO.h"
#include "host/adapters/Activation.h"
#include "host/adapters/LwHostQuery.h"
#include "host/mesh/LwElements.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/modify/meshedit/MeshEditShared.h"

namespace meshedit {

void ShowError(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageError(text, "");
}

bool OneForegroundLayer() {
    if (isPrimaryLyrOnlySelcted())
        return true;
    ShowError(kOneLayer);
    return false;
}

bool EndReplace(CommandMeshEdit& edit, LwElements& set, int refused, const DynamicArray<int>& gone) {
    // Refusals counted by the caller and those the set counted itself are summed, so a single one
    // from either source is enough to drop the edit.
    if (!RemoveWhenWritten(set, refused + set.refusedWrites, gone)) {
        // The edit is closed with an error before the message goes up, so it is no longer open
        // when the user is told.
        edit.End(1);
        ShowError(kNotWritten);
        return false;
    }
    edit.End(0);
    return true;
}

}  // namespace meshedit

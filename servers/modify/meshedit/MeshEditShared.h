#pragma once
// What the mesh edit commands and tools share: the one-layer check, the
// texts they show, and the whole-or-nothing write of a replacement.

#include "foundation/DynamicArray.h"

class LwElements;
class CommandMeshEdit;

namespace meshedit {

inline constexpr const char* kOneLayer = "Select only one foreground layer!";
// What a command shows when the host refused a write (its edit is dropped).
inline constexpr const char* kNotWritten = "The result could not be written: nothing was changed.";

// Exactly one foreground layer is selected; otherwise the user is told
// kOneLayer and false.
bool OneForegroundLayer();

// An error message through the host (nothing without one).
void ShowError(const char* text);

// After the writes of a replacement: with nothing refused, the host
// elements of gone removed and the edit ended with no error; else the edit
// dropped, nothing removed, and the user told kNotWritten. True when kept.
bool EndReplace(CommandMeshEdit& edit, LwElements& set, int refused, const DynamicArray<int>& gone);

}  // namespace meshedit

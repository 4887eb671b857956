#pragma once
// The railing preset popup of the railing and stair panels: the presets of
// the global "Railing" options' folder, then "<Save Preset>" and "<Open
// Folder>". The popup never shows a choice; picking an entry loads, saves
// or opens the folder through the global options' preset manager.

class PopupRailingObjOpt;

// The global "Railing" option set; null without an option tree.
PopupRailingObjOpt* GlobalRailingOpt();

// The entry count after the list is read again (0 without options).
int railing_popupcount(void* data);
// Entry i's text ("" for an entry without one); null outside the list.
const char* railing_popupname(void* data, int i);
// The popup's value: -1, so that no entry shows chosen.
int* RailingPresetValue();
// Picks entry i (an index outside the list does nothing).
void RailingPresetPick(int i);

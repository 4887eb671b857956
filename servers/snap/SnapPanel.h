#pragma once
// The Snap Panel: a classic host panel that stays open while the user works
// and edits the legacy snap block and three snap options of the option tree
// (UCS mode, UCS ruler, automatic UCS corner). Every change is written at
// once and both option files are saved. The command "MENU_Kemdo2025_SNAP"
// opens and closes it; the UCS commands rebuild an open one.

#include "sdk/HostSdk.h"

// Open and toggle: the panel closes. Closed: it opens (whatever toggle).
// So two calls in a row rebuild an open panel and leave a closed one closed.
void showSNAPpanel(bool toggle);
bool IsSnapPanelOpen();
// At shutdown: the host's panels go with it, the panel is forgotten.
void ForgetSnapPanel();
// Every control's value and ghosting from the options.
void RefreshPanelSNAP();
// The handler of every control, and the user's closing of the panel.
void eventSNAP(HostControlID ctl, void* data);
void closePanSnap(HostPanelID panel, void* data);
// Both option files saved; the user is told when they cannot be written.
bool SaveSnapOptions();
// The command: 1 for an interface version other than 3, else 0.
int Activate_q_SNAP(int version, HostGlobalFunc* global, void* local, void* serverData);

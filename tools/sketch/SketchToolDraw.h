#pragma once
// The drawer through which objects below this layer draw the sketch tool
// they own (objects/SketchToolLink.h): rectangle, circle and arc tools.

// Installs it; the sketch layer's registration calls it.
void InstallSketchToolDrawer();

#pragma once
// The snap radius in screen pixels, as the viewports read it: "SnapPix" of
// the global option tree's snap options, or that option's initial value (8)
// while there is no tree.

int SnapPixOfTree();

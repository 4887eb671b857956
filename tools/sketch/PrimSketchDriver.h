#pragma once
// Installs the driver through which the parametric primitives of the
// object model reach their circle and arc sketchers.

void InstallPrimSketchDriver();

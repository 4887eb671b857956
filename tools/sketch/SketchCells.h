#pragma once
// Registration of the sketch tools' cell classes.

bool RegisterSketchCellClasses();

// Installs the chain driver through which objects reach chains
// (objects/ChainDriver.h); the registration does it too.
void InstallChainDriver();

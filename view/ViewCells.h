#pragma once
// Registers the cell classes of the view layer (user coordinate systems).
bool RegisterViewCellClasses();

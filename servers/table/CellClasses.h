#pragma once
// Registration of every cell class of the module: each layer's own list, in
// layer order, then the host's classes. Start-up calls it before any cell is
// created, imported, cloned or tested; calling it again changes nothing.

bool RegisterCellClasses();

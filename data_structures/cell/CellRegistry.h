#pragma once
// Registration of cell classes with the class table. Each layer registers its
// own classes with a function like this one; start-up calls them all, in
// layer order (RegisterCellClasses, servers/table/CellClasses.h), before any cell is
// created, imported, cloned or tested. Calling one again changes nothing.

// The cell model's own classes.
bool RegisterCellModelClasses();

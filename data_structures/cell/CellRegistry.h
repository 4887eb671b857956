#pragma once
// Registration of every cell class with the class table, from one list in a
// fixed order. Start-up calls it before any cell is created, imported, cloned
// or tested; calling it again changes nothing.

bool RegisterCellClasses();

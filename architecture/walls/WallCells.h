#pragma once
// Registration of the walls' and windows' cell classes.

bool RegisterWallCellClasses();

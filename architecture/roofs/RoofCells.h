#pragma once
// Registration of the roofs' cell classes.

bool RegisterRoofCellClasses();

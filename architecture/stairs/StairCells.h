#pragma once
// Registration of the stairs' cell classes.

bool RegisterStairCellClasses();

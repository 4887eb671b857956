#pragma once
// Registration of the tool framework's cell classes.

bool RegisterFrameworkCellClasses();

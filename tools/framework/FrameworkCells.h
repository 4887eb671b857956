#pragma once
// Registers the tool framework's cell classes and the object model's, and
// installs the driver through which chosen objects reach their tools.

bool RegisterFrameworkCellClasses();

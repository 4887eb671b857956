#pragma once
// Registration of the smart layer's cell classes: the smart edge
// operations the vault builds again by their class keys.

bool RegisterSmartCellClasses();

#pragma once
// Registration of the NURBS model's cell classes: the model, its edit
// operations and parameter selections.

bool RegisterModelCellClasses();

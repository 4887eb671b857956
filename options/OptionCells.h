#pragma once
// Registration of the option layer's cell classes (option sets, their
// messages, the shape-library views and the road lanes).

bool RegisterOptionCellClasses();

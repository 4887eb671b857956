#pragma once
// Registration of the sketch tools' cell classes.

bool RegisterSketchCellClasses();

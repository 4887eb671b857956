#pragma once
// Registration of the cloning's cell classes.

bool RegisterCloneCellClasses();

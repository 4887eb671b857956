#pragma once
// The scene log: a model written point by point and element by element into
// the text file name + ".log" (foundation/system/Log.h), for the Log Scene
// command and the vault's log buttons. Lines are appended; starting the file
// (LogNew) is the caller's. Sections: points with their texture runs, texture
// vertices, elements (each its own lines between a line of 70 "-" and an
// empty line), UV maps and materials, each under a banner of 71 "=".

#include <string>

#include "geometry/mesh/nurbs/Nurbs.h"

// The file a log name writes: name + ".log".
std::string SceneLogPath(const char* name);
// Appends the whole model.
void NurbsLog(const Nurbs<double>& m, const char* name);
// Appends one element's lines, by its kind, as the index-th element.
void ElementLog(const Element<double>& el, const char* name, int index);

#pragma once
// The NURBS surface kind of the NURBS model's reader.

// Registers the maker of NURBS surface elements (kind 7) with the model;
// called once at start-up, before any model is read. True when the kind was
// taken.
bool RegisterNurbsSurfaceElemType();

#pragma once
// The flat surface kind of the NURBS model's reader.

// Registers the maker of flat surface elements (kind 5) with the model;
// called once at start-up, before any model is read. True when the kind was
// taken.
bool RegisterFlatSurfaceElemType();

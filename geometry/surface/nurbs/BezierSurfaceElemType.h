#pragma once
// The Bezier surface kind of the NURBS model's reader.

// Registers the maker of Bezier surface elements (kind 6) with the model;
// called once at start-up, before any model is read. True when the kind was
// taken.
bool RegisterBezierSurfaceElemType();

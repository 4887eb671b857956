#pragma once
// The curve kind of the NURBS model's reader.

// Registers the maker of curve elements (kind 1) with the model; called once
// at start-up, before any model is read. True when the kind was taken.
bool RegisterCurveElemType();

#pragma once
// Module start-up and shutdown: create and destroy the process-wide objects
// that every server uses.

// Called once by the host after loading; never null (the value 4) unless an
// exception stopped it.
void* Startup();
// Called once by the host before unloading; the argument is ignored.
void Shutdown(void* value);
// The element kinds the model reader can build (curves, faces, surfaces),
// registered with the model; start-up calls it before any model is read.
void RegisterModelElemTypes();

#pragma once
// What the tools that pick edges on the mesh (Edge To Railing, Edge To
// Stair) read: every layer into their one set, curves and faces into the
// snap engine's object, faces as flat surfaces, so that their edges are
// picked as surface edges.

#include "host/LwElements.h"

class CSnap;

void ReadEdgePickMesh(LwElements& elems, CSnap* snap, st_MeshEditOp* op);

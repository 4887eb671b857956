#pragma once
// What the tools that pick edges on the mesh share (Edge To Railing, Edge
// To Stair): one set read from every layer, curves and faces in the snap
// engine's object, faces as flat surfaces so that their edges are picked as
// surface edges; a press with the alternate button only asks for a clone,
// a release for an update; the drawing shows the picks without the snap
// engine's result; the end drops the engine's geometry.

#include "host/shell/LwToolRecord.h"

struct EdgePickRecord : LwToolRecord {
    EdgePickRecord(BTool* tool, LwViewport& downVpt, const LwToolShape& shape)
        : LwToolRecord(tool, downVpt, shape) {}

    int Down(const HostToolEvent* e);
    void Up(const HostToolEvent* e);
    void Draw(HostWireDraw* access);

protected:
    void ReadMesh(st_MeshEditOp* op) override;
    void EndGeometry() override;
};

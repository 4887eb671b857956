#pragma once
// Test servers kept in their own files (headless_host/tests/TestModule*.cpp):
// each declares its activation and tags here and takes one row of the
// module's table in TestModule.cpp.

#include <string>

#include "foundation/Vec.h"
#include "host/ServerTable.h"
#include "host/sdk/HostSdk.h"

// A one-point polygon at p: how the point tools' builds put points into the
// mesh. False when the edit refuses the point or the polygon.
inline bool AddTestPointPoly(st_MeshEditOp* op, const Vec3<double>& p) {
    const double xyz[3] = {p.x, p.y, p.z};
    st_GCoreVertex* v = op->addPoint(op->state, xyz);
    return v && op->addPoly(op->state, HOST_ID_FACE, nullptr, nullptr, 1, &v) != nullptr;
}

// "TestPointTool" (TestModulePointTool.cpp): the point tool; each mouse-down
// prints its answer ("point tool down", 6 or 7), a build writes the point.
int ActTestPointTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestPointTool[];

// "TestPointCsTool" (TestModulePointCsTool.cpp): the point tool with its
// system in mode 0; mouse-downs print their answers ("point cs down"), a
// build writes the point and the axis handle as points and prints the
// axis handle's distance from the point.
int ActTestPointCsTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestPointCsTool[];

// "TestVectorTool" (TestModuleVectorTool.cpp): the vector sketcher with its
// mode on the panel ("Mode"); mouse-downs print their answers ("vector
// down"), a build prints "vector dist" and writes the vector as a line.
int ActTestVectorTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestVectorTool[];

// "TestAngleTool" (TestModuleAngleTool.cpp): the angle sketcher; mouse-downs
// print their answers ("angle down"), a build prints "angle sweep" and
// writes the sweep as an arc polyline of lines.
int ActTestAngleTool(int version, HostGlobalFunc* global, void* local, void* data);
extern const HostTagInfo kTestAngleTool[];

#pragma once
// What the curve and surface polygon types share: the handler record and
// the instance functions, the activation, the polygon's points and tag
// texts through the host's polygon-type access, the display step count and
// wire drawing.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/Vec.h"
#include "host/adapters/LwChunkString.h"
#include "host/mesh/LwPolRead.h"
#include "sdk/HostSdk.h"

// The handler record's size as the host reads it.
inline constexpr int kPolyTypeHandlerSize = 88;

// A zero-filled handler record with the type ID and version; the caller
// sets the callbacks.
HostPolyTypeHandler* PolyTypeHandlerNew(uint32_t type, uint32_t version);
void PolyTypeHandlerFree(void* handler);
// Copies all 88 bytes when both records exist; 0.
int PolyTypeHandlerCopy(void* to, void* from);

// The polygon-type activation: 1 for any version but 5; otherwise the global
// function goes into its slot and the local record (when given) receives the
// instance functions; 0.
int PolyTypeActivate(int version, HostGlobalFunc* global, void* local, const HostInstanceFuncs& funcs);

// "Nurbs Divisions" of the legacy options, 1 to 256; 16 before start-up.
int PolyTypeDisplaySteps();

// The points of one polygon through the polygon-type access.
class PolyTypePoints {
public:
    PolyTypePoints(const HostPolyTypeAccess* access, st_GCorePolygon* pol);

    int Count() const { return m_count; }
    // The position of point i; false (pos zero) when the polygon has no such
    // point.
    bool Pos(int i, float pos[3]) const;

private:
    const HostPolyTypeAccess* m_access;
    st_GCorePolygon* m_pol;
    int m_count = 0;
};

// The weighted point (x w, y w, z w, w) in single precision, as built and
// as hashed.
inline Vec4<float> PolyTypeWeighted(const float pos[3], float w) {
    return Vec4<float>(pos[0] * w, pos[1] * w, pos[2] * w, w);
}

// Reads one of "NURB", "NKNT", "NWGT" with its continuation chunks, or
// "CHCK" alone, into an emptied text; false when the polygon has no such tag.
bool PolyTypeReadTag(LWChunkString& text, LwPolRead& read, st_GCorePolygon* pol, uint32_t id);

// Reads a float (the stored double, converted); false when it does not read
// or does not fit a finite float.
bool PolyTypeReadFloat(LWChunkString& text, float& v);

// Draws the points at idx (all points, in order, when idx is null) as one
// wire polyline; nothing for fewer than one point.
void PolyTypeDrawLine(HostWireDraw* draw, const VectorArray<Vec3<float>, float>& pts,
                      const DynamicArray<int>* idx);

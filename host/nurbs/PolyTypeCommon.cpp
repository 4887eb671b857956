/*
 * Plumbing for a polygon type: its handler's memory, its activation, and access to the host's
 * points, tags and wire drawing. Activation stores the host's global function in globalm and hands
 * over the instance functions. Point and drawing callbacks are tested for null before use, so a
 * host table lacking them yields no points or lines.
 */
#include "host/nurbs/PolyTypeCommon.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwPol.h"
#include "options/OptLeg.h"

static_assert(sizeof(void*) != 8 || sizeof(HostPolyTypeHandler) == kPolyTypeHandlerSize);

HostPolyTypeHandler* PolyTypeHandlerNew(uint32_t type, uint32_t version) {
    auto* h = new HostPolyTypeHandler;
    // Callbacks the caller does not set afterwards stay null.
    std::memset(static_cast<void*>(h), 0, sizeof *h);
    h->type = type;
    h->version = version;
    return h;
}

void PolyTypeHandlerFree(void* handler) {
    delete static_cast<HostPolyTypeHandler*>(handler);
}

int PolyTypeHandlerCopy(void* to, void* from) {
    // A byte copy: pointers held in the handler end up shared by both.
    if (to && from)
        std::memcpy(to, from, sizeof(HostPolyTypeHandler));
    return 0;
}

int PolyTypeActivate(int version, HostGlobalFunc* global, void* local, const HostInstanceFuncs& funcs) {
    if (version != HOST_VERSION_POLYGON_HANDLER)
        return HOST_AFUNC_BADVERSION;
    globalm = global;
    auto* rec = static_cast<HostPolyTypeLocal*>(local);
    if (rec && rec->inst) {
        HostInstanceFuncs* inst = rec->inst;
        inst->create = funcs.create;
        inst->destroy = funcs.destroy;
        inst->copy = funcs.copy;
        inst->load = funcs.load;
        inst->save = funcs.save;
        inst->describe = funcs.describe;
    }
    return HOST_AFUNC_OK;
}

int PolyTypeDisplaySteps() {
    if (g_opt_leg.IsNull())
        return 16;
    return OptLeg::ClampNurbsDivisions(g_opt_leg->GetInt(OptLeg::kNurbsDivisions));
}

PolyTypePoints::PolyTypePoints(const HostPolyTypeAccess* access, st_GCorePolygon* pol)
    : m_access(access), m_pol(pol) {
    // Pos does not test these functions again; it relies on its range check against m_count.
    if (m_access && m_access->pntCount && m_access->pntAt && m_access->pntPos) {
        const int n = m_access->pntCount(m_access->data, pol);
        m_count = n > 0 ? n : 0;
    }
}

bool PolyTypePoints::Pos(int i, float pos[3]) const {
    // Zeroed first, so a failed read leaves the origin rather than stale values.
    pos[0] = pos[1] = pos[2] = 0.0f;
    if (i < 0 || i >= m_count)
        return false;
    st_GCoreVertex* v = m_access->pntAt(m_access->data, m_pol, i);
    if (!v)
        return false;
    m_access->pntPos(m_access->data, v, pos);
    return true;
}

bool PolyTypeReadTag(LWChunkString& text, LwPolRead& read, st_GCorePolygon* pol, uint32_t id) {
    text.Reset();
    return LwPol::ReadPolTag(text, read, pol, 0, 0, id, PolTagChain(id));
}

bool PolyTypeReadFloat(LWChunkString& text, float& v) {
    double d = 0;
    // Tested before narrowing: 1e39 is a finite double but beyond float's range. On failure v
    // keeps its old value.
    if (!text.ChunkReadDouble(d) || !std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    v = float(d);
    return true;
}

void PolyTypeDrawLine(HostWireDraw* draw, const VectorArray<Vec3<float>, float>& pts,
                      const DynamicArray<int>* idx) {
    if (!draw || !draw->moveTo || !draw->lineTo)
        return;
    const int n = idx ? idx->Count() : pts.Count();
    bool started = false;
    for (int i = 0; i < n; ++i) {
        const int k = idx ? (*idx)[i] : i;
        // A bad index is skipped without breaking the line: 0, 9, 2 over three points draws 0 to
        // 2. Hence started, not i == 0, picks the move.
        if (k < 0 || k >= pts.Count())
            continue;
        const double p[3] = {pts[k].x, pts[k].y, pts[k].z};
        if (!started)
            draw->moveTo(draw->data, p, 0);
        else
            draw->lineTo(draw->data, p, 0);
        started = true;
    }
}

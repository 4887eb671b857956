// The links of shared points round a mesh vertex and the walks along them.
// Every walk takes at most cap steps, so a ring of links that does not pass
// through its start (a hostile or damaged chain) still ends.

#include <cmath>

#include "geometry/offset/SMesh.h"

bool SPnt::Connect(SPnt& a, SPnt& b) {
    if (!a.next.IsNull() || !b.prev.IsNull())
        return false;
    a.next = b;
    b.prev = a;
    return true;
}

void SPnt::AllocSEdgACW(int cap) {
    const int here = MeshPnt();
    // Backwards: the polygon's arriving edge leads to the next polygon
    // anticlockwise round the vertex.
    SPnt* cur = this;
    for (int n = 0; n < cap; ++n) {
        const SPol* p = cur->pol.Get();
        SPnt* q = p != nullptr ? p->PrevSPnt(cur->pos, true) : nullptr;
        SPnt* r = q != nullptr ? q->OtherEnd() : nullptr;
        if (r == nullptr || r == cur || r->MeshPnt() != here || !Connect(*cur, *r))
            break;
        cur = r;
        if (cur == this)
            break;
    }
    // Forwards: the own edge leads to the polygon clockwise from here.
    cur = this;
    for (int n = 0; n < cap; ++n) {
        const SPnt* r = cur->OtherEnd();
        const SPol* p = r != nullptr ? r->pol.Get() : nullptr;
        SPnt* s = p != nullptr ? p->NextSPnt(r->pos, true) : nullptr;
        if (s == nullptr || s == cur || s->MeshPnt() != here || !Connect(*s, *cur))
            break;
        cur = s;
        if (cur == this)
            break;
    }
}

SPnt* SPnt::NextLoopSPntMP(int cap) const {
    const SPol* p = pol.Get();
    SPnt* n = p != nullptr ? p->NextSPnt(pos, true) : nullptr;
    SPnt* const start = n;
    for (int k = 0; n != nullptr && k < cap; ++k) {
        if (n->IsPicked())
            return n;
        n = n->prev.Get();
        if (n == start)
            return nullptr;
    }
    return nullptr;
}

// The inverse of NextLoopSPntMP: anticlockwise from here, the first corner
// whose polygon arrives by a picked edge, as long as no corner passed on the
// way leaves by one (the forward walk would stop there).
SPnt* SPnt::PrevLoopSPntMP(int cap) const {
    const SPnt* c = this;
    for (int k = 0; c != nullptr && k < cap; ++k) {
        const SPol* p = c->pol.Get();
        SPnt* pp = p != nullptr ? p->PrevSPnt(c->pos, true) : nullptr;
        if (pp != nullptr && pp->IsPicked())
            return pp;
        c = c->next.Get();
        if (c == nullptr || c == this || c->IsPicked())
            return nullptr;
    }
    return nullptr;
}

double SPnt::AngleAcwLoop(const SPnt& prevPnt, int cap) const {
    const SEdg* pe = prevPnt.edge.Get();
    if (pe == nullptr)
        return 0;
    double sum = 0;
    const SPnt* c = this;
    for (int k = 0; c != nullptr && k < cap; ++k) {
        if (c->edge.Get() == pe)
            return M_PI - sum;
        sum += c->angle;
        c = c->next.Get();
        if (c == this)
            return 0;
    }
    return 0;
}

bool SPnt::IsSPntInner(int cap) const {
    const SPnt* c = prev.Get();
    for (int k = 0; c != nullptr && k < cap; ++k) {
        if (c == this)
            return true;
        c = c->prev.Get();
    }
    return false;
}

void SPnt::ExportInnerEdgsAcw(DynamicArray<SEdg*>& out, int cap) const {
    if (!IsSPntInner(cap))
        return;
    const SPnt* c = this;
    for (int k = 0; c != nullptr && k < cap; ++k) {
        if (SEdg* e = c->edge.Get())
            out.Add(e, 8);
        c = c->next.Get();
        if (c == this)
            break;
    }
}

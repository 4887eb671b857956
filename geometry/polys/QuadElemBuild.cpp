// The quad element set's write side: polygons written as quads and
// triangles with their UVs, and the end of a build, where the input that
// was not removed joins the output.

#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/QuadElem.h"
#include "view/BScene.h"
#include "view/BWrap.h"

namespace {

// The UVs of face f at the listed corner positions in map m of maps; zero
// where the map, the face's list or the entry is missing.
void QeUvAt(QuadUv<double>& out, const Elements::PolMaps& maps, int m, int f, const int* pos, int n) {
    out = QuadUv<double>{};
    const Polys::Map* map = m >= 0 && m < maps.Count() ? maps[m] : nullptr;
    const DynamicArray<int>* list = map ? map->List(f) : nullptr;
    if (!list)
        return;
    for (int c = 0; c < n && c < 4; ++c) {
        const int k = pos[c];
        const int i = k >= 0 && k < list->Count() ? (*list)[k] : -1;
        if (i >= 0 && i < map->uvs.Count())
            out.uv[c] = map->uvs[i];
    }
}

}  // namespace

void QuadElem::BuildBegin(BWrap* wrap) {
    if (BScene* s = wrap ? wrap->Scene() : nullptr)
        if (s->IsUndoActive())
            s->UndoFullChange(*wrap);
    ResetStates();
    ResetOut();
}

int QuadElem::WritePolys(Container<Pol>& pols, const PolMaps& maps, const DynamicArray<int>* list) {
    if (pntState.Count() != PntCount() || faceState.Count() != inFaces.Count())
        ResetStates();
    // table: per output map the set's map of that name, -1 for none.
    DynamicArray<int> table;
    for (int m = 0; m < maps.Count(); ++m)
        if (maps[m])
            outMaps.Unify(table, maps[m]->Name(), m, maps.Count());
    while (table.Count() < outMaps.Count())
        table.Add(-1, outMaps.Count());
    // A map new to the output starts in step with the faces written before.
    outMaps.PadTo(outFaces.Count());
    const int n = list ? list->Count() : pols.Count();
    int unwritten = 0;
    for (int j = 0; j < n; ++j) {
        const int f = list ? (*list)[j] : j;
        Pol* pol = f >= 0 && f < pols.Count() ? pols[f] : nullptr;
        if (pol && pol->points && pol->Count() > 2)
            WritePol(*pol, f, maps, table);
        else if (pol || f < 0 || f >= pols.Count())
            ++unwritten;
    }
    return unwritten;
}

void QuadElem::WritePol(Pol& pol, int f, const PolMaps& maps, const DynamicArray<int>& table) {
    Points<double>& t = *pol.points;
    const int n = pol.Count();
    // Per corner: an output index, -2 - k for input point k, -1 for none.
    DynamicArray<int> codes;
    codes.ReAlloc(n);
    for (int c = 0; c < n; ++c) {
        const int p = pol.corners[c];
        codes[c] = -1;
        if (!t.IsPnt(p))
            continue;
        Pnt<double>& r = t[p];
        if (r.state == e_PntState_Host) {
            if (r.srcIndex >= 0 && r.srcIndex < PntCount()) {
                pntState[r.srcIndex] = e_MeshElem_Used;
                codes[c] = -2 - r.srcIndex;
            }
        } else if (r.state == e_PntState_Written) {
            if (r.srcIndex >= 0 && r.srcIndex < outPnts.Count())
                codes[c] = r.srcIndex;
        } else {
            // New, moved and transformed points alike: this set has no host
            // point to move, so each becomes an output point of its own.
            codes[c] = outPnts.Count();
            outPnts.Add(r.pos, 256);
            outBox += r.pos;
            r.state = e_PntState_Written;
            r.srcIndex = codes[c];
        }
    }
    PlatfQuad q;
    const PlatfQuad* src = GroupFace(pol.elem);
    q.part = src ? src->part : (pol.mat >= 0 ? pol.mat : 0);
    q.sel = IsElemSel() ? 1 : 0;
    if (n == 4) {
        q.count = 4;
        for (int c = 0; c < 4; ++c)
            q.pnts[c] = codes[c];
        outFaces.Add(q, 256);
        WritePolQuadUv(pol, f, maps, table);
        return;
    }
    DynamicArray<Vec3<int>> tris, posTris;
    pol.CalcTriple(tris, posTris);
    // The ear clipping gives each triangle in the ring's own order, so the
    // triangles face the way the polygon does whichever way its projection
    // turns; turning the clockwise ones over would flip them.
    DynamicArray<Vec3<int>> kept;
    q.count = 3;
    for (int i = 0; i < posTris.Count(); ++i) {
        const Vec3<int> at = posTris[i];
        if (at.x < 0 || at.x >= n || at.y < 0 || at.y >= n || at.z < 0 || at.z >= n)
            continue;
        q.pnts[0] = codes[at.x];
        q.pnts[1] = codes[at.y];
        q.pnts[2] = codes[at.z];
        outFaces.Add(q, 256);
        kept.Add(at, posTris.Count());
    }
    WritePolTriplesUv(f, maps, table, kept);
}

void QuadElem::WritePolQuadUv(const Pol& pol, int f, const PolMaps& maps, const DynamicArray<int>& table) {
    const int pos[4] = {0, 1, 2, 3};
    const int n = pol.Count() < 4 ? pol.Count() : 4;
    for (int j = 0; j < outMaps.Count(); ++j) {
        QuadUv<double> u;
        QeUvAt(u, maps, j < table.Count() ? table[j] : -1, f, pos, n);
        if (QuadMap<double>* m = outMaps[j])
            m->quads.Add(u, 256);
    }
}

void QuadElem::WritePolTriplesUv(int f, const PolMaps& maps, const DynamicArray<int>& table,
                                 const DynamicArray<Vec3<int>>& posTris) {
    for (int i = 0; i < posTris.Count(); ++i) {
        const Vec3<int>& t = posTris[i];
        const int pos[3] = {t.x, t.y, t.z};
        for (int j = 0; j < outMaps.Count(); ++j) {
            QuadUv<double> u;
            QeUvAt(u, maps, j < table.Count() ? table[j] : -1, f, pos, 3);
            if (QuadMap<double>* m = outMaps[j])
                m->quads.Add(u, 256);
        }
    }
}

void QuadElem::BuildEnd() {
    if (pntState.Count() != PntCount() || faceState.Count() != inFaces.Count())
        ResetStates();
    const int np = PntCount(), nf = inFaces.Count();
    // A point kept by any face survives a removal through another.
    for (int f = 0; f < nf; ++f) {
        if (faceState[f] != e_MeshElem_Keep)
            continue;
        const PlatfQuad& q = inFaces[f];
        for (int c = 0; c < q.Corners(); ++c) {
            const int k = q.pnts[c];
            if (k >= 0 && k < np && pntState[k] == e_MeshElem_Removed)
                pntState[k] = e_MeshElem_Keep;
        }
    }
    for (int k = 0; k < np; ++k) {
        pntOut[k] = -1;
        if (pntState[k] == e_MeshElem_Removed)
            continue;
        pntOut[k] = outPnts.Count();
        outPnts.Add(points[k], np);
        outBox += points[k];
    }
    // out: the output index of a face corner, -1 when it has none.
    auto out = [&](int code, bool written) {
        if (written && code >= 0)
            return code < outPnts.Count() ? code : -1;
        const int k = written ? -2 - code : code;
        return k >= 0 && k < np ? pntOut[k] : -1;
    };
    const int nWritten = outFaces.Count();
    for (int f = 0; f < nWritten; ++f) {
        PlatfQuad& q = outFaces[f];
        for (int c = 0; c < q.Corners(); ++c)
            if ((q.pnts[c] = out(q.pnts[c], true)) < 0) {
                ResetOut();
                return;
            }
    }
    for (int f = 0; f < nf; ++f) {
        faceOut[f] = -1;
        // A face whose count cannot be read is not carried on.
        if (faceState[f] == e_MeshElem_Removed || inFaces[f].Corners() == 0)
            continue;
        PlatfQuad q = inFaces[f];
        for (int c = 0; c < q.Corners(); ++c)
            if ((q.pnts[c] = out(q.pnts[c], false)) < 0) {
                ResetOut();
                return;
            }
        faceOut[f] = outFaces.Count();
        outFaces.Add(q, nf);
    }
    // Maps by name: every input map in the output, in step with the written
    // faces, then the kept faces' quads.
    DynamicArray<int> table;
    for (int i = 0; i < inMaps.Count(); ++i)
        if (inMaps[i])
            outMaps.Unify(table, inMaps[i]->Name(), i, inMaps.Count());
    while (table.Count() < outMaps.Count())
        table.Add(-1, outMaps.Count());
    for (int j = 0; j < outMaps.Count(); ++j) {
        QuadMap<double>* m = outMaps[j];
        if (!m)
            continue;
        m->PadTo(nWritten);
        const QuadMap<double>* src = table[j] >= 0 ? inMaps[table[j]] : nullptr;
        for (int f = 0; f < nf; ++f) {
            if (faceOut[f] < 0)
                continue;
            if (src && f < src->Count())
                m->quads.Add(src->quads[f], nf);
            else
                m->AddEmptyQuads(1);
        }
    }
    outMaps.PadTo(outFaces.Count());
}

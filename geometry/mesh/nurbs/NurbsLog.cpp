/*
 * Turns a model into lines of text, appended through LogPrintfLine to the file that SceneLogPath
 * names. NurbsLog writes the sections in order and hands each element present to ElementLog, which
 * picks the layout by element type. The helpers collect a line's text in strings and print it when
 * complete. No state is kept between calls, so the order of the calls is the order of the text.
 */
#include "geometry/mesh/nurbs/NurbsLog.h"

#include <cstdio>

#include "foundation/system/Log.h"
#include "geometry/curve/segments/BaseSeg.h"

namespace {

const char* const kLogBar = "=======================================================================";  // 71
const char* const kLogDash = "------------------------------------------------------";                  // 54
const char* const kLogElemDash =
    "----------------------------------------------------------------------";  // 70

// The title is passed as an argument to "%s", so a percent sign in it would be printed and not
// read as a format.
void LogBanner(const std::string& path, const char* title) {
    LogPrintfLine(path.c_str(), "%s", "");
    LogPrintfLine(path.c_str(), "%s", kLogBar);
    LogPrintfLine(path.c_str(), "%s", title);
    LogPrintfLine(path.c_str(), "%s", kLogBar);
    LogPrintfLine(path.c_str(), "%s", "");
}

// "a(b)" of a corner's texture run.
std::string UvText(const PRef<double>& r) {
    // Two 32-bit numbers take at most 11 characters each, so with the brackets and the end mark 25
    // bytes are enough.
    char b[48];
    std::snprintf(b, sizeof b, "%d(%d)", r.uv.start, r.uv.count);
    return b;
}

std::string IntText(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%d", v);
    return b;
}

// Both tests are needed: a start of 0 with a count of 0 is still no texture run.
bool HasUv(const PRef<double>& r) {
    return r.uv.start >= 0 && r.uv.count > 0;
}

// The references of one loop edge's points, in order.
template <class F>
void ForEdgePnts(const Element<double>& el, const EdgTopo& e, F&& f) {
    // The edge must be one that el has; it is not tested here.
    const int n = el.EdgPntCount(e);
    for (int k = 0; k < n; ++k)
        f(el.PC(el.EdgPT(e, k)));
}

// The texts are gathered in one pass and printed afterwards. Points without a texture run still
// get an entry, so the duv list lines up with the point list: runs -1(0) and 12(1) give "duv
// [-1(0), 12(1)]". The line is left out when no point has a run.
void LogSeg(const std::string& path, const BaseSeg<double>& s) {
    const char* kind = s.SegType() == e_SegType_Line      ? "LSEG"
                       : s.SegType() == e_SegType_BSpline ? "BSEG"
                                                          : "NSEG";
    LogPrintfLine(path.c_str(), "%s Id %d, Box %d", kind, s.id, s.box.set ? 1 : 0);
    const int n = s.Count();
    std::string pnts, duv, pos;
    bool uv = false;
    for (int i = 0; i < n; ++i) {
        const PRef<double>& r = s.PC(i);
        pnts += (i ? " " : "") + IntText(r.pnt);
        duv += (i ? ", " : "") + UvText(r);
        uv = uv || HasUv(r);
        Vec3<double> p;
        s.CalcCp(p, i);
        // Very large coordinates can need more than 95 characters; snprintf then cuts the text and
        // does not write past b.
        char b[96];
        std::snprintf(b, sizeof b, "%s<%.2f,%.2f,%.2f>", i ? " " : "", p.x, p.y, p.z);
        pos += b;
    }
    LogPrintfLine(path.c_str(), "Pnt [%s]", pnts.c_str());
    if (uv)
        LogPrintfLine(path.c_str(), "duv [%s]", duv.c_str());
    LogPrintfLine(path.c_str(), "P    %s", pos.c_str());
}

// Corners of a face's one loop: "pnt[...]" and "duv[...]" texts.
void FaceCorners(const Element<double>& el, int index, std::string& pnts, std::string& duv, bool& uv) {
    // Point 0 of each edge in loop 0 gives one corner, so a face with four edges lists four. The
    // texts are appended to and uv is only ever raised, so the caller starts with empty strings
    // and false.
    const int n = el.EdgCount(0);
    for (int k = 0; k < n; ++k) {
        const PRef<double>& r = el.PC(el.EdgPT(EdgTopo{index, 0, k}, 0));
        pnts += (k ? ", " : "") + IntText(r.pnt);
        duv += (k ? ", " : "") + UvText(r);
        uv = uv || HasUv(r);
    }
}

// An element that is not a curve fails the cast and writes nothing; null segments are passed over.
void LogCurveOf(const std::string& path, const Element<double>& el) {
    if (const auto* cur = dynamic_cast<const BaseCurve<double>*>(&el))
        for (int s = 0; s < cur->SegCount(); ++s)
            if (const BaseSeg<double>* seg = cur->SegAt(s))
                LogSeg(path, *seg);
}

// The edges of one loop of a flat surface or island, as point lists.
void LogLoopEdges(const std::string& path, const Element<double>& el, int index, int loop) {
    for (int k = 0; k < el.EdgCount(loop); ++k) {
        std::string pnts;
        int i = 0;
        ForEdgePnts(el, EdgTopo{index, loop, k},
                    [&](const PRef<double>& r) { pnts += (i++ ? " " : "") + IntText(r.pnt); });
        LogPrintfLine(path.c_str(), "Pnt [%s]", pnts.c_str());
    }
}

void LogGrid(const std::string& path, const Element<double>& el, int index, const char* kind) {
    // Edge 0 of loop 0 is read as the u direction and edge 1 as v. A count stays 0 when the loop
    // lacks that edge.
    const EdgTopo u{index, 0, 0}, v{index, 0, 1};
    const int cntU = el.EdgCount(0) > 0 ? el.EdgPntCount(u) : 0;
    const int cntV = el.EdgCount(0) > 1 ? el.EdgPntCount(v) : 0;
    LogPrintfLine(path.c_str(), "%s Mat:%d closedU %d, closedV %d, Box %d", kind, el.mat,
                  cntU > 0 && el.IsEdgClosed(v) ? 1 : 0, cntV > 0 && el.IsEdgClosed(u) ? 1 : 0,
                  el.box.set ? 1 : 0);
    LogPrintfLine(path.c_str(), "cntU[%d] cntV[%d]", cntU, cntV);
    // The walk below reads a point before it steps, so it needs an element with points. A row
    // length of 0 would never match inRow, and no row would end.
    if (!el.IsPt() || cntU <= 0)
        return;
    // Control points row by row, cntU a row, in the element's own order.
    std::string row;
    // With cntU 3 and 8 points, the loop prints rows of 3 and 3, and the test after it prints the
    // last 2.
    int inRow = 0;
    PntTopo pt = el.FirstTopo();
    do {
        row += (inRow ? " " : "") + IntText(el.PC(pt).pnt);
        if (++inRow == cntU) {
            LogPrintfLine(path.c_str(), "[%s]", row.c_str());
            row.clear();
            inRow = 0;
        }
    } while (el.IterElemP(pt));
    if (inRow)
        LogPrintfLine(path.c_str(), "[%s]", row.c_str());
}

}  // namespace

std::string SceneLogPath(const char* name) {
    // A null name counts as empty and gives ".log".
    std::string p = name ? name : "";
    p += ".log";
    return p;
}

void ElementLog(const Element<double>& el, const char* name, int index) {
    // f points into path's buffer, so path must stay unchanged and alive for as long as f is used.
    const std::string path = SceneLogPath(name);
    const char* f = path.c_str();
    LogPrintfLine(f, "%s", kLogElemDash);
    switch (el.Type()) {
        case e_ElemType_Triangle:
        case e_ElemType_Quad: {
            std::string pnts, duv;
            bool uv = false;
            FaceCorners(el, index, pnts, duv, uv);
            const bool tri = el.Type() == e_ElemType_Triangle;
            if (tri)
                LogPrintfLine(f, "Tri %d\tpnt[%s]\tMat:%d", index, pnts.c_str(), el.mat);
            else
                LogPrintfLine(f, "Quad %d pnt[%s]\tMat:%d", index, pnts.c_str(), el.mat);
            // Faces get this line even when no corner has a texture run; polygons below leave
            // theirs out.
            LogPrintfLine(f, "%s %d duv[%s]", tri ? "Tri" : "Quad", index, duv.c_str());
            break;
        }
        case e_ElemType_PolygonIsland: {
            LogPrintfLine(f, "POL %d\tMat:%d", index, el.mat);
            // The corners of all loops go into one list, and ih holds the edge count of each loop
            // to divide it: "4 3" means that the first four corners are loop 0 and the next three
            // loop 1. Separators depend on the text being empty because k starts again with each
            // loop.
            std::string ih, pnts, duv;
            bool uv = false;
            for (int l = 0; l < el.IhCount(); ++l) {
                ih += (l ? " " : "") + IntText(el.EdgCount(l));
                for (int k = 0; k < el.EdgCount(l); ++k) {
                    const PRef<double>& r = el.PC(el.EdgPT(EdgTopo{index, l, k}, 0));
                    pnts += (pnts.empty() ? "" : ", ") + IntText(r.pnt);
                    duv += (duv.empty() ? "" : ", ") + UvText(r);
                    uv = uv || HasUv(r);
                }
            }
            LogPrintfLine(f, "Island-Holes: %s", ih.c_str());
            LogPrintfLine(f, "Pnt:[%s]", pnts.c_str());
            if (uv)
                LogPrintfLine(f, "duv:[%s]", duv.c_str());
            break;
        }
        case e_ElemType_FlatSurface:
            LogPrintfLine(f, "FSur %d\tMat:%d", index, el.mat);
            // Loop 0 is the island and holes are numbered from 0, so loop 1 is printed as "hole
            // 0".
            for (int l = 0; l < el.IhCount(); ++l) {
                if (l == 0)
                    LogPrintfLine(f, "%s", "--- island ---");
                else
                    LogPrintfLine(f, "--- hole %d ---", l - 1);
                LogLoopEdges(path, el, index, l);
            }
            break;
        case e_ElemType_BezierSurface:
            LogGrid(path, el, index, "BSUR");
            break;
        case e_ElemType_NurbsSurface:
            LogGrid(path, el, index, "NSUR");
            break;
        // Every other type lands here. One that is not a curve gets just the "Cur" line.
        default:
            LogPrintfLine(f, "Cur %d,", index);
            LogCurveOf(path, el);
            break;
    }
    LogPrintfLine(f, "%s", "");
}

void NurbsLog(const Nurbs<double>& m, const char* name) {
    const std::string path = SceneLogPath(name);
    const char* f = path.c_str();
    LogBanner(path, "    Points Points Points Points Points Points Points Points Points     ");
    for (int i = 0; i < m.pnts.Count(); ++i) {
        const Pnt<double>& p = m.pnts.pnts[i];
        LogPrintfLine(f, "Pnt %d pos[%.2f, %.2f, %.2f]", i, p.pos.x, p.pos.y, p.pos.z);
        if (p.uv.start >= 0 && p.uv.count > 0)
            LogPrintfLine(f, "Pnt %d\tcuv %d(%d)", i, p.uv.start, p.uv.count);
    }
    LogPrintfLine(f, "%s", kLogDash);
    for (int i = 0; i < m.pnts.uvs.Count(); ++i) {
        const PntUv<double>& uv = m.pnts.uvs[i];
        LogPrintfLine(f, "Uv %d\t- MapI %d [%.2f, %.2f]", i, uv.map, uv.u, uv.v);
    }
    LogBanner(path, "    Elements Elements Elements Elements Elements Elements Elements     ");
    // Null slots are skipped but i still counts them, so the printed numbers remain indices into
    // elems. ElementLog takes the name, not the path, and forms the same path again.
    for (int i = 0; i < m.elems.Count(); ++i)
        if (const Element<double>* el = m.elems[i])
            ElementLog(*el, name, i);
    LogBanner(path, "    UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps UV Maps    ");
    // A null name prints as empty text, which keeps each number equal to its index.
    for (int i = 0; i < m.uvNames.Count(); ++i) {
        const DynamicString<char>* s = m.uvNames[i];
        LogPrintfLine(f, "%d %s", i, s ? s->GetString() : "");
    }
    LogBanner(path, "      Materials Materials Materials Materials Materials Materials      ");
    // These numbers are the ones MatIDefer returns, so an element's "Mat:" value that MoveElems
    // set can be looked up here.
    for (int i = 0; i < m.matNames.Count(); ++i) {
        const DynamicString<char>* s = m.matNames[i];
        LogPrintfLine(f, "%d %s", i, s ? s->GetString() : "");
    }
}

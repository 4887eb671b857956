/*
 * Compares two models in two ways at once. A structural mismatch ends the comparison with a code,
 * while differences in position, texture coordinate and weight only raise the maxima in the
 * caller's result and let the walk go on. Those maxima are not cleared here and the code is
 * returned rather than stored, so the caller prepares the result and sets its detail field before
 * asking for the text.
 */
#include "modify/edit/NurbsCompare.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "modify/edit/VaultObj.h"

namespace {

// A null name and an empty one count as the same name.
bool SameName(const DynamicString<char>* a, const DynamicString<char>* b) {
    const char* x = a && a->Count() > 0 ? a->GetString() : "";
    const char* y = b && b->Count() > 0 ? b->GetString() : "";
    return std::strcmp(x, y) == 0;
}

bool SameNames(const Container<DynamicString<char>>& a, const Container<DynamicString<char>>& b) {
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (!SameName(a[i], b[i]))
            return false;
    return true;
}

// A NaN difference replaces any number and then stays, because no later value compares greater
// than NaN.
void Raise(double& err, double d) {
    if (d > err || (d != d && err == err))
        err = d;
}

}  // namespace

int NurbsCompare::Compare(const Nurbs<double>& a, const Nurbs<double>& b, VaultTestResult& r) {
    if (a.pnts.Count() != b.pnts.Count())
        return e_NurbsCompare_PntCount;
    for (int i = 0; i < a.pnts.Count(); ++i) {
        const Vec3<double> d = a.pnts[i].pos - b.pnts[i].pos;
        if (d.x != 0 || d.y != 0 || d.z != 0)
            Raise(r.pntErr, d.Length());
    }
    const auto& ua = a.pnts.uvs;
    const auto& ub = b.pnts.uvs;
    if (ua.Count() != ub.Count())
        return e_NurbsCompare_UvCount;
    // The error is the distance in the UV plane: offsets of 0.3 and 0.4 raise it to 0.5.
    for (int i = 0; i < ua.Count(); ++i)
        if (ua[i].map != ub[i].map || ua[i].u != ub[i].u || ua[i].v != ub[i].v)
            Raise(r.uvErr, std::hypot(ua[i].u - ub[i].u, ua[i].v - ub[i].v));
    if (const int e = CompareElems(a, b, r))
        return e;
    // UV map names are checked before material names, so models that differ in both report 7, not
    // 6.
    if (!SameNames(a.uvNames, b.uvNames))
        return e_NurbsCompare_UvMap;
    if (!SameNames(a.matNames, b.matNames))
        return e_NurbsCompare_Mat;
    return e_NurbsCompare_Equal;
}

int NurbsCompare::CompareElems(const Nurbs<double>& a, const Nurbs<double>& b, VaultTestResult& r) {
    if (a.elems.Count() != b.elems.Count())
        return e_NurbsCompare_ElemCount;
    for (int i = 0; i < a.elems.Count(); ++i) {
        const Element<double>* ea = a.elems[i];
        const Element<double>* eb = b.elems[i];
        // Two empty slots match; an empty slot against an element counts as a point count
        // difference.
        if (!ea || !eb) {
            if (ea != eb)
                return e_NurbsCompare_ElemPntCount;
            continue;
        }
        if (ea->CalcPRefCount() != eb->CalcPRefCount())
            return e_NurbsCompare_ElemPntCount;
        if (!ea->IsPt() || !eb->IsPt())
            continue;
        PntTopo pa = ea->FirstTopo(), pb = eb->FirstTopo();
        // The walks are bounded by the reference count: a kind whose walk
        // would not end is not followed further.
        for (int guard = ea->CalcPRefCount() + 1; guard > 0; --guard) {
            const PRef<double>& x = ea->PC(pa);
            const PRef<double>& y = eb->PC(pb);
            // A reference with point -1 is reported as a difference even when both sides hold it.
            if (x.state != y.state || x.pnt != y.pnt || x.uv.start != y.uv.start ||
                x.uv.count != y.uv.count || x.pnt == -1)
                return e_NurbsCompare_ElemPnt;
            const double wa = x.Weight(), wb = y.Weight();
            if (wa != wb)
                Raise(r.wghtErr, std::fabs(wa - wb));
            if (!ea->IterElemP(pa) || !eb->IterElemP(pb))
                break;
        }
    }
    return e_NurbsCompare_Equal;
}

std::string NurbsCompare::DetailText(const VaultTestResult& r) {
    // Indexed by the e_NurbsCompare values, so both must change together. Entry 0 is null and must
    // not reach the std::string return, hence the test for codes above 0.
    static const char* const kText[] = {
        nullptr,          " pnt_cnt_diff", " elem_cnt_diff", " elem_pnt_cnt_diff",
        " elem_pnt_diff", " uv_cnt_diff",  " mat_dif",       " uv_map_diff"};
    if (r.detail > 0 && r.detail <= 7)
        return kText[r.detail];
    if (r.detail != 0)
        return "";
    std::string out;
    char buf[64];
    const struct {
        const char* format;
        double value;
    } rows[] = {
        {" pnts:pos-err %.16f", r.pntErr}, {" pnts:uv-err %.16f", r.uvErr}, {" P:wght-err %.16f", r.wghtErr}};
    for (const auto& row : rows)
        if (row.value > 0) {
            // A huge value is cut to the buffer size by snprintf instead of running past it.
            std::snprintf(buf, sizeof buf, row.format, row.value);
            out += buf;
        }
    return out;
}

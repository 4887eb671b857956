/*
 * Routes a draw request: without a boolean the object's own elements are written plain, otherwise
 * they go through WriteBoolean, which needs a background; a missing element set or a mode out of
 * range returns false.
 */
#include "objects/primitives/PrimObj.h"

#include "geometry/volumes/CVolumes.h"

bool _PrimObj::Draw(bool boolean, e_RTBOOL mode, double freezeErr, int reduce, GObj* background,
                    const CSys<double>& cs, bool slicePolyLine, double tol, st_UV_OPTIONS* uv) {
    Elements* es = GeomSet();
    if (!es || mode < e_RTBOOL_Off || mode > e_RTBOOL_Cut)
        return false;
    if (!boolean || mode == e_RTBOOL_Off)
        return WritePlainTo(*es);
    if (!background)
        return false;
    return WriteBoolean(*es, mode, m_is2d, freezeErr, reduce, *background, cs, slicePolyLine, tol, uv);
}

#pragma once
// What the solid tools' builds share (PrimSolidBuild.cpp, and the pipe's
// PrimSolidBuildPipe.cpp): the options every solid write reads, read after
// the selection buttons' refresh, and the sketch's frame.

#include "foundation/CSys.h"
#include "geometry/volumes/CVolumes.h"
#include "options/OptLeg.h"

class AutoBool_pol;
class CsTool;
class PrimToolRecord;

namespace solidbuild {

struct SolidOptions {
    int type = 0;  // "PolygonsNurbs"
    e_RTBOOL mode = e_RTBOOL_Off;
    int reduce = 0;
    double freezeErr = 0;
    double tol = 0;
    int colour = -1;
    const char* uvName = nullptr;
    st_UV_OPTIONS* uv = nullptr;  // the legacy record's "PrimUV" block, else the start's own
    CSys<double> workCs;
};

// A build's start: the buttons refreshed (which may turn the mode off),
// then the options read; uv points into the start itself without a legacy
// record, so a start stays where it was made.
struct SolidStart {
    SolidStart(PrimToolRecord& rec, AutoBool_pol& autoBool);
    SolidStart(const SolidStart&) = delete;
    SolidStart& operator=(const SolidStart&) = delete;

    // The sketch's frame into cs when ready (the sketch's own test of a
    // shape to build); false, nothing to build, otherwise.
    bool Frame(CsTool& t, bool ready);

    st_UV_OPTIONS uvDefault{};
    SolidOptions o;
    CSys<double> cs;
};

// A solid build's frame: the start, then write(rec, t, options, frame)
// when the sketch is ready and gives its frame (the readiness is the
// sketch's, which the buttons' refresh leaves as it is); null, nothing to
// build, otherwise.
template <class R, class T>
const char* RunSolid(R& rec, T& t, bool ready,
                     const char* (*write)(R&, T&, const SolidOptions&, const CSys<double>&)) {
    SolidStart s(rec, *rec.autoBool.GetM());
    return s.Frame(t, ready) ? write(rec, t, s.o, s.cs) : nullptr;
}

}  // namespace solidbuild

/*
 * Gives the surface-building sets their tag tables, where a row pairs a tag name and cell kind
 * with a starting value. Rows stand in the order of the header's tag lists, whose constants are
 * used as tag indexes. Beyond the tables only SetForRoad() runs code, changing two tags of a flat
 * patch set.
 */
#include "options/drawing/PatchOpt.h"

OPT_SET_TABLE(PatchOpt, OptVal<IntCell>("Closed", 0), OptItem<ec_UvMode>("Mode", 0),
              OptVal<IntCell>("CurSeg", 1), OptVal<IntCell>("SurfEdg", 1), OptVal<IntCell>("OpenEdg", 0),
              OptVal<IntCell>("RemCur", 0), OptVal<IntCell>("ShowIndex", 1), OptVal<IntCell>("ShowOrient", 1))

OPT_SET_TABLE(FlatPatchOpt, OptVal<IntCell>("Holes", 0), OptVal<IntCell>("Axis", 1),
              OptVal<IntCell>("ShowIndex", 1), OptVal<IntCell>("RemCur", 0))

void FlatPatchOpt::SetForRoad(int roadAxis) {
    // Each write is skipped when its tag has no cell of this kind, so one can take effect without
    // the other. The value goes into the cell, while the change mark belongs to the tag and is set
    // separately.
    if (IntCell* holes = At<IntCell>(kHoles)) {
        holes->Ini(1);
        GetTagTM(kHoles)->Dirty();
    }
    if (IntCell* axis = At<IntCell>(kAxis)) {
        // The caller's index goes in unaltered, replacing the default of 1.
        axis->Ini(roadAxis);
        GetTagTM(kAxis)->Dirty();
    }
}

OPT_SET_TABLE(TerPatchOpt, OptItem<ec_TerProjMode>("Mode", 1), OptVal<IntCell>("CountU", 3),
              OptVal<IntCell>("CountV", 3), OptVal<IntCell>("ShowPnt", 0), OptVal<IntCell>("ShowIso", 0))

OPT_SET_TABLE(SoftOpt, OptVal<IntCell>("ResetWght", 1), OptVal<IntCell>("ShowNorm", 1),
              OptVal<IntCell>("ShowTan", 1), OptVal<IntCell>("ShowWght", 0))

OPT_SET_TABLE(QuadsPatchOpt, OptVal<IntCell>("ShowQuadGSur", 1))

OPT_SET_TABLE(LoftShapeOpt, OptVal<DblCell>("ScaleStart", 1.0), OptVal<DblCell>("ScaleEnd", 1.0),
              OptVal<DblCell>("AngleStart", 0.0), OptVal<DblCell>("AngleEnd", 0.0),
              OptVal<IntCell>("CapEnds", 1))

OPT_SET_TABLE(LoftRailOpt, OptVal<IntCell>("LoftDiv", 4), OptItem<ec_AlignRailTo>("Align", 0))

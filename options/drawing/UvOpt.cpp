/*
 * Supplies the tables of the texture-mapping sets and copies UVOpt into the plain record
 * st_UV_OPTIONS. UvOptions() reads each cell by type and returns the record by value, so a later
 * change to the set does not reach a record already handed out.
 */
#include "options/drawing/UvOpt.h"

#include "data_structures/cell/BMaterial.h"
#include "data_structures/cell/EnumCells.h"

// The sizes are distances, while "Ratio" is a plain number. In RectUVOpt below, the starting
// "Angle" equals pi / 180, one degree in radians.
OPT_SET_TABLE(UVOpt, OptVal<IntCell>("Active", 0), OptVal<IntCell>("RealWorld", 0),
              OptItem<ec_UVStretchMode>("StretchMode", 0), OptVal<DistCell>("SizeU", 1.0),
              OptVal<DistCell>("SizeV", 1.0), OptVal<DblCell>("Ratio", 1.0))

OPT_SET_TABLE(RectUVOpt, OptItem<ec_UVRectMode>("_UvMode", 1), OptVal<DblCell>("DistPerc", 0.01),
              OptVal<AngleCell>("Angle", 0.017453292519943295), OptVal<BoolCell>("Back", 1),
              OptVal<BoolCell>("Align", 0), OptVal<IntCell>("Linked", 0), OptNested<PopupUvSize>("Size"),
              OptVal<IntCell>("Fix", 0).Opt(), OptVal<IntCell>("ShowDim", 0))

OPT_SET_TABLE(RandUVOpt, OptVal<DblCell>("PosU", 0.0), OptVal<DblCell>("PosV", 0.0),
              OptVal<DblCell>("Rotate", 0.0), OptVal<DblCell>("Scale", 0.0))

OPT_SET_TABLE(UVUtilOpt, OptKeep<StringCell>("UvMapPointer").Opt(), OptVal<IntCell>("Apply", 0).Opt(),
              OptVal<IntCell>("Only", 0).Opt(), OptKeep<BMaterial>("ApplyMat").Opt(),
              OptKeep<BMaterial>("OnlyMat").Opt(), OptNested<PopupUvSize>("UvSize").Opt(),
              OptVal<BoolCell>("ShowDim", 0).Keep())

st_UV_OPTIONS UVOpt::UvOptions() const {
    // The record starts with its own defaults, and each test below overwrites one field only when
    // the cell is found, so one missing tag does not affect the others.
    st_UV_OPTIONS uv;
    if (const IntCell* c = At<IntCell>(kActive))
        uv.Active = c->m_val;
    if (const IntCell* c = At<IntCell>(kRealWorld))
        uv.RealWorld = c->m_val;
    if (const EnumICell* c = At<EnumICell>(kStretchMode))
        uv.StretchMode = c->Int();
    // "SizeU" and "SizeV" are declared as DistCell; asking for DblCell relies on a distance cell
    // passing as one.
    if (const DblCell* c = At<DblCell>(kSizeU))
        uv.SizeU = c->m_val;
    if (const DblCell* c = At<DblCell>(kSizeV))
        uv.SizeV = c->m_val;
    if (const DblCell* c = At<DblCell>(kRatio))
        uv.Ratio = c->m_val;
    return uv;
}

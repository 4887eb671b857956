#pragma once
// The builds of the line, rectangle and n-gon roof tools: a roof made from
// the sketch and the roof options over the tool's element set, placed in the
// host's frame and written plainly, or united with the background object's
// volumes while "Unify" is on. Each answers null when it wrote its roof or
// found nothing to build, and kRoofWriteError when the mesh refused a write
// (the host then drops the edit).

class CircTool;
class Elements;
class GObj;
class NetTool;
class RectTool;

inline constexpr const char* kRoofWriteError = "The roof could not be written into the mesh";

// The chain's points in the world (closed again when "Locked"), roofed along
// its side and width in the frame of its work UCS.
const char* BuildRoofLine(NetTool& chain, Elements& elems, GObj& background);
// The rectangle's roof, when both sizes exceed the view threshold and the
// sketch is placed.
const char* BuildRoofRect(RectTool& rect, Elements& elems, GObj& background);
// The placed circle's roof, by its own mode and the "NGonRoof" tip and
// sides; sides past the limit (from an option file) are cut back and the
// user told.
const char* BuildRoofCirc(CircTool& circ, Elements& elems, GObj& background);

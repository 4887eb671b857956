#pragma once
// Bit set of snap candidate kinds: element kinds, edge kinds, point kinds
// and the near modes.

#include <cstdint>

enum f_SnapMask : uint32_t {
    f_SnapMask_None = 0,
    f_SnapMask_Quad = 0x08,
    f_SnapMask_NurbsSurf = 0x10,
    f_SnapMask_Surf = 0x20,
    f_SnapMask_Pol = 0x40,
    f_SnapMask_Cur = 0x80,  // the whole element
    f_SnapMask_SurfEdg = 0x400,
    f_SnapMask_PolEdg = 0x800,
    f_SnapMask_CurSeg = 0x1000,  // edges (segments) of curves
    f_SnapMask_EdgKinds = 0x1C00,
    f_SnapMask_SurfCp = 0x8000,  // control points and loop points of surfaces
    f_SnapMask_CurCp = 0x20000,  // control points of curves
    f_SnapMask_FreePnt = 0x40000,
    f_SnapMask_PntKinds = 0x78000,
    f_SnapMask_Pivot = 0x80000,
};
inline constexpr f_SnapMask operator|(f_SnapMask a, f_SnapMask b) {
    return f_SnapMask(uint32_t(a) | uint32_t(b));
}
inline constexpr bool HasSnapBits(f_SnapMask m, uint32_t bits) {
    return (uint32_t(m) & bits) != 0;
}

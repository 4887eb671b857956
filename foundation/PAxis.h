#pragma once
// View axis of a tool event: one of the six axis views of the host, or a 3D
// view.  The tables below give, per axis view, which world component is the
// screen x, the screen y and the depth, and with which sign.

#include <cstdint>

enum e_PAxis : int32_t {
    e_PAxis_None = -1,   // not computed yet (bubbles of new nodes)
    e_PAxis_Right = 0,   // "Right ZY"
    e_PAxis_Top = 1,     // "Top XZ"
    e_PAxis_Front = 2,   // "Front -XY"
    e_PAxis_Left = 3,    // "Left -ZY"
    e_PAxis_Bottom = 4,  // "Bottom -XZ"
    e_PAxis_Back = 5,    // "Back XY"
    e_PAxis_Persp = 6,   // perspective view
    e_PAxis_3D = 7,      // 3D frame read from an axis view's grid (UCS only)
};

inline constexpr int s_xpaxis[6] = {2, 0, 0, 2, 0, 0};
inline constexpr int s_ypaxis[6] = {1, 2, 1, 1, 2, 1};
inline constexpr int s_zpaxis[6] = {0, 1, 2, 0, 1, 2};
inline constexpr int s_xpsign[6] = {1, 1, -1, -1, 1, 1};
inline constexpr int s_ypsign[6] = {1, 1, 1, 1, -1, 1};
inline constexpr int s_zpsign[6] = {1, 1, 1, -1, -1, -1};

inline constexpr const char* s_xy_axis_name[6] = {"Right ZY", "Top XZ",     "Front -XY",
                                                  "Left -ZY", "Bottom -XZ", "Back XY"};
inline constexpr const char* gc_paxis_name[6] = {"Right", "Top", "Front", "Left", "Bottom", "Back"};

// True for the six axis views, the only values that may index the tables.
// 6 and 7 are 3D; anything else (the unset -1, stray values) is treated as 3D
// too so that no table is ever read out of range.
inline constexpr bool IsPAxisView(int axis) {
    return static_cast<unsigned>(axis) < 6u;
}
inline constexpr bool IsPAxis3D(int axis) {
    return !IsPAxisView(axis);
}

// Screen components of a world point in an axis view (axis must be 0..5).
// V is any vector type with operator[] over its components.
template <class V>
inline auto PAxisScreenX(const V& p, int axis) {
    return s_xpsign[axis] * p[s_xpaxis[axis]];
}
template <class V>
inline auto PAxisScreenY(const V& p, int axis) {
    return s_ypsign[axis] * p[s_ypaxis[axis]];
}
template <class V>
inline auto PAxisDepth(const V& p, int axis) {
    return s_zpsign[axis] * p[s_zpaxis[axis]];
}

#pragma once
// The host's 13 sketch colours as polygons carry them: the "COLR" tag text
// of each index, which the model writer sets on new polygons and the model
// reader matches (exactly, in index order) to give an element its colour.

#include <cstring>

inline constexpr int kLwSketchColCount = 13;

// clang-format off
inline constexpr const char* kLwSketchColTag[kLwSketchColCount] = {
    "Black",
    "DkBlu",
    "DkGrn",
    "DkRed",
    "Purple",
    "Brown",
    "Gray",
    "Blue",
    "Green",
    "Red",
    "Magen",
    "Orang",
    "White",
};
// clang-format on

// The tag text of a sketch index; null for any index that names no colour
// (-1 for none, 13 and up).
inline const char* LwSketchColTag(int index) {
    return index >= 0 && index < kLwSketchColCount ? kLwSketchColTag[index] : nullptr;
}

// The index whose tag text equals text exactly; -1 for null or no match.
inline int LwSketchColIndex(const char* text) {
    if (!text)
        return -1;
    for (int i = 0; i < kLwSketchColCount; ++i)
        if (std::strcmp(text, kLwSketchColTag[i]) == 0)
            return i;
    return -1;
}

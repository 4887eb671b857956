#pragma once
// The host's 13 sketch colours in one table: the "COLR" tag text of each
// index, which the model writer sets on new polygons and the model reader
// matches (exactly, in index order) to give an element its colour, and the
// host surface that shows the colour with its RGB bytes.

#include <cstdint>
#include <cstring>

inline constexpr int kLwSketchColCount = 13;

struct LwSketchCol {
    const char* tag;
    const char* surface;
    uint8_t rgb[3];
};

// clang-format off
inline constexpr LwSketchCol kLwSketchCol[kLwSketchColCount] = {
    {"Black",  "Black",      {0, 0, 0}},
    {"DkBlu",  "Dark Blue",  {0, 48, 128}},
    {"DkGrn",  "Dark Green", {0, 96, 0}},
    {"DkRed",  "Dark Red",   {112, 0, 0}},
    {"Purple", "Purple",     {112, 32, 112}},
    {"Brown",  "Brown",      {112, 80, 0}},
    {"Gray",   "Gray",       {176, 176, 176}},
    {"Blue",   "Blue",       {32, 160, 240}},
    {"Green",  "Green",      {32, 224, 32}},
    {"Red",    "Red",        {240, 32, 32}},
    {"Magen",  "Magenta",    {240, 96, 240}},
    {"Orang",  "Orange",     {240, 192, 32}},
    {"White",  "White",      {255, 255, 255}},
};
// clang-format on

// The tag text of a sketch index; null for any index that names no colour
// (-1 for none, 13 and up).
inline const char* LwSketchColTag(int index) {
    return index >= 0 && index < kLwSketchColCount ? kLwSketchCol[index].tag : nullptr;
}

// The name of the surface showing a sketch index; null for no colour.
inline const char* LwSketchColSurface(int index) {
    return index >= 0 && index < kLwSketchColCount ? kLwSketchCol[index].surface : nullptr;
}

// The index whose tag text equals text exactly; -1 for null or no match.
inline int LwSketchColIndex(const char* text) {
    if (!text)
        return -1;
    for (int i = 0; i < kLwSketchColCount; ++i)
        if (std::strcmp(text, kLwSketchCol[i].tag) == 0)
            return i;
    return -1;
}

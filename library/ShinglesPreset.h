#pragma once
// A shingle-roof preset file (".psr", library kind 10): the preset's tool
// list of shingle shapes, two switches and fourteen spacing values, in this
// order in the file and in every copy. Lengths are held in host units and
// stored in metres; DriftX is a fraction and stored as it is.

#include <cstdint>

#include "library/ParamPreset.h"

class ShinglesPresetCell;

class ShinglesPreset : public ParamPreset {
    CELL_DECLARE_KEYS(ParamPreset, "ShinglesPreset")
    static Cell* Create() { return new ShinglesPreset; }

    static constexpr int kNumberCount = 14;
    // The values in file order.
    enum : int {
        kOverlayX,
        kDriftX,
        kOverhangX,
        kOverlayY,
        kOverhangY,
        kOverlayTop,
        kOverhangTop,
        kOffsetTop,
        kOverlaySlope,
        kOffsetSlope,
        kOverlayBarge,
        kOverhangBarge,
        kOffsetBarge,
        kInnerOffset,
    };
    static_assert(kInnerOffset + 1 == kNumberCount);
    // Flag bits.
    static constexpr int32_t kScaling = 1;
    static constexpr int32_t kOverlayYFix = 2;
    // The file version written.
    static constexpr int kVersion = 2;

    // Empty: no entries, no selection, flags and values 0.
    ShinglesPreset();

    bool LoadFile(const char* root, const char* folder, const char* file) override;
    bool SaveFile(const char* path) const override;
    void Reset() override;
    using ParamPreset::Copy;
    bool Copy(const ParamPreset& other) override;

    // Reads a preset file at path. An unknown version, a missing version
    // line, a missing file: false, the preset as it was. A damaged body:
    // false and the preset reset. Entries are appended to the list.
    bool LoadPath(const char* path);

    bool IsScaling() const { return (flags & kScaling) != 0; }
    bool IsOverlayYFix() const { return (flags & kOverlayYFix) != 0; }
    double Val(int i) const { return i >= 0 && i < kNumberCount ? numbers[i] : 0.0; }

    // The panel's set of the two switches and the values ("Scaling" to
    // "InnerOffset"), taken without unit conversion. False when the cell
    // lacks a tag or holds one of another class; nothing is written then.
    bool ToCell(ShinglesPresetCell& cell) const;
    bool FromCell(const ShinglesPresetCell& cell);

    int32_t flags = 0;
    double numbers[kNumberCount] = {};

private:
    bool ReadBody(BFile& f, int version);
};

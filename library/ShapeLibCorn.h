#pragma once
// A shape library as the corner constraint and the sketch tools read it: its
// presets, the chosen one, the chosen shape and its extent.

#include "library/ShapeLibrary.h"
#include "tools/framework/UcsConstr.h"

class ShapeLibCorn : public CornShapeSource {
public:
    explicit ShapeLibCorn(BShapeLibrary& lib) : m_lib(&lib) {}

    int PresetCount() const override { return m_lib->PresetCount(); }
    int PresetIndex() const override { return m_lib->PresetIndex(); }
    void SetPresetIndex(int i) override { m_lib->SetPresetIndex(i); }
    bool IsPresetValid(int i) override { return m_lib->IsPresetValid(i); }
    bool ShapeExtent(Vec3<double>& out) override {
        const OldLibFile* shape = m_lib->ShapeMP();
        return shape && shape->ShapeExtent(out);
    }
    GObj* ShapeM() override { return m_lib->ShapeM(); }

private:
    BShapeLibrary* m_lib;  // not owned
};

/*
 * Runs the parser over a file and then builds what it collected. ReadDxfFile has to succeed before
 * BuildDxfLayers is called, since it guarantees at least one layer for the entities' indices.
 */
#include "exchange/dxf/DxfRead.h"

#include <dxflib/dl_dxf.h>

#include "exchange/dxf/DxfColors.h"
#include "objects/gobj/GObj.h"

bool ReadDxfFile(const std::string& path, CdxfBObj& dxf) {
    // One reader serves every import.
    static DL_Dxf* reader = new DL_Dxf;
    bool ok = false;
    try {
        ok = reader->in(path, &dxf);
    } catch (...) {
        ok = false;
    }
    // Passing a bound does not stop the parser, so the flag is looked at once it has returned.
    if (!ok || dxf.overLimit)
        return false;
    dxf.AddDefaultLayer();
    return true;
}

int DxfLayerWriteColour(const DxfLyr& layer) {
    return layer.sketch >= 0 && layer.sketch < kSketchColCount ? layer.sketch : -1;
}

void BuildDxfLayers(CdxfBObj& dxf, Elements& es, Container<GObj>& objects, DxfBuildNotes& notes) {
    // Entities find their object by layer index, so objects must be empty on entry for the two to
    // line up.
    for (int i = 0; i < dxf.layers.Count(); ++i)
        objects.Add(new GObj(es), dxf.layers.Count());
    for (int i = 0; i < dxf.entities.Count(); ++i) {
        DxfEntity* e = dxf.entities[i];
        if (!e || e->layer < 0 || e->layer >= dxf.layers.Count())
            continue;
        e->Build(objects, dxf.blocks, DynamicArray<const CSys<double>*>(),
                 DxfLayerWriteColour(*dxf.layers[e->layer]), notes);
    }
}

std::string DxfHostLayerName(const std::string& name) {
    std::string out;
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters; as signed chars they
    // would be negative and fail the test.
    for (const char c : name)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            out += c;
    return out;
}

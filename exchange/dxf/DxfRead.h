#pragma once
// A DXF file read whole through dxflib into the collection, and the
// collection built into one object per layer.

#include <string>

#include "exchange/dxf/CdxfBObj.h"
#include "foundation/Container.h"

class Elements;
class GObj;

// Reads path into dxf; false when dxflib cannot read it, or the file is
// larger than the collection's bounds (what was collected is then not
// used). A file without a LAYER table gets the one layer "0".
bool ReadDxfFile(const std::string& path, CdxfBObj& dxf);

// The sketch colour a layer's elements are written with: its own, none
// (-1) for a colour taken from the block.
int DxfLayerWriteColour(const DxfLyr& layer);

// One object over es per layer of dxf, in layer order, and every top-level
// entity built into them with its layer's colour.
void BuildDxfLayers(CdxfBObj& dxf, Elements& es, Container<GObj>& objects, DxfBuildNotes& notes);

// A layer name as the host's layer command takes it: quotes and control
// characters left out.
std::string DxfHostLayerName(const std::string& name);

#pragma once
// The program's thirteen sketch colours against the DXF colour numbers: the
// sketch colours' RGB, the DXF colour each is written as, and the sketch
// colour a DXF colour reads as.

// 13: a colour taken from the block, which names no drawing colour.
inline constexpr int kSketchColByBlock = 13;
inline constexpr int kSketchColCount = 13;
// What a DXF entity is written with when it has no drawing colour.
inline constexpr int kDxfColByLayer = 256;

// Channels 0 to 1.
extern const double SKETCH_COL_RGB[kSketchColCount][3];
extern const int SKETCH_COL_DXF[kSketchColCount];

// The sketch colour of DXF colour c for layer index layer: by layer (256)
// the layer's own when layer names one of layerSketch; by block (0) 13;
// the fixed pairs; else the nearest sketch colour by channel distance to
// dxflib's colour table, the lower on a tie. A negative colour marks a layer
// that is off and maps as its magnitude; one above 255 without a layer is
// by block (13).
int CalcSketchColor(int c, int layer, const int* layerSketch, int layerCount);

// The DXF colour sketch colour s is written as; 256 (by layer) for no
// drawing colour (outside 0 to 12).
int DxfColorOfSketch(int s);

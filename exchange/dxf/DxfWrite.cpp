/*
 * Writes one object as an ASCII DXF file: header, tables, blocks, entities and objects, in that
 * order. Polygons go out as triangular 3DFACEs, and curve segments as LINEs or SPLINEs. All of it
 * goes to a temporary file that replaces the target only after it is closed and found complete, so
 * a failed export leaves an existing file as it was.
 */
#include "exchange/dxf/DxfWrite.h"

#include <dxflib/dl_dxf.h>
#include <dxflib/dl_writer_ascii.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "exchange/dxf/DxfColors.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/pol/Pol.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"

namespace {

const char* const kLineTypes[] = {
    "BYBLOCK",        "BYLAYER",        "CONTINUOUS", "ACAD_ISO02W100", "ACAD_ISO03W100",
    "ACAD_ISO04W100", "ACAD_ISO05W100", "BORDER",     "BORDER2",        "BORDERX2",
    "CENTER",         "CENTER2",        "CENTERX2",   "DASHDOT",        "DASHDOT2",
    "DASHDOTX2",      "DASHED",         "DASHED2",    "DASHEDX2",       "DIVIDE",
    "DIVIDE2",        "DIVIDEX2",       "DOT",        "DOT2",           "DOTX2",
};
// Ties the list to the count of 25 that WriteTables declares for the line type table.
static_assert(sizeof(kLineTypes) / sizeof(kLineTypes[0]) == 25);

const char* const kBlocks[] = {"*Model_Space", "*Paper_Space", "*Paper_Space0", "myblock1", "myblock2"};

DL_Attributes Attr(int sketch) {
    // A sketch colour outside 0 to 12, such as -1, is written as by layer (256).
    return DL_Attributes("mainlayer", DxfColorOfSketch(sketch), -1, "BYLAYER", 1.0);
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& dw, int hostLayers) {
    dw.dxfString(0, "SECTION");
    dw.dxfString(2, "TABLES");
    dxf.writeVPort(dw);
    dw.tableLinetypes(25);
    for (const char* name : kLineTypes)
        dxf.writeLinetype(dw, DL_LinetypeData(name, "", 0, 0, 0.0));
    dw.tableEnd();
    dw.tableLayers(hostLayers);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 250, 100, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dw.tableAppidEntry(0x12);
    dw.dxfString(2, "ACAD");
    dw.dxfInt(70, 0);
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    // These two records join the table the call above leaves open; the tableEnd after them closes
    // it. Their names must match those in kBlocks.
    dxf.writeBlockRecord(dw, "myblock1");
    dxf.writeBlockRecord(dw, "myblock2");
    dw.tableEnd();
    dw.sectionEnd();
}

void WriteBlocks(DL_Dxf& dxf, DL_WriterA& dw) {
    dw.sectionBlocks();
    for (const char* name : kBlocks) {
        dxf.writeBlock(dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, name);
    }
    dw.sectionEnd();
}

void WriteSegment(DL_Dxf& dxf, DL_WriterA& dw, const BaseSeg<double>& seg, int sketch) {
    const DL_Attributes attr = Attr(sketch);
    const int n = seg.Count();
    // Two control points always describe a straight piece, whatever their weights, so a LINE loses
    // none of its shape.
    if (n == 2) {
        Vec3<double> a, b;
        seg.PC(0).CalcCp(a);
        seg.PC(1).CalcCp(b);
        dxf.writeLine(dw, DL_LineData(a.x, a.y, a.z, b.x, b.y, b.z), attr);
        return;
    }
    std::unique_ptr<NurbsSegment<double>> s(NurbsSegment<double>::CloneNSeg(seg));
    if (!s || s->Count() < 2)
        return;
    const BKnot<double>& k = s->knot;
    // The counts declared here must equal the numbers of knots and control points written by the
    // loops below. Flag 4 marks the spline as rational, which is why weights follow.
    dxf.writeSpline(dw, DL_SplineData(k.p, k.Count(), s->Count(), 0, 4), attr);
    // dxflib's spline writer gives neither knots nor weights: both are
    // written here, the segment's own.
    for (int i = 0; i < k.Count(); ++i)
        dxf.writeKnot(dw, DL_KnotData(k[i]));
    for (int i = 0; i < s->Count(); ++i) {
        Vec3<double> p;
        s->PC(i).CalcCp(p);
        const double w = s->PC(i).Weight();
        dxf.writeControlPoint(dw, DL_ControlPointData(p.x, p.y, p.z, w));
        // Group 41 is the weight of the control point just written, so it has to follow that point
        // directly.
        dw.dxfReal(41, w);
    }
}

void WriteEntities(DL_Dxf& dxf, DL_WriterA& dw, GObj& obj) {
    dw.sectionEntities();
    if (GObjGeom* g = obj.GeomM()) {
        Polys& polys = g->polys;
        // Splitting works on the object itself, so exporting changes its polygons. The count is
        // taken beforehand so that this loop visits just the polygons present at the start; the
        // next loop reads the count afresh and takes in any that splitting added.
        const int before = polys.pols.Count();
        for (int i = 0; i < before; ++i)
            if (polys.pols[i] && polys.pols[i]->Count() > 3)
                polys.TriplePolygonUV(i);
        for (int i = 0; i < polys.pols.Count(); ++i) {
            const Pol* p = polys.pols[i];
            // Polygons of fewer than three corners, and any still larger after splitting, are left
            // out.
            if (!p || p->Count() != 3)
                continue;
            Vec3<double> c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = p->CornerPos(k);
            // The fourth corner repeats the third, the form that add3dFace reads back as a
            // triangle.
            DL_3dFaceData f(c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z, c[2].x,
                            c[2].y, c[2].z, 0.0);
            dxf.write3dFace(dw, f, Attr(p->sketch));
        }
        for (int i = 0; i < g->curs.CurCount(); ++i) {
            const Cur* cur = g->curs.CurAt(i);
            if (!cur)
                continue;
            for (int j = 0; j < cur->SegCount(); ++j)
                if (const BaseSeg<double>* seg = cur->SegAt(j))
                    WriteSegment(dxf, dw, *seg, cur->sketchCol);
        }
    }
    dw.sectionEnd();
}

// Whether the file at path ends with the end-of-file group: a write cut
// short (a full disk) does not.
bool EndsComplete(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    const std::string tail = "EOF\n";
    // A file shorter than the four bytes of the tail cannot be complete, and seeking would go
    // before its start.
    if (size < std::streamoff(tail.size()))
        return false;
    in.seekg(size - std::streamoff(tail.size()));
    std::string got(tail.size(), '\0');
    in.read(got.data(), std::streamsize(got.size()));
    return bool(in) && got == tail;
}

}  // namespace

bool WriteDxfFile(const std::string& path, GObj& obj, int hostLayers) {
    // The temporary file lies beside the target, so the rename stays within one directory, and the
    // process id keeps two running programs from sharing a name.
    const std::string temp = path + ".part" + std::to_string(long(getpid()));
    try {
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(dxf.out(temp.c_str(), DL_Codes::AC1015));
        if (!dw || dw->openFailed()) {
            std::remove(temp.c_str());
            return false;
        }
        dxf.writeHeader(*dw);
        // writeHeader leaves its section open for further variables, so it is closed here.
        dw->sectionEnd();
        WriteTables(dxf, *dw, hostLayers);
        WriteBlocks(dxf, *dw);
        WriteEntities(dxf, *dw, obj);
        dxf.writeObjects(*dw);
        dxf.writeObjectsEnd(*dw);
        dw->dxfEOF();
        // Closing flushes the buffered output; EndsComplete reads the file from disk and would
        // otherwise miss its end.
        dw->close();
    } catch (...) {
        std::remove(temp.c_str());
        return false;
    }
    // The check must come before the rename, which replaces an existing target at once.
    if (!EndsComplete(temp) || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

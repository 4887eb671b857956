#pragma once
// A vault record: one recorded run of an edit operation, its regression case.
// It holds the operation's class and tolerance, a copy of its options, its
// input selection, its output selection, the model it ran on and its result,
// each owned (any may be missing). Its own stored form is the 44-byte header
// of the tolerance and the class keys; the cells go to files of their own in
// the case folder (VaultCase.cpp). Replaying the case builds the operation
// again by its class key from that input and compares what it makes with
// the stored result (VaultTest.cpp): any class deriving from the edit
// operations' base plugs in by its key.
//
// Case folders: <vault path>/<operation's cell name>/<case name>, with
// "vault_obj.cell", "opt.hcell", "sel.cell", "sel_out.cell",
// "scene_in.nurbs" and "scene_out.nurbs", each a chunked cell file of one
// chunk. Everything read back from them is user input.

#include <cstdint>
#include <string>

#include "data_structures/cell/Cell.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/EditNurbs.h"

// What a replay found. code: -1 nothing compared, 0 the same structure, 1 to
// 7 the first difference (NurbsCompare.h); detail: the comparer's own code.
struct VaultTestResult {
    int32_t code = -1;
    int32_t detail = -1;
    double pntErr = 0;   // largest point distance
    double uvErr = 0;    // largest texture coordinate distance
    double wghtErr = 0;  // largest weight difference
    bool selEqual = true;

    // Counted as not identical: structure differs or selections differ.
    bool IsDifferent() const { return code != 0 || !selEqual; }
};

class VaultObj : public Cell {
    CELL_DECLARE_KEYS(Cell, "VaultObj")
    static Cell* Create() { return new VaultObj; }
    double DataVer() const override { return 2020.0; }

    // Data of this version and later store the output selection's key.
    static constexpr double kOutSelKeyVersion = 2018.4;
    // Bytes of the stored header, and of the header before that version.
    static constexpr int kExportSize = 44;
    static constexpr int kExportSizeOld = 36;

    // An empty record: no cells, every key 0.
    VaultObj() = default;
    // Takes ownership of every cell given; the keys of the first three are
    // their class keys (0 for a missing one).
    VaultObj(double tolerance, uint64_t classKey, Cell* options, Cell* sel, Cell* outSel,
             Nurbs<double>* sceneIn, Nurbs<double>* sceneOut);
    VaultObj(const VaultObj&) = delete;
    VaultObj& operator=(const VaultObj&) = delete;
    ~VaultObj() override = default;

    // The header and clones of every owned cell; the replayed operation,
    // the case path and the test time are not copied.
    void Copy(const Cell& other) override;
    // Same header.
    bool IsEqual(const Cell& other) const override;
    // Reserved int32, tolerance, then the operation, option, selection and
    // output selection keys, little-endian.
    bool Export(MemBlockW& w) const override;
    // The header; data older than kOutSelKeyVersion has no output selection
    // key (it reads 0). False on short data, and then nothing changes.
    bool Import(MemBlockR& r, double version) override;

    // ---- the case folder (VaultCase.cpp)

    enum class SaveResult { kSaved, kDeclined, kFailed };
    // Writes the record and every cell it holds into the folder. An existing
    // folder is overwritten only after the user says OK (kDeclined
    // otherwise, nothing written); a status query that fails otherwise, or
    // any file that cannot be written whole, gives kFailed.
    SaveResult SaveCase(const char* folder) const;
    // Fills this (empty) record from a case folder: the header, the cells
    // whose keys are set and whose classes the registry knows, and the two
    // models. A file that cannot be read leaves its part empty. Appends the
    // "Loaded:" line to the log at logPath (none when null).
    void LoadCase(const char* folder, const char* logPath);
    // Writes the replayed operation's result as "scene_out.nurbs" of the
    // folder; false when the folder is not one, nothing was replayed or the
    // file could not be written whole.
    bool WriteSceneOut(const char* folder) const;

    // ---- replay (VaultTest.cpp)

    // Builds the operation of classKey anew (only a class deriving from the
    // edit operations' base; code -1 for any other or an unknown key),
    // gives it the tolerance, options, selection and input model, runs it
    // and compares its result with the output model, or its output
    // selection with the stored one. Keeps the operation as the replayed
    // one and the time it took.
    VaultTestResult Test();
    // The replayed operation; null before a test or when none was made.
    const EditNurbs<double>* Replayed() const;

    int32_t reserved = 0;
    double tol = 0;
    uint64_t classKey = 0;  // the operation's class
    uint64_t optKey = 0;    // 0 for a missing cell
    uint64_t selKey = 0;
    uint64_t outSelKey = 0;
    SObject<Cell> opt;
    SObject<Cell> sel;
    SObject<Cell> outSel;
    SObject<Nurbs<double>> sceneIn;
    SObject<Nurbs<double>> sceneOut;

    SObject<Cell> replayed;  // the operation built by the last test
    std::string casePath;    // the folder the record was loaded from
    double testTime = 0;     // milliseconds of the last test
};

// File names of a case folder.
inline constexpr const char* kVaultObjFile = "vault_obj.cell";
inline constexpr const char* kVaultOptFile = "opt.hcell";
inline constexpr const char* kVaultSelFile = "sel.cell";
inline constexpr const char* kVaultSelOutFile = "sel_out.cell";
inline constexpr const char* kVaultSceneInFile = "scene_in.nurbs";
inline constexpr const char* kVaultSceneOutFile = "scene_out.nurbs";

// Path parts joined with exactly one "/" between them (none is added after
// a part that ends in one, nor before the first when the path is empty).
void VaultJoinPath(std::string& path, const char* part);
// The case folder of a record: root, the operation's registered cell name
// (left out when the registry does not know the key), then the case name.
std::string VaultCasePath(const char* root, uint64_t classKey, const char* caseName);
// Why a typed case name cannot name a folder below the vault: null when it
// can. Empty names, names holding a separator or "..", and control
// characters are refused, so that a case never lands outside its folder.
const char* VaultCaseNameError(const char* name);

// The class key is stored in files: it must never move.
static_assert(VaultObj::kCellKey == 0x7b8cb35be497cedcull);

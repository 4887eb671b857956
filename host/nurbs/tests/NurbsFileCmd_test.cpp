// The NURBS file commands over a small host mesh: the file name rules, the
// version check, a layer saved and loaded into another mesh, files the load
// refuses, and saves that fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "host/adapters/tests/SettingsRoot.h"
#include "data_structures/cell/ChunkFile.h"
#include "data_structures/cell/Gate.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "host/adapters/HostGlobals.h"
#include "host/mesh/LwNurbs.h"
#include "host/nurbs/NurbsFileCmd.h"
#include "servers/table/ServerTable.h"
#include "servers/table/ModuleTable.h"
#include "servers/table/Startup.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"
#include "host/mesh/tests/LwNurbsWriteModel.h"

namespace NurbsFileCmdTest {
namespace {

using V = st_GCoreVertex*;

// What the host was asked and answered, for the command under test.
struct Host {
    FakeMeshEdit* mesh = nullptr;
    std::string answer;  // the requester's full name; empty: cancel
    std::vector<std::string> requests;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<int> editModes;
    bool noEdit = false;
};
Host* s_host = nullptr;

int FileRequest(int version, HostFileRequest* r) {
    s_host->requests.push_back(std::to_string(r->reqType) + " " + r->title + " " + r->baseName);
    if (version != HOST_FILE_REQUEST_VERSION || s_host->answer.empty()) {
        r->result = 0;
        return 0;
    }
    std::snprintf(r->fullName, size_t(r->bufLen), "%s", s_host->answer.c_str());
    r->result = 1;
    return 0;
}

void Info(const char*, const char*) {}
void Warning(const char* a, const char* b) {
    s_host->warnings.push_back(std::string(a) + " " + (b ? b : ""));
}
void Error(const char* a, const char* b) {
    s_host->errors.push_back(std::string(a) + " " + (b ? b : ""));
}
int OkCancel(const char*, const char*, const char*) {
    return 1;
}

void* Global(const char* service, int mode) {
    static HostMessageFuncs s_messages{Info, Error, Warning, OkCancel};
    if (std::strcmp(service, HOST_SVC_FILE_REQUEST) == 0)
        return reinterpret_cast<void*>(&FileRequest);
    if (std::strcmp(service, HOST_SVC_MESSAGES) == 0)
        return &s_messages;
    return FakeMeshEdit::Global()(service, mode);
}

st_MeshEditOp* EditBegin(void*, int, int, int mode) {
    s_host->editModes.push_back(mode);
    return s_host->noEdit ? nullptr : s_host->mesh->Op();
}

class NurbsFileCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = hosttest::UseFreshSettingsRoot("nurbsfile");
        m_start = Startup();
        s_host = &m_host;
        m_local.editBegin = EditBegin;
    }
    void TearDown() override {
        Shutdown(m_start);
        globalm = nullptr;
        s_host = nullptr;
        unsetenv("STAVORA_SETTINGS_ROOT");
    }

    // Runs a command on the mesh with the requester answering path.
    int Run(int (*activate)(int, HostGlobalFunc*, void*, void*), FakeMeshEdit& mesh, const std::string& path,
            int version = 3) {
        m_host.mesh = &mesh;
        m_host.answer = path;
        mesh.MakeCurrent();
        return activate(version, Global, &m_local, nullptr);
    }

    std::string m_dir;
    void* m_start = nullptr;
    Host m_host;
    HostModCommand m_local{};
};

// A layer of two faces, a hexagon, a cubic curve of two segments, a grid
// surface and a flat surface with a hole.
void FillLayer(FakeMeshEdit& m) {
    std::vector<V> sq = {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0), m.AddPnt(1, 1, 0), m.AddPnt(0, 1, 0)};
    m.AddPol(HOST_ID_FACE, sq);
    m.AddPol(HOST_ID_FACE, {sq[1], m.AddPnt(2, 0, 0), sq[2]});
    std::vector<V> hex;
    for (int k = 0; k < 6; ++k)
        hex.push_back(m.AddPnt(5 + std::cos(k), std::sin(k), 0));
    m.AddPol(HOST_ID_FACE, hex);

    TagSeg a, b;
    a.knots = b.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    for (int k = 0; k < 4; ++k)
        a.pnts.push_back(m.AddPnt(k, 3 + k % 2, 0));
    b.pnts.push_back(a.pnts.back());
    for (int k = 1; k < 4; ++k)
        b.pnts.push_back(m.AddPnt(3 + k, 3 + k % 2, 1));
    b.weights = {1, 0.5, 2, 1};
    AddCur2(m, {a, b});

    TagGrid g;
    g.nu = 4;
    g.nv = 3;
    g.pu = 3;
    g.pv = 2;
    g.ku = {0, 0, 0, 0, 1, 1, 1, 1};
    g.kv = {0, 0, 0, 1, 1, 1};
    for (int u = 0; u < g.nu; ++u)
        for (int v = 0; v < g.nv; ++v)
            g.pnts.push_back(m.AddPnt(u, 10 + v, u == 1 && v == 1 ? 2 : 0));
    AddGrid(m, g);

    // A square outline of four lines, anticlockwise, and a clockwise
    // triangular hole of three (the orientations the model keeps).
    auto loop = [&](std::vector<std::vector<double>> c) {
        std::vector<TagSeg> segs;
        std::vector<V> p;
        for (auto& xy : c)
            p.push_back(m.AddPnt(xy[0], xy[1], 0));
        for (size_t k = 0; k < p.size(); ++k) {
            TagSeg s;
            s.degree = 1;
            s.knots = {0, 0, 1, 1};
            s.pnts = {p[k], p[(k + 1) % p.size()]};
            segs.push_back(s);
        }
        return segs;
    };
    AddFlat(m, {loop({{20, 0}, {30, 0}, {30, 10}, {20, 10}}), loop({{22, 2}, {23, 4}, {24, 2}})});
}

// One polygon as compared between layers: type, positions and tag texts.
using PolKey = std::tuple<uint32_t, std::vector<double>, std::string, std::string, std::string>;

std::vector<PolKey> Keys(const FakeMeshEdit& m) {
    std::vector<PolKey> out;
    for (st_GCorePolygon* h : m.Pols()) {
        const FakeMeshEdit::Pol* p = m.PolOf(h);
        std::vector<double> pos;
        for (V v : p->pnts)
            for (double c : m.PntOf(v)->pos)
                pos.push_back(c);
        auto tag = [&](uint32_t id) {
            const std::string* s = m.Tag(h, id);
            return s ? *s : std::string("-");
        };
        out.emplace_back(p->type, pos, tag(HOST_ID_NURB), tag(HOST_ID_NKNT), tag(HOST_ID_NWGT));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(NurbsFileName, ExtensionRules) {
    const std::pair<const char*, const char*> cases[] = {
        {"/work/b.c/model", "/work/b.c/model.nurbs"},  // the only dot is in a folder
        {"/work/b.c/model.obj", "/work/b.c/model.nurbs"},
        {"/work/model.nurbs", "/work/model.nurbs"},
        {"/work/model.tar.gz", "/work/model.tar.nurbs"},
        {"model", "model.nurbs"},
        {"model.x", "model.nurbs"},
        {"a.b/c", "a.b/c.nurbs"},
    };
    for (const auto& [in, want] : cases) {
        Path<char> p(in);
        NurbsFileName(p);
        EXPECT_STREQ(p.GetString(), want) << in;
    }
}

TEST(NurbsFileCmdRows, LastRowsOfTheTable) {
    // The two commands close the table, in the host's order, in the IO group.
    const int n = ServerTableCount(g_server_table);
    ASSERT_GE(n, 2);
    const HostServerRecord& load = g_server_table[n - 2];
    const HostServerRecord& save = g_server_table[n - 1];
    EXPECT_STREQ(load.className, HOST_CLASS_COMMAND_SEQUENCE);
    EXPECT_STREQ(load.name, "MENU_Kemdo2025_Load Nurbs To Lyr");
    EXPECT_EQ(load.activate, &Activate_LoadNurbsToLyr);
    EXPECT_STREQ(save.className, HOST_CLASS_COMMAND_SEQUENCE);
    EXPECT_STREQ(save.name, "MENU_Kemdo2025_Save Nurbs Sel");
    EXPECT_EQ(save.activate, &Activate_SaveNurbsSel);
    auto tags = [](const HostTagInfo* t) {
        std::vector<std::string> out;
        for (; t->text && !(t->text[0] == 0 && t->code == 0); ++t)
            out.push_back(std::to_string(t->code >> 16) + ":" + t->text);
        return out;
    };
    EXPECT_EQ(tags(load.tags),
              (std::vector<std::string>{"0:Load Nurbs To Layer", "2:Kemdo2025_IO", "1:Load Nurbs To Layer"}));
    EXPECT_EQ(tags(save.tags),
              (std::vector<std::string>{"0:Save Nurbs Sel", "2:Kemdo2025_IO", "1:Save Nurbs Sel", "5:pol"}));
}

TEST_F(NurbsFileCmdTest, OtherVersionsOpenNoRequester) {
    FakeMeshEdit mesh;
    FillLayer(mesh);
    for (auto* activate : {Activate_SaveNurbsSel, Activate_LoadNurbsToLyr})
        for (int v : {2, 4})
            EXPECT_EQ(Run(activate, mesh, m_dir + "/x", v), 1);
    EXPECT_TRUE(m_host.requests.empty());
    EXPECT_TRUE(m_host.editModes.empty());
}

TEST_F(NurbsFileCmdTest, CancelledRequesterDoesNothing) {
    FakeMeshEdit mesh;
    FillLayer(mesh);
    EXPECT_EQ(Run(Activate_SaveNurbsSel, mesh, ""), 0);
    EXPECT_EQ(Run(Activate_LoadNurbsToLyr, mesh, ""), 0);
    EXPECT_EQ(m_host.requests, (std::vector<std::string>{"2 Save nurbs", "1 Load Nurbs nurbs"}));
    EXPECT_TRUE(m_host.editModes.empty());
    EXPECT_TRUE(m_host.errors.empty());
}

TEST_F(NurbsFileCmdTest, SaveThenLoadRoundTripsALayer) {
    FakeMeshEdit src;
    FillLayer(src);
    // The folder's dot stays; the file gets the extension.
    const std::string dir = m_dir + "/b.c";
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, dir + "/model"), 0);
    EXPECT_TRUE(m_host.errors.empty());
    ASSERT_TRUE(std::filesystem::exists(dir + "/model.nurbs"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/model.nurbs.~save"));
    EXPECT_EQ(src.doneError, 0);

    FakeMeshEdit dst;
    ASSERT_EQ(Run(Activate_LoadNurbsToLyr, dst, dir + "/model.nurbs"), 0);
    EXPECT_EQ(m_host.editModes, (std::vector<int>{0, 1}));
    EXPECT_EQ(dst.doneError, 0);
    EXPECT_EQ(Keys(dst), Keys(src));
    EXPECT_EQ(dst.Pols().size(), 6u);
    EXPECT_TRUE(m_host.errors.empty());
    EXPECT_TRUE(m_host.warnings.empty());

    // Loaded twice, the layer holds every polygon twice.
    ASSERT_EQ(Run(Activate_LoadNurbsToLyr, dst, dir + "/model.nurbs"), 0);
    EXPECT_EQ(dst.Pols().size(), 12u);
}

TEST_F(NurbsFileCmdTest, LoadRefusesFilesOfOtherThanOneModelChunk) {
    FakeMeshEdit src;
    FillLayer(src);
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/one"), 0);
    // The same model twice in one file.
    Container<Chunk> two;
    for (int k = 0; k < 2; ++k) {
        HddGate in(Path<char>((m_dir + "/one.nurbs").c_str()));
        ASSERT_TRUE(in.LoadChunks(two));
    }
    ASSERT_EQ(two.count, 2);
    {
        HddGate out(Path<char>((m_dir + "/two.nurbs").c_str()));
        ASSERT_TRUE(out.SaveChunks(two));
    }
    // A chunk of another cell class, and bytes that are no chunk file.
    {
        Container<Chunk> other;
        Chunk* c = new Chunk(HddGateKey::kCellKey, 1.0, 0, 0);
        other.Add(c, 1);
        MemBlockW w(c->data);
        HddGateKey key(Path<char>("x"));
        ASSERT_TRUE(key.Export(w));
        HddGate out(Path<char>((m_dir + "/other.nurbs").c_str()));
        ASSERT_TRUE(out.SaveChunks(other));
    }
    std::ofstream(m_dir + "/junk.nurbs") << "not a chunk file";
    const std::pair<const char*, const char*> cases[] = {
        {"/two.nurbs", "The file holds no NURBS model:"},
        {"/other.nurbs", "The file holds no NURBS model:"},
        {"/junk.nurbs", "The NURBS file is damaged or cut short:"},
        {"/missing.nurbs", "The NURBS file could not be opened:"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        FakeMeshEdit dst;
        m_host.editModes.clear();
        m_host.errors.clear();
        ASSERT_EQ(Run(Activate_LoadNurbsToLyr, dst, m_dir + name), 0);
        EXPECT_TRUE(dst.Pols().empty());
        EXPECT_TRUE(dst.Pnts().empty());
        // The edit is ended in error, and the user learns which file and why.
        EXPECT_EQ(m_host.editModes, std::vector<int>{1});
        EXPECT_NE(dst.doneError, 0);
        EXPECT_EQ(m_host.errors, std::vector<std::string>{std::string(why) + " " + m_dir + name});
    }
}

// A load whose polygons the host refuses ends its edit in error, so that
// nothing of it stays, and says so.
TEST_F(NurbsFileCmdTest, LoadTheHostRefusesEndsInErrorAndSaysSo) {
    FakeMeshEdit src;
    FillLayer(src);
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/model"), 0);
    FakeMeshEdit dst;
    dst.refusePolys = true;
    ASSERT_EQ(Run(Activate_LoadNurbsToLyr, dst, m_dir + "/model.nurbs"), 0);
    EXPECT_NE(dst.doneError, 0);
    EXPECT_EQ(m_host.errors, std::vector<std::string>{
                                 "The NURBS file could not be written into the layer, nothing was loaded: " +
                                 m_dir + "/model.nurbs"});
    EXPECT_TRUE(m_host.warnings.empty());
}

// A file that cannot load whole loads nothing and says why: one holding an
// element no layer can hold (a cubic over an empty knot range) beside good
// ones, or one holding an element without an edge, which the model reader
// refuses. Before, the good elements loaded and the rest was left out.
TEST_F(NurbsFileCmdTest, AFileThatCannotLoadWholeLoadsNothing) {
    using namespace lwwritetest;
    auto save = [&](const Model& m, const std::string& name) {
        HddGate gate(Path<char>((m_dir + name).c_str()));
        return gate.SaveCell(m);
    };
    Model partly;
    std::vector<int> idx;
    for (int i = 0; i < 4; ++i)
        idx.push_back(NewPnt(partly, V3(i, i % 2, 0)));
    Tri(partly, idx[0], idx[1], idx[2]);
    Curve(partly, {Seg<BSplineSegment<double>>(partly, idx, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}))});
    Curve(partly, {Seg<BSplineSegment<double>>(partly, idx, segtest::MakeKnot(3, {0, 0, 0, 1, 1, 1, 1, 1}))});
    ASSERT_EQ(LwNurbs::CountUnwritable(partly), 1);
    ASSERT_TRUE(save(partly, "/partly.nurbs"));
    Model empty;
    for (int i = 0; i < 3; ++i)
        NewPnt(empty, V3(i, 0, 0));
    Tri(empty, 0, 1, 2);
    Curve(empty, {});
    ASSERT_TRUE(save(empty, "/empty.nurbs"));

    const std::pair<const char*, const char*> cases[] = {
        {"/partly.nurbs", "1 element of the NURBS file cannot be held by a layer, nothing was loaded:"},
        {"/empty.nurbs", "The NURBS model in the file is damaged:"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        FakeMeshEdit dst;
        m_host.errors.clear();
        ASSERT_EQ(Run(Activate_LoadNurbsToLyr, dst, m_dir + name), 0);
        EXPECT_NE(dst.doneError, 0);
        EXPECT_TRUE(dst.Pols().empty());
        EXPECT_TRUE(dst.Pnts().empty());
        EXPECT_EQ(m_host.errors, std::vector<std::string>{std::string(why) + " " + m_dir + name});
        EXPECT_TRUE(m_host.warnings.empty());
    }
}

// A NURBS file loads whole or not at all. Cut anywhere (every byte of the
// chunk's head and of the end, every fifth between), it is refused with a
// reason and the layer stays as it was; damaged at random, in its bytes or
// in the model inside a sound chunk, it is refused the same way or loads
// every element of its model without a word. The writer's file, read and
// stored again, is the same file; a damaged one that loads is stored as a
// file that stores the same again (the reader brings some words into range,
// a degree modulo 4).
TEST_F(NurbsFileCmdTest, FilesCutOrDamagedAnywhereLoadWholeOrNothing) {
    FakeMeshEdit src;
    FillLayer(src);
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/good"), 0);
    const std::string goodPath = m_dir + "/good.nurbs", path = m_dir + "/test.nurbs";
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto write = [](const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    };
    // The model of a file, and the file it stores as; empty when the file
    // gives none.
    auto storedAgain = [&](const std::string& p, int& elems) {
        Container<Chunk> chunks;
        HddGate in(Path<char>(p.c_str()));
        Nurbs<double> model;
        if (!in.LoadChunks(chunks) || chunks.count != 1)
            return std::string();
        MemBlockR r(chunks.items[0]->data);
        if (!model.Import(r, chunks.items[0]->Version()))
            return std::string();
        elems = model.elems.Count();
        HddGate out(Path<char>((m_dir + "/again.nurbs").c_str()));
        EXPECT_TRUE(out.SaveCell(model));
        return read(m_dir + "/again.nurbs");
    };
    const std::string good = read(goodPath);
    int elems = 0;
    EXPECT_EQ(storedAgain(goodPath, elems), good);

    // A layer that holds a face already: a refused load must leave it.
    auto layer = [](FakeMeshEdit& m) {
        m.AddPol(HOST_ID_FACE, {m.AddPnt(9, 9, 9), m.AddPnt(8, 9, 9), m.AddPnt(9, 8, 9)});
    };
    FakeMeshEdit before;
    layer(before);
    auto load = [&](const std::string& bytes, FakeMeshEdit& dst) {
        write(path, bytes);
        layer(dst);
        m_host.errors.clear();
        m_host.warnings.clear();
        EXPECT_EQ(Run(Activate_LoadNurbsToLyr, dst, path), 0);
        EXPECT_TRUE(m_host.warnings.empty());
        const bool loaded = dst.doneError == 0;
        EXPECT_EQ(m_host.errors.size(), loaded ? 0u : 1u);
        if (!loaded) {
            EXPECT_EQ(Keys(dst), Keys(before));
            EXPECT_EQ(dst.Pnts().size(), before.Pnts().size());
        }
        return loaded;
    };
    for (size_t n = 0; n < good.size(); ++n) {
        if (n >= 200 && n + 200 < good.size() && n % 5 != 0)
            continue;
        SCOPED_TRACE(n);
        FakeMeshEdit dst;
        ASSERT_FALSE(load(good.substr(0, n), dst));
    }

    Container<Chunk> chunks;
    {
        HddGate in(Path<char>(goodPath.c_str()));
        ASSERT_TRUE(in.LoadChunks(chunks));
    }
    ASSERT_EQ(chunks.count, 1);
    std::string model(size_t(chunks.items[0]->data.GetSize()), '\0');
    {
        MemBlockR r(chunks.items[0]->data);
        r.ReadNextRaw(model.data(), model.size());
    }
    std::mt19937 rng(107);
    const int32_t words[] = {-1, 0, 1, 2, 3, 8, 1 << 20, 0x7FFFFFFF};
    int refused = 0, accepted = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        std::string bytes;
        if (trial % 4 == 0) {
            bytes = good;
            const size_t at = rng() % bytes.size();
            const char c = char(rng());
            bytes[at] = c;
        } else {
            std::string data = model;
            const int edits = 1 + int(rng() % 3);
            for (int k = 0; k < edits; ++k) {
                const size_t at = (rng() % (data.size() - 4)) & ~size_t(3);
                const int32_t w = words[rng() % (sizeof(words) / sizeof(words[0]))];
                if (rng() % 2)
                    std::memcpy(data.data() + at, &w, 4);
                else
                    data[at + rng() % 4] = char(rng());
            }
            Container<Chunk> one;
            auto* c = new Chunk(Nurbs<double>::kCellKey, chunks.items[0]->ver, 0, 0);
            MemBlockW w(c->data);
            w.WriteNextRaw(data.data(), data.size());
            one.Add(c, 1);
            HddGate out(Path<char>(path.c_str()));
            ASSERT_TRUE(out.SaveChunks(one));
            bytes = read(path);
        }
        FakeMeshEdit dst;
        if (!load(bytes, dst)) {
            ++refused;
            continue;
        }
        ++accepted;
        const std::string once = storedAgain(path, elems);
        EXPECT_EQ(dst.Pols().size(), before.Pols().size() + size_t(elems));
        write(path, once);
        int again = 0;
        EXPECT_EQ(storedAgain(path, again), once);
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}

TEST_F(NurbsFileCmdTest, FailedSaveTellsTheUserAndKeepsTheOldFile) {
    FakeMeshEdit src;
    FillLayer(src);
    // A folder where the file should go: the finished file cannot replace it.
    std::filesystem::create_directories(m_dir + "/taken.nurbs/inside");
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/taken"), 0);
    ASSERT_EQ(m_host.errors.size(), 1u);
    EXPECT_NE(m_host.errors[0].find(m_dir + "/taken.nurbs"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(m_dir + "/taken.nurbs/inside"));
    EXPECT_FALSE(std::filesystem::exists(m_dir + "/taken.nurbs.~save"));
    EXPECT_EQ(src.doneError, 0);

    // Below a file no folder can be made.
    std::ofstream(m_dir + "/plain") << "x";
    m_host.errors.clear();
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/plain/model"), 0);
    EXPECT_EQ(m_host.errors.size(), 1u);

    // Without a mesh edit nothing replaces the file the user chose.
    std::ofstream(m_dir + "/kept.nurbs") << "old";
    m_host.errors.clear();
    m_host.noEdit = true;
    ASSERT_EQ(Run(Activate_SaveNurbsSel, src, m_dir + "/kept.nurbs"), 0);
    EXPECT_EQ(m_host.errors.size(), 1u);
    std::ifstream in(m_dir + "/kept.nurbs");
    std::string old;
    in >> old;
    EXPECT_EQ(old, "old");
}

}  // namespace NurbsFileCmdTest

// "VR Send" and "VR ReStart" over the module: the record a layer becomes,
// read back through a bridge of this test's own, and the viewer start that
// fails where no viewer lies beside the module.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "bridge/ProcessBridge.h"
#include "bridge/ScenePayload.h"
#include "bridge/SceneBridge.h"
#include "headless_host/tests/HostScriptRun.h"
#include "headless_host/tests/NurbsScript.h"

namespace VrSendScriptTest {

using nurbs_script::Script;
using nurbs_script::Seg;

// The bridge of this process's runs, removed when the tests end.
struct TestBridge {
    BridgeNames names;
    TestBridge() {
        setenv("STAVORA_SCENE_BRIDGE", ("VrSend" + std::to_string(getpid())).c_str(), 1);
        names = SceneBridgeNames();
    }
    ~TestBridge() { ProcessBridge::Unlink(names); }
};
TestBridge& Bridge() {
    static TestBridge s_bridge;
    return s_bridge;
}

struct Sent : SceneObjectSink {
    std::vector<uint8_t> payload;
    std::vector<SceneObjectView> objs;
    void AddObject(const SceneObjectView& obj) override { objs.push_back(obj); }
};

// Runs the layer's script, then "VR Send"; the payload published, parsed.
void SendLayer(const std::string& layer, Sent& sent, std::string* errors = nullptr) {
    Bridge();
    testing::internal::CaptureStderr();
    headless_test::RunFresh(KEMDO_MODULE, "vrsend", "layer",
                            "object Scene\nlayer 1\n" + layer + "activate \"VR Send\"\n");
    const std::string err = testing::internal::GetCapturedStderr();
    if (errors)
        *errors = err;
    ProcessBridge reader(Bridge().names);
    const BridgeRead got = reader.BeginRead(2000);
    ASSERT_NE(got.view, nullptr) << err;
    sent.payload.assign(got.view, got.view + got.length);
    reader.EndRead();
    std::ostringstream parse;
    ParseScenePayload(sent.payload.data(), sent.payload.size(), sent, parse);
    EXPECT_EQ(parse.str(), "");
    ASSERT_EQ(sent.objs.size(), 1u);
}

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

float F32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

TEST(VrSendScript, AnEmptyLayerSendsA96ByteRecordWithTheMirrorMatrix) {
    Sent s;
    std::string errors;
    SendLayer("", s, &errors);
    EXPECT_EQ(s.payload.size(), 96u);
    const float want[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(s.objs[0].matrix[k], want[k]) << k;
    EXPECT_EQ(s.objs[0].id, 0u);
    // No viewer lies beside the module in the build: the start fails and
    // says why, the send goes on.
    EXPECT_NE(errors.find("Failed to start process. Error: 2\n"), std::string::npos) << errors;
}

TEST(VrSendScript, ARedCurveGivesRedLinePairsAndNoTriangles) {
    Script sc;
    Seg c;
    for (int k = 0; k < 4; ++k)
        c.pnts.push_back(sc.Point(k, k == 1 || k == 2 ? 1 : 0, 0));
    c.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    const int p = sc.Curve({c});
    sc.Tag(p, "COLR", "Red");
    Sent s;
    SendLayer(sc.text, s);
    const SceneObjectView& o = s.objs[0];
    EXPECT_EQ(o.triCount, 0u);
    EXPECT_EQ(o.colorCount, 0u);
    // Sixteen divisions of each iso interval.
    ASSERT_GT(o.lineCount, 0u);
    ASSERT_EQ(o.lineCount % 32, 0u);
    for (uint64_t i = 0; i < o.lineCount; ++i)
        EXPECT_EQ(U32(o.lines + 16 * i + 12), 0xF02020FFu) << i;
    // Pairs join end to start along the curve.
    for (uint64_t i = 1; i + 1 < o.lineCount; i += 2)
        EXPECT_EQ(std::memcmp(o.lines + 16 * i, o.lines + 16 * (i + 1), 12), 0) << i;
    EXPECT_EQ(F32(o.lines), 0.0f);
    EXPECT_EQ(F32(o.lines + 16 * (o.lineCount - 1)), 3.0f);
}

TEST(VrSendScript, AWhiteQuadGivesItsCornersReversedAndTwoWhiteColours) {
    Script sc;
    sc.Line("surface White 1 1 1");
    const int a = sc.Point(0, 0, 0), b = sc.Point(2, 0, 0), c = sc.Point(2, 1, 0), d = sc.Point(0, 1, 0);
    sc.Polygon("FACE", "White", {a, b, c, d});
    Sent s;
    SendLayer(sc.text, s);
    const SceneObjectView& o = s.objs[0];
    ASSERT_EQ(o.triCount, 6u);
    ASSERT_EQ(o.colorCount, 2u);
    EXPECT_EQ(U32(o.colors), 0xFFFFFFFFu);
    EXPECT_EQ(U32(o.colors + 4), 0xFFFFFFFFu);
    const float p[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    const int order[6] = {2, 1, 0, 0, 3, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(F32(o.tris + 32 * i), p[order[i]][0]) << i;
        EXPECT_EQ(F32(o.tris + 32 * i + 4), p[order[i]][1]) << i;
        // One normal for the face, and 8 zero bytes.
        EXPECT_EQ(std::abs(F32(o.tris + 32 * i + 20)), 1.0f) << i;
        EXPECT_EQ(U32(o.tris + 32 * i + 24) | U32(o.tris + 32 * i + 28), 0u);
    }
    // Its four edges as lines, without a sketch colour.
    ASSERT_EQ(o.lineCount, 8u);
    EXPECT_EQ(U32(o.lines + 12), 0xFFFFFFFFu);
}

TEST(VrSendScript, RestartStartsAViewerWhenNoneRuns) {
    testing::internal::CaptureStderr();
    headless_test::RunFresh(KEMDO_MODULE, "vrsend", "restart", "activate \"VR ReStart\"\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to start process. Error: 2\n");
}

}  // namespace VrSendScriptTest

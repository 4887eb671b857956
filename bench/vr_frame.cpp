// One frame of the viewer for both eyes on the CPU device (lavapipe) over
// the headless runtime, at the runtime's image size (512 x 512): wait,
// begin, input, cameras, acquire, upload, draw both eyes, release and end,
// with the building (a ring of walls, 1152 triangle vertices) in the
// buffers. Wall time, as the driver draws on threads of its own; the ratio
// is to the 11.1 ms budget of a 90 Hz headset.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "vr/viewer/SessionVR.h"
#include "vr/viewer/tests/BuffersVRTest.h"
#include "vr/viewer/tests/BuildingRecord.h"

namespace {

constexpr double kFrameBudget = 1.0 / 90.0;

void BM_VrFrame_Ours(benchmark::State& state) {
    BuffersVRCapacity capacity;
    capacity.meshUnits = 4096;
    capacity.heads = 64;
    capacity.commands = 64;
    SessionVR session(capacity);
    if (!session.IsValid()) {
        state.SkipWithError("no session on the headless runtime");
        return;
    }
    AddObjLowSC rec;
    buildingrecord::FillBuilding(rec);
    std::vector<uint8_t> payload;
    buffertest::Append(payload, rec);
    session.Buffers().ReceivePayload(payload.data(), payload.size());
    FrameLoop loop(session);
    if (!loop.Ok() || !loop.Step()) {
        state.SkipWithError("the frame loop did not start");
        return;
    }
    for (auto _ : state)
        if (!loop.Step()) {
            state.SkipWithError("a frame failed");
            break;
        }
}
BENCHMARK(BM_VrFrame_Ours)->UseRealTime()->Unit(benchmark::kMillisecond);

// The budget as a row of its own, so that the ratio machinery compares.
void BM_VrFrame_Budget(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(kFrameBudget);
}
BENCHMARK(BM_VrFrame_Budget)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The project's runtime and the CPU driver, unless the caller names others.
    setenv("XR_RUNTIME_JSON", STAVORA_XR_RUNTIME_JSON, 0);
    setenv("VK_ICD_FILENAMES", STAVORA_LVP_ICD, 0);
    return benchratio::RunWithComparisons(
        argc, argv, {benchratio::Comparison{"BM_VrFrame", "Budget", "90 Hz budget", true, nullptr, true}});
}

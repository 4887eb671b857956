// Owning containers, strings and paths against the standard library and libc:
// appends with a growth step, the stored form of a string list, text
// appending, wildcard matching and path joining.

#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "foundation/DynamicString.h"

namespace {

// Times the project's containers, strings and paths, mostly beside a library counterpart run with
// the same arguments, so two rows can be read as a pair. The append and path rows build their
// object afresh inside the timed loop, so its allocation and destruction count too. The wildcard
// rows and the string list prepare their input before the loop.
struct Node {
    double v[4] = {};
};

void BM_ContainerAppend(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        Container<Node> c;
        for (int i = 0; i < n; ++i)
            c += new Node;
        benchmark::DoNotOptimize(c.items);
    }
    st.SetItemsProcessed(st.iterations() * n);
}

// The vector gets no reserve call, so its regrowth, one allocation per node and the freeing of all
// n nodes are part of the time.
void BM_StdVectorUniquePtrAppend(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        std::vector<std::unique_ptr<Node>> c;
        for (int i = 0; i < n; ++i)
            c.push_back(std::make_unique<Node>());
        benchmark::DoNotOptimize(c.data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_StringListRoundTrip(benchmark::State& st) {
    const int n = int(st.range(0));
    Container<DynamicString<char>> c;
    for (int i = 0; i < n; ++i) {
        DynamicString<char>* s = new DynamicString<char>;
        // With the registered n of 1000 the longest text is "layer name 999", 14 characters, well
        // under the 32 given here.
        s->Printf(32, "layer name %d", i);
        c.Add(s, n);
    }
    for (auto _ : st) {
        MemBlock m;
        MemBlockW w(m);
        ContExport(c, w);
        MemBlockR r(m);
        // A new target for each pass, so every import starts from an empty container and strings
        // do not pile up between passes.
        Container<DynamicString<char>> back;
        benchmark::DoNotOptimize(ContImport(back, r, 0));
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_DynamicStringAddString(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        DynamicString<char> s;
        for (int i = 0; i < n; ++i)
            s.AddString("piece/");
        benchmark::DoNotOptimize(s.Data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

void BM_StdStringAppend(benchmark::State& st) {
    const int n = int(st.range(0));
    for (auto _ : st) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "piece/";
        benchmark::DoNotOptimize(s.data());
    }
    st.SetItemsProcessed(st.iterations() * n);
}

const char* const kNames[] = {"wall_left.s3d", "roof.s3d2", "readme.txt", "stairs_spiral_2.s3d",
                              ".s3d",          "a/b/c.s3d", "window.S3D", "door_frame_double.s3d"};

void BM_CmpWildcards(benchmark::State& st) {
    // Built once before timing, so that the loop measures matching and not string construction.
    std::vector<DynamicString<char>> names(std::begin(kNames), std::end(kNames));
    for (auto _ : st)
        for (const auto& s : names)
            benchmark::DoNotOptimize(s.CmpWildcards("*.s3d"));
    st.SetItemsProcessed(st.iterations() * int64_t(names.size()));
}

void BM_Fnmatch(benchmark::State& st) {
    // With flags 0 the star also takes slashes and a leading dot, and case counts: "a/b/c.s3d" and
    // ".s3d" match, "window.S3D" does not. Five of the eight names match.
    for (auto _ : st)
        for (const char* s : kNames)
            benchmark::DoNotOptimize(fnmatch("*.s3d", s, 0));
    st.SetItemsProcessed(st.iterations() * int64_t(std::size(kNames)));
}

void BM_PathJoin(benchmark::State& st) {
    for (auto _ : st) {
        Path<char> p("/home/user/Library/Preferences");
        p.JoinPath("Stavora").JoinPath("/presets/").JoinPath("walls.kemdo");
        benchmark::DoNotOptimize(p.Data());
    }
}

void BM_StdFilesystemPathJoin(benchmark::State& st) {
    for (auto _ : st) {
        std::filesystem::path p("/home/user/Library/Preferences");
        p /= "Stavora";
        // No leading slash here, unlike the piece in BM_PathJoin: appending an absolute path with
        // /= would discard everything joined so far.
        p /= "presets/";
        p /= "walls.kemdo";
        benchmark::DoNotOptimize(p.c_str());
    }
}

}  // namespace

BENCHMARK(BM_ContainerAppend)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdVectorUniquePtrAppend)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StringListRoundTrip)->Arg(1000);
// Each piece is 6 characters, so the final strings hold 600 and 60000 characters.
BENCHMARK(BM_DynamicStringAddString)->Arg(100)->Arg(10000);
BENCHMARK(BM_StdStringAppend)->Arg(100)->Arg(10000);
BENCHMARK(BM_CmpWildcards);
BENCHMARK(BM_Fnmatch);
BENCHMARK(BM_PathJoin);
BENCHMARK(BM_StdFilesystemPathJoin);

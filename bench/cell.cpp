// Cell trees: class tests by key walk, export and import of an option-tree
// sized hierarchy, and deep cloning.

#include <benchmark/benchmark.h>

#include <memory>

#include "data_structures/cell/cell.h"
#include "servers/table/CellClasses.h"

namespace {

// An option set of a typical size: a dozen values.
class BenchSet : public HCell {
    CELL_DECLARE_KEYS(HCell, "BenchSet")
    static Cell* Create() { return new BenchSet; }
    BenchSet() { AllocTags(); }
    // The constructor calls this, and the count check makes a further call do nothing, so the tags
    // are not added twice.
    void AllocTags() override {
        if (TagCount() > 0)
            return;
        static const char* const names[] = {"Width", "Height", "Depth", "Count", "Mode",  "Angle",
                                            "On",    "Name",   "Step",  "Gap",   "Index", "Scale"};
        // The kind follows the index and not the name: tag 1, Height, is an IntCell holding 1, tag
        // 2, Depth, a DblCell holding 1.0, and tag 3, Count, a BoolCell. Twelve tags give three of
        // each kind.
        for (int i = 0; i < 12; ++i) {
            Cell* c;
            switch (i % 4) {
                case 0:
                    c = new DistCell;
                    break;
                case 1:
                    c = new IntCell(i);
                    break;
                case 2:
                    c = new DblCell(i * 0.5);
                    break;
                default:
                    c = new BoolCell(true);
                    break;
            }
            AddTag(names[i], c);
        }
    }
};

// A tree of 100 sets under one root, as the option tree holds.
std::unique_ptr<HCell> MakeTree() {
    auto root = std::make_unique<HCell>();
    char name[16];
    for (int i = 0; i < 100; ++i) {
        WSPrintf(name, int(sizeof(name)), "Set%d", i);
        root->AddTag(name, new BenchSet);
    }
    return root;
}

// Each benchmark calls this before it makes cells, since a filter may run any one of them alone.
void Setup() {
    RegisterCellClasses();
    Cell::Register<BenchSet>();
}

void BM_IsInheritedDeepWalk(benchmark::State& state) {
    Setup();
    BenchSet s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.IsInherited(Cell::kCellKey));
}
BENCHMARK(BM_IsInheritedDeepWalk);

void BM_ExportTree(benchmark::State& state) {
    Setup();
    auto tree = MakeTree();
    for (auto _ : state) {
        // A new block each round, so each export starts from an empty one; its growth is part of
        // the time.
        MemBlock m;
        MemBlockW w(m);
        tree->Export(w);
        benchmark::DoNotOptimize(m.GetSize());
    }
}
BENCHMARK(BM_ExportTree);

void BM_ImportTree(benchmark::State& state) {
    Setup();
    auto tree = MakeTree();
    MemBlock m;
    MemBlockW w(m);
    tree->Export(w);
    for (auto _ : state) {
        // The block is filled once before the loop; a new reader starts each import at its
        // beginning.
        MemBlockR r(m);
        benchmark::DoNotOptimize(tree->Import(r, kCellDataVersion));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(m.GetSize()));
}
BENCHMARK(BM_ImportTree);

void BM_CloneHierarchyWide(benchmark::State& state) {
    Setup();
    HCell root;
    // The children all hang directly under the root. With the argument 10000 and twelve tags in
    // each set, a clone copies 120,000 tag cells.
    for (int i = 0; i < state.range(0); ++i)
        root.MoveChild(new BenchSet, root.ChildCount() + 1);
    for (auto _ : state) {
        // The clone is freed at the end of the round, so its destruction is timed too.
        std::unique_ptr<HCell> c(HCell::CloneHierarchy(root));
        benchmark::DoNotOptimize(c.get());
    }
}
BENCHMARK(BM_CloneHierarchyWide)->Arg(100)->Arg(10000);

void BM_DirtyRefreshCycle(benchmark::State& state) {
    Setup();
    auto tree = MakeTree();
    HCell* set = static_cast<HCell*>(tree->GetTagTM(50)->GetM());
    // Settles the newly built tree first, so that a round's Refresh has just one changed value to
    // deal with. Tag 1 has to stay an IntCell, as the loop writes through its IntDirt pointer
    // unchecked.
    tree->Refresh();
    for (auto _ : state) {
        *set->GetTagTM(1)->IntDirt() += 1;
        tree->Refresh();
    }
}
BENCHMARK(BM_DirtyRefreshCycle);

}  // namespace

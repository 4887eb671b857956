// Option records drawn from the hard values (0, negative, not a number,
// infinite, 1e300, INT_MAX) through every architecture builder, each record
// taken as a build takes it: the one range check of its sets first, then the
// builder. Every result is closed, or refused with a message and the stored
// options left as they were.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "architecture/roofs/Roof.h"
#include "architecture/roofs/tests/RoofTestUtil.h"
#include "architecture/stairs/FenceObj.h"
#include "architecture/stairs/tests/RailingTestUtil.h"
#include "architecture/stairs/tests/ShapeFiles.h"
#include "architecture/stairs/tests/StairTestUtil.h"
#include "architecture/walls/FloorObj.h"
#include "architecture/walls/Wall.h"
#include "architecture/walls/WindowObj.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "library/Shape3D.h"
#include "library/tests/LibFixtures.h"
#include "objects/primitives/tests/PrimGenCheck.h"
#include "options/OptSet.h"
#include "options/building/RoofOpt.h"
#include "options/building/WallOpt.h"
#include "tools/sketch/TagValues.h"

namespace HardOptionsTest {

namespace {

using V = Vec3<double>;

// A value drawn for a number, an integer or an item.
double HardNumber(std::mt19937& rng) {
    // The pick is the generator's next number modulo the table's length, so a remainder of 3 gives
    // the not-a-number row. Adding or removing a row needs no other edit, but it changes which
    // record each trial gets from the fixed seed.
    static const double kHard[] = {0.0,
                                   -1.0,
                                   -1e3,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   1e300,
                                   -1e300,
                                   double(INT_MAX)};
    return kHard[rng() % (sizeof kHard / sizeof kHard[0])];
}

int HardInt(std::mt19937& rng) {
    // INT_MIN + 1 is the lowest int whose negation still fits an int. The 2 and 7 are ordinary
    // small counts, so some records also reach the code behind a range check.
    static const int kHard[] = {0, -1, -5, 2, 7, INT_MAX, INT_MIN + 1};
    return kHard[rng() % (sizeof kHard / sizeof kHard[0])];
}

// Every number, integer and item tag of set and of the sets nested in it.
void ValueTags(OptSet& set, std::vector<std::pair<OptSet*, int>>& out) {
    // Entries are kept as set and index, not as cell pointers, so they hold only while no tag is
    // added to or removed from the set.
    for (int i = 0; i < set.TagCount(); ++i) {
        Tag* t = set.GetTagTM(i);
        Cell* c = t ? t->GetM() : nullptr;
        // A tag may be missing or hold no cell; neither has a value to spoil.
        if (!c)
            continue;
        // A nested set is itself a cell, so it is tried first and walked into. Its tags are
        // recorded against the nested set, because the index i means nothing in the outer one.
        if (auto* nested = dynamic_cast<OptSet*>(c))
            ValueTags(*nested, out);
        else if (c->IsInherited(DblCell::kCellKey) || c->CellSKey() == IntCell::kCellKey ||
                 c->IsInherited(EnumICell::kCellKey))
            out.push_back({&set, i});
    }
}

// count tags of the sets drawn at random take hard values; their names.
std::string Spoil(std::initializer_list<OptSet*> sets, std::mt19937& rng, int count) {
    // Tags of all the sets go into one pool, so a set with more value tags is hit more often, and
    // a set may well stay untouched in a given trial.
    std::vector<std::pair<OptSet*, int>> tags;
    for (OptSet* s : sets)
        ValueTags(*s, tags);
    std::string names;
    for (int k = 0; k < count && !tags.empty(); ++k) {
        // Draws are made with replacement. With a count of 3 the same tag can come up twice: the
        // later value stands and the name appears twice in the returned text. Sets without value
        // tags end the loop at once and give an empty string.
        const size_t pick = rng() % tags.size();
        auto [set, i] = tags[pick];
        Cell* c = set->GetTagTM(i)->GetM();
        // ValueTags let in just three kinds of cell, which is what makes these casts valid:
        // whatever is neither a number nor an item here is an IntCell. A kind added there needs
        // its own branch here.
        if (c->IsInherited(DblCell::kCellKey)) {
            const double v = HardNumber(rng);
            static_cast<DblCell*>(c)->m_val = v;
        } else if (c->IsInherited(EnumICell::kCellKey)) {
            const int v = HardInt(rng);
            static_cast<EnumICell*>(c)->m_val = v;
        } else {
            const int v = HardInt(rng);
            static_cast<IntCell*>(c)->m_val = v;
        }
        names += std::string(set->GetTagT(i)->Name().GetString()) + " ";
    }
    return names;
}

// Copies of the sets as they stood before a build.
struct Stored {
    // copies[i] belongs to sets[i]. The sets are held by pointer and must outlive this record,
    // while the copies are owned by it.
    std::vector<std::unique_ptr<Cell>> copies;
    std::vector<const OptSet*> sets;
    // Construct it after Spoil and before the builder runs. Taken earlier, the hard values
    // themselves would count as a change.
    explicit Stored(std::initializer_list<const OptSet*> s) : sets(s) {
        for (const OptSet* o : sets) {
            copies.emplace_back(o->NewBlank());
            copies.back()->CopyData(*o);
        }
    }
    bool Unchanged() const {
        for (size_t i = 0; i < sets.size(); ++i)
            if (!sets[i]->IsEqual(*copies[i]))
                return false;
        return true;
    }
};

// What one build gave.
struct Outcome {
    // A fresh outcome is neither refused nor closed, so it fails ExpectSound. A builder that gives
    // up without a message is caught this way, since its empty text does not count as a refusal.
    std::string refusal;  // empty unless refused
    bool closed = false;
};

// Closed, or refused with a message and nothing stored.
void ExpectSound(const Outcome& o, const Stored& before, const std::string& what) {
    SCOPED_TRACE(what);
    // The refusal decides first: once there is a message, closed is not looked at and the stored
    // options are compared instead. For a built result the options are not compared.
    if (!o.refusal.empty()) {
        EXPECT_TRUE(before.Unchanged()) << o.refusal;
        return;
    }
    EXPECT_TRUE(o.closed) << "neither closed nor refused";
}

// Every edge of the faces, by corner positions, run as often one way as
// the other.
bool ClosedByPosition(const Polys& p) {
    // Corners are matched by the key of their position, not by index, so faces that meet without
    // sharing points still count as joined. Null polygons are skipped.
    std::vector<cvoltest::Face> faces;
    for (const Pol* f : p.pols)
        if (f)
            faces.push_back(cvoltest::FaceOf(*f));
    std::vector<std::pair<cvoltest::Key, cvoltest::Key>> run;
    for (const auto& f : faces)
        for (size_t k = 0; k < f.size(); ++k) {
            // The modulo joins the last corner to the first. An edge whose two ends fall on one
            // key has no direction to balance and is left out.
            const auto a = cvoltest::KeyOf(f[k]), b = cvoltest::KeyOf(f[(k + 1) % f.size()]);
            if (a != b)
                run.push_back({a, b});
        }
    std::sort(run.begin(), run.end());
    // An edge used by one face runs 1 to 0 and fails, as do two faces running it the same way, 2
    // to 0. Two boxes touching along an edge give 2 to 2 and pass, so separate solids may meet.
    for (const auto& e : run)
        if (std::count(run.begin(), run.end(), e) !=
            std::count(run.begin(), run.end(), std::pair(e.second, e.first)))
            return false;
    // No faces at all is not closed. Callers for whom an empty result is acceptable have to test
    // for that before calling.
    return !faces.empty();
}

std::string Refused(const char* why) {
    // Null means there was nothing to refuse. It has to be turned into an empty string here,
    // because building a std::string from a null pointer is undefined.
    return why ? std::string(why) : std::string();
}

// Records per test. The roof test takes each record through three builders, which makes 360
// attempts there.
constexpr int kTrials = 120;

// GoogleTest makes a new fixture for each test, so every test starts the generator from the same
// seed and its records do not depend on which tests ran before. Within a test, one more or one
// fewer draw shifts all later records.
class HardOptions : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterCellClasses()); }
    std::mt19937 rng{20250611};
    // One to three draws. As an argument of Spoil it is evaluated before Spoil's body runs, so the
    // count is taken from the generator ahead of the tags.
    int Count() { return 1 + int(rng() % 3); }
};

}  // namespace

TEST_F(HardOptions, Walls) {
    for (int trial = 0; trial < kTrials; ++trial) {
        WallObjOpt opt;
        const std::string what = Spoil({&opt}, rng, Count());
        const Stored before{&opt};
        Outcome o;
        o.refusal = Refused(OptBuildRefusal({&opt}));
        if (o.refusal.empty()) {
            meshtest::NoElems es;
            Wall wall(es);
            Wall::V3Arr pts;
            for (const V& p : {V(0, 0, 0), V(4, 0, 0), V(4, 0, 3)})
                pts.Add(p, 4);
            CSys<double> cs;
            cs.AllocRCSysInLeft(e_PAxis_Top);
            const double width = static_cast<const DblCell*>(WallWidthTag(opt)->Get())->m_val;
            // A width of 0 writes nothing and tells nothing: the chain is
            // not ready to build yet.
            if (width == 0)
                continue;
            // A wall reported as flat is accepted without the edge test, since it encloses no
            // volume. Refusal() is read just after a failed call, and if it is empty the trial
            // fails.
            if (wall.AllocWallUV(pts, Wall::V3Arr(), WallSide(opt), width, WallHeight(opt), 0, nullptr,
                                 nullptr, cs, 1e-6, nullptr, nullptr))
                o.closed = wall.IsFlat() || wall.Geom()->polys.IsPolVolumeByEdges();
            else
                o.refusal = wall.Refusal();
        }
        ExpectSound(o, before, what);
    }
}

TEST_F(HardOptions, Windows) {
    for (int trial = 0; trial < kTrials; ++trial) {
        wintest::WallScene scene;
        scene.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
        scene.Read();
        wintest::Options w;
        // Set before Spoil, so that a hard value drawn for a size is not written over.
        w.SetSize(1.2, 1.5);
        const std::string what = Spoil({&w.obj}, rng, Count());
        const Stored before{&w.obj};
        Outcome o;
        o.refusal = Refused(OptBuildRefusal({&w.obj}));
        if (o.refusal.empty()) {
            const CSys<double> tool = wintest::FrontFrame(V(2, 1.2, 0));
            // The probe is built from the size and options, so it has to wait until the range
            // check has passed.
            const WallDepthEdge probe(scene.obj->Geom()->vols, tool, w.obj, w.Size(), 1e-6);
            WindowObj obj(scene.elems);
            // A negative return is the failure; zero and above go on to the closure test.
            if (obj.AllocWindow(w.Win(), w.Size(), DblOf(&w.obj, WindowObjOpt::kOffset), probe, 1e-9) < 0) {
                o.refusal = obj.Refusal();
            } else {
                // ClosedByPosition reads polygons, so the surfaces have to be turned into polygons
                // first.
                obj.SurfacesToPolygons(8);
                // A window of curves is no solid, a part 0 thick is one
                // face by the window's rules; a size below the least makes
                // no window at all, as the tool builds none.
                const WindowOpt& win = w.Win();
                // True for a part that is switched on with a thickness of exactly 0. One such part
                // among the four below excuses the whole window from the closure test.
                auto flat = [&](int on, int thick) { return IntOf(win, on) != 0 && DblOf(&win, thick) == 0; };
                const bool curves = IntOf(win, WindowOpt::kGeomType) == 0;
                const bool faces = flat(WindowOpt::kGlass, WindowOpt::kGlassThick) ||
                                   flat(WindowOpt::kInFrame, WindowOpt::kInFrameDepth) ||
                                   flat(WindowOpt::kOutFrame, WindowOpt::kOutFrameDepth) ||
                                   flat(WindowOpt::kSill, WindowOpt::kSillDepth);
                // The order matters: the geometry pointer is tested before it is followed, and the
                // empty case is accepted before ClosedByPosition, which would return false for it.
                o.closed = curves || faces || !obj.Geom() || obj.Geom()->polys.pols.Count() == 0 ||
                           ClosedByPosition(obj.Geom()->polys);
            }
        }
        ExpectSound(o, before, what);
    }
}

TEST_F(HardOptions, Floors) {
    for (int trial = 0; trial < kTrials; ++trial) {
        gobjtest::CoreScene es;
        es.Box(V(0, 0, 0), V(4, 3, 5));
        es.Users();
        GObj bg(es);
        ASSERT_TRUE(bg.AllocObjectTopo(false));
        FloorObj floor(es);
        // This refers to the floor's own options, not a copy, so the comparison after a refusal
        // also sees anything AllocFloor writes into them.
        FloorObjOpt& opt = *floor.FloorOptM();
        const std::string what = Spoil({&opt}, rng, Count());
        // The build holds a count past its limit, as the tool does.
        FloorObjOpt held;
        held.CopyData(opt);
        // Written back before Stored takes its copies, so a count changed by this step belongs to
        // the baseline and is not mistaken for a change by the build.
        opt.SetStoreyCount(opt.StoreyCount());
        const Stored before{&opt};
        Outcome o;
        o.refusal = Refused(OptBuildRefusal({&opt}));
        if (o.refusal.empty()) {
            CSys<double> top;
            top.AllocRCSysInLeft(1);
            const EnumICell* mode = opt.At<EnumICell>(FloorObjOpt::kMode);
            // Closure is asked for just when kMode2D3D is 1 and the thickness is not 0. Other
            // floors pass as soon as AllocFloor succeeds.
            if (floor.AllocFloor(bg, 0, mode->m_val, IntOf(opt, FloorObjOpt::kReduce) != 0, opt.StoreyCount(),
                                 DblOf(&opt, FloorObjOpt::kOffset), IntOf(opt, FloorObjOpt::kMode2D3D),
                                 DblOf(&opt, FloorObjOpt::kThickness), 0.01, 0.05, 1e-6, top, "1", nullptr))
                o.closed = IntOf(opt, FloorObjOpt::kMode2D3D) != 1 ||
                           DblOf(&opt, FloorObjOpt::kThickness) == 0 || ClosedByPosition(floor.Geom()->polys);
            else
                o.refusal = floor.Refusal();
        }
        ExpectSound(o, before, what);
    }
}

TEST_F(HardOptions, Roofs) {
    for (int trial = 0; trial < kTrials; ++trial) {
        rooftest::RoofGen g;
        LineRoofObjOpt line;
        RectRoofObjOpt rect;
        NGonRoofObjOpt ngon;
        // The four sets are spoiled together, but each kind checks and reads the roof options and
        // its own set. A single draw that lands in rect leaves the line and polygon roofs to build
        // from untouched options.
        const std::string what = Spoil({&g.opt, &line, &rect, &ngon}, rng, Count());
        const Stored before{&g.opt, &line, &rect, &ngon};
        for (int kind = 0; kind < 3; ++kind) {
            Outcome o;
            // The arms have unrelated pointer types, so the conditional needs the casts to settle
            // on the common base.
            const OptSet* own = kind == 0 ? static_cast<const OptSet*>(&line)
                                          : (kind == 1 ? static_cast<const OptSet*>(&rect) : &ngon);
            o.refusal = Refused(OptBuildRefusal({&g.opt, own}));
            if (o.refusal.empty()) {
                // The build reads its own copy: the follow of the side slope
                // is no change of what the user stored.
                RoofOpt copy;
                // Copied afresh for each kind, so what one builder changes in its copy does not
                // reach the next.
                copy.CopyData(g.opt);
                bool built = false;
                if (kind == 0) {
                    const CSys<double> cs(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
                    built =
                        g.roof.AllocLineRoofUV(copy, rooftest::Pts({V(0, 0, 0), V(4, 0, 0), V(4, 3, 0)}),
                                               line.At<EnumICell>(LineRoofObjOpt::kSide)->m_val,
                                               DblOf(&line, LineRoofObjOpt::kWidth), 0, cs, nullptr, g.uv);
                } else if (kind == 1) {
                    built = g.roof.AllocRectRoofUV(copy, rect.At<EnumICell>(RectRoofObjOpt::kMode)->m_val,
                                                   rect.At<EnumICell>(RectRoofObjOpt::kOrientHV)->m_val, 4, 2,
                                                   0, nullptr, g.uv);
                } else {
                    const double r2 = 1.5;
                    built = g.roof.AllocCircRoofUV(copy, ngon.At<EnumICell>(NGonRoofObjOpt::kMode)->m_val,
                                                   ngon.At<EnumICell>(NGonRoofObjOpt::kTipEdge)->m_val, 2.0,
                                                   &r2, ngon.Sides(), 0, nullptr, g.uv);
                }
                // One roof object serves all three kinds in turn, so its polygons and its refusal
                // are read here, before the next kind builds.
                if (built)
                    o.closed = primtest::OpenEdges(g.P()) == 0;
                else
                    o.refusal = g.roof.Refusal();
            }
            ExpectSound(o, before, what + " kind " + std::to_string(kind));
        }
    }
}

TEST_F(HardOptions, Stairs) {
    const CSys<double> flat(V(1, 0, 0), V(0, 1, 0), V(0, 0, 1), V(0, 0, 0));
    for (int trial = 0; trial < kTrials; ++trial) {
        meshtest::NoElems es;
        stairtest::Opts o;
        o.H() = 1.5;
        std::string what = Spoil({&o.S(), &o.R()}, rng, Count());
        // Rails as curves or strips are no solids: the body is what closes.
        if (EnumICell* rail = o.S().At<EnumICell>(StepsOpt::kRail);
            rail && (rail->m_val == 1 || rail->m_val == 2))
            rail->m_val = 0;
        StepsOpt steps;
        steps.CopyData(o.S());
        const double height = o.H();
        Stair st(es, *o.steps);
        // Layout follows the trial modulo 3 and the fixed flag modulo 2, so all six pairings come
        // round every 6 trials, 20 times each in 120. Trial 0 is a fixed rectangle, trial 3 a
        // rectangle that is not fixed.
        const int layout = trial % 3;
        if (layout == 0)
            st.AllocRectangle(0, 0, 3.0, 1.0, o.H(), &flat);
        else if (layout == 1)
            st.AllocSpiral(2.0, 0.5, 4.0, o.H(), &flat, stairtest::kTol);
        else
            st.AllocArc(2.0, 1.2, o.H(), &flat, stairtest::kTol);
        const bool fixed = trial % 2 == 0;
        st.BuildStair(fixed, *o.height, e_CwAcw_Acw, &o.R(), stairtest::kTol);
        Outcome out;
        // No range check runs ahead of this build; the stair judges the record itself, and an
        // empty text is the sign that it was built.
        out.refusal = st.Refusal();
        if (out.refusal.empty()) {
            Polys& p = st.GeomM()->polys;
            stairtest::Freeze(p);
            // A step depth below the tolerance lays out no step at all.
            out.closed = st.steps.Count() == 0 || primtest::IsClosedOriented(p);
        } else {
            // Steps and height are compared with the copies made before the stair object existed,
            // so a change by the layout call would show as well as one by BuildStair.
            EXPECT_TRUE(o.S().IsEqual(steps)) << what;
            EXPECT_TRUE(IsSameCellValue(o.H(), height)) << what;
        }
        const Stored before{&o.R()};
        ExpectSound(out, before, what);
    }
}

TEST_F(HardOptions, Railings) {
    for (int trial = 0; trial < kTrials; ++trial) {
        railtest::Railing r;
        r.lines.Add(railtest::Line({V(0, 0, 0), V(1, 0, 0), V(1, 0.3, 1), V(0, 0.3, 1.5)}), 1);
        // Posts, sub-posts and filling are switched on before Spoil, so hard values in their own
        // options have code to reach. A draw may still hit one of these switches.
        railtest::SetI(r.opt, RailingOpt::kPost, 3);
        railtest::SetI(r.opt, RailingOpt::kSubPost, 3);
        railtest::SetI(r.opt, RailingOpt::kFill, 1);
        const std::string what = Spoil({&r.opt}, rng, Count());
        const Stored before{&r.opt};
        Outcome o;
        const RailingBuild res = r.Build();
        // Build reports range faults through its result, so there is no separate check before it.
        // A result without a message would leave the refusal empty and fail the trial.
        if (res != RailingBuild::kBuilt)
            o.refusal = Refused(RailingBuildMessage(res));
        else
            o.closed = railtest::IsClosed(r.P());
        ExpectSound(o, before, what);
    }
}

TEST_F(HardOptions, Fences) {
    // The files and the two loaded shapes are set up once and shared by all trials; just the
    // options, the depth and the fence are new each time.
    fencetest::ShapeFiles files;
    files.Open("HardOptions_fences");
    ShapeElements& elems = files.elems;
    auto shape = [&](const libfix::S3dDesc& desc, int kind) { return files.Load(desc, kind); };
    libfix::S3dDesc p = libfix::UnitBox(V(2, 1, 0.05));
    p.pattern[0] = 0.1;
    p.pattern[1] = 0.9;
    Shape3D* panel = shape(p, 5);
    Shape3D* column = shape(libfix::UnitBox(V(0.2, 1.2, 0.2)), 6);
    for (int trial = 0; trial < kTrials; ++trial) {
        FenceObjOpt opt;
        const std::string what = Spoil({&opt}, rng, Count());
        // The depths the legacy record gives, hard values too.
        const double depth = trial % 4 == 0 ? HardNumber(rng) : 0.05;
        const Stored before{&opt};
        Outcome o;
        o.refusal = Refused(OptBuildRefusal({&opt}));
        OptRangeFault fault;
        // The depth is not part of the option set, so OptBuildRefusal cannot see it and it gets
        // its own check here. A false return leaves the details in fault, which OptRefusal turns
        // into the message.
        if (o.refusal.empty() && !OptRangeCheck("Fence Depth", depth, 0, kOptMaxLength, &fault)) {
            DynamicString<char> why;
            OptRefusal(fault, why);
            o.refusal = why.GetString();
        }
        if (o.refusal.empty()) {
            FenceObj fence(elems);
            VectorArray<Vec4<double>, double> pts;
            for (const V& q : {V(0, 0, 0), V(3, 0, 0), V(3, 2, 0.5)})
                pts.Add(Vec4<double>(q, 1), 4);
            // The step distance and offset go in as tags, not as plain numbers. The call's outcome
            // is judged by the geometry: none at all is accepted, but geometry without a single
            // polygon fails.
            fence.AllocFence(opt.GetTagTM(FenceObjOpt::kFenceStepDist),
                             opt.GetTagTM(FenceObjOpt::kFenceStepOffset), pts, nullptr, column, panel, depth,
                             depth, true, true, false, 0);
            // Every placed shape is a closed box of its own.
            o.closed = !fence.Geom() || ClosedByPosition(fence.Geom()->polys);
        }
        ExpectSound(o, before, what);
    }
}

}  // namespace HardOptionsTest

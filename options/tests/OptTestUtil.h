#pragma once
// Shared checks of the option-set tests: a set's tags against a table of
// expected rows, scrambling every value, and stored round trips.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "data_structures/cell/BMaterial.h"
#include "data_structures/cell/cell.h"
#include "data_structures/cell/tests/CellTestUtil.h"
#include "foundation/system/SysIO.h"
#include "foundation/system/tests/SystemTestSysIO.h"
#include "servers/table/CellClasses.h"
#include "options/OptSet.h"

// A host whose unit is not the metre.
class ScaledOsSys : public OsSys {
public:
    explicit ScaledOsSys(double s) : m_scale(s) {}
    double UnitsScale() override { return m_scale; }
    void PlatfToMeters(double& v) override { v *= m_scale; }
    void MetersToPlatf(double& v) override { v /= m_scale; }

private:
    double m_scale;
};

class OptTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCellClasses(); }
    void TearDown() override { g_os_sys.ResetObj(); }
    // Runs the rest of the test with a host-unit scale.
    void UseScale(double s) { g_os_sys.MoveObj(new ScaledOsSys(s)); }
};

// The same with a recording stand-in for the system services.
class OptSysTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        m_sys = new TestSysIO;
        g_sys.MoveObj(m_sys);
    }
    void TearDown() override {
        g_sys.ResetObj();
        OptTest::TearDown();
    }
    TestSysIO* m_sys = nullptr;
};

// One expected tag: name, child class, value (metres for a DistCell, item
// for an enumeration; ignored for texts, materials and nested sets), option
// flag, whether a reset keeps the tag as it stands, and the components of a
// vector cell (zeros when none are given).
struct OptExpect {
    const char* name;
    uint64_t key;
    double value = 0.0;
    bool opt = false;
    bool keep = false;
    std::vector<double> vec = {};
};

inline constexpr double kNoNumber = std::numeric_limits<double>::quiet_NaN();

double CellNumber(const Cell* c);

double HostScale();

// The stored number a row's value stands for.
double ExpectedNumber(const OptExpect& e);

bool IsNumberKey(uint64_t key);

// The components of a vector cell; empty for any other cell.
std::vector<double> CellVector(const Cell* c);

// The components a row expects of a vector cell of that class.
std::vector<double> ExpectedVector(const OptExpect& e);

// Names, order, child classes, option flags and values; skipKept leaves the
// values of keep rows alone (after a reset they hold what they held).
void ExpectTags(const HCell& set, const std::vector<OptExpect>& rows, bool skipKept = false);

// Writes a value into every tag that no default of the tables holds; nested
// sets are scrambled through.
void Scramble(HCell& set);

// Keep rows still hold the scrambled values.
void ExpectKeptScrambled(const HCell& set, const std::vector<OptExpect>& rows);

// The nested set a reset should leave in row r of a set's table: a fresh set
// of the class put through the same scramble, then the row's form.
SObject<Cell> ExpectedNestedReset(const OptRow& r, uint64_t key);

// The set's table tells the truth about its reset: each row's form is what
// DefaultTags does with the tag. before holds the tags' cells as scrambled,
// after a refresh; set is the same set after DefaultTags.
void ExpectResetAsTheTableSays(const OptSet& set, const std::vector<SObject<Cell>>& before,
                               const std::vector<OptExpect>& rows);

std::vector<unsigned char> OptBytes(const Cell& c);

inline bool ImportBytes(Cell& c, const std::vector<unsigned char>& bytes) {
    return ImportBytes(c, bytes, kCellDataVersion);
}

struct OptCase {
    uint64_t key;
    std::vector<OptExpect> rows;
};

// The whole contract of one set class: built by key with its tags and initial
// values, every tag dirty; a reset after scrambling gives the defaults back
// and leaves keep tags alone; a scrambled set round-trips equal and byte for
// byte.
void CheckOptCase(const OptCase& c);

struct OptVersion {
    uint64_t key;
    double version;
};

// Each class by key: its data version, a plain set (HCell base when asked),
// no legacy names (its first tag's name finds no old entry).
void ExpectVersionsNoLegacy(std::initializer_list<OptVersion> cases, bool plainBase = true);

// Every case's tags again with lengths under another host scale.
void ExpectTagsAtScale(const std::vector<OptCase>& cases);

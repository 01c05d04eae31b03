/*
 * Checks the experiment model: how levels and treatments are inserted, pruned, looked up,
 * compared, copied, deleted and cut to their capacity. The helpers build experiments whose
 * thirteen factor lists hold numbered levels, and read the numbers back for comparison. Treatments
 * point to levels by number through their factor columns, so most checks set columns, run a model
 * function and look at which levels remain or changed. The column table and the list of all levels
 * must keep the same factor order, because the level-use test pairs them by index.
 */
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "expedit/core/model.hpp"
#include "recorder.hpp"

using namespace expedit;
using expedittest::RecordingReporter;

namespace {

// Serves every list whose elements have a level member. Treatments carry their number in N, so
// their order is collected by hand.
template <class Level>
std::vector<int> numbers(const std::list<Level>& levels) {
    std::vector<int> out;
    for (const auto& lv : levels) out.push_back(lv.level);
    return out;
}

template <class Level>
Level numbered(int n) {
    // Everything but the number keeps its default, so two results for the same n compare equal.
    Level lv;
    lv.level = static_cast<int16_t>(n);
    return lv;
}

// The factor columns of a treatment, in the order of allLevels.
const std::vector<int16_t trt::*> kColumns = {&trt::CU, &trt::FL, &trt::SA, &trt::IC, &trt::MP,
                                              &trt::MI, &trt::MF, &trt::MR, &trt::MC, &trt::MT,
                                              &trt::ME, &trt::MH, &trt::SM};

// Treatment n holding `level` in every factor column.
trt treatment(int n, int level) {
    trt t;
    t.N = static_cast<int16_t>(n);
    // Writes through pointers to members, so one loop covers all factor columns. A level of 0
    // means that the treatment uses none.
    for (int16_t trt::*col : kColumns) t.*col = static_cast<int16_t>(level);
    return t;
}

// An experiment with levels 1 to `count` of every factor, each with one
// entry where the factor has entries.
fileX levelsOfEach(int count) {
    fileX x;
    // One note, to show later that pruning the levels leaves the notes alone.
    x.notes.push_back({"first note"});
    for (int n = 1; n <= count; ++n) {
        insertLevel(x.cults, numbered<cultivar>(n));
        insertLevel(x.flds, numbered<field>(n));
        // insertLevel returns a reference to the element in the list, so the layer is added to the
        // stored level and not to the temporary passed in.
        insertLevel(x.soils, numbered<soilA>(n)).layers.push_back({});
        insertLevel(x.inits, numbered<initC>(n)).layers.push_back({});
        insertLevel(x.plts, numbered<pltLv>(n));
        insertLevel(x.irrs, numbered<irrLv>(n)).events.push_back({});
        insertLevel(x.ferts, numbered<fertLv>(n)).entries.push_back({});
        insertLevel(x.resis, numbered<resiLv>(n)).entries.push_back({});
        insertLevel(x.chems, numbered<chemLv>(n)).entries.push_back({});
        insertLevel(x.tills, numbered<tillLv>(n)).entries.push_back({});
        insertLevel(x.envs, numbered<envLv>(n)).entries.push_back({});
        insertLevel(x.harvs, numbered<harvLv>(n));
        insertLevel(x.simCs, numbered<simLv>(n));
    }
    return x;
}
// Three levels give level 2 a neighbour on each side, so a change that hits the wrong level shows.
fileX threeOfEach() {
    return levelsOfEach(3);
}

// Each check removes from its own list the levels that no treatment holds, so x is changed. With
// no treatments every list ends up empty.
void runAllChecks(fileX& x) {
    for (auto* chk :
         {chkCultLvls, chkFldLvls, chkSoilLvls, chkInitLvls, chkPltLvls, chkIrrLvls, chkFertLvls,
          chkResiLvls, chkChemLvls, chkTillLvls, chkEnvLvls, chkHarvLvls, chkSimLvls}) {
        chk(x);
    }
}

// The level numbers of every factor list, in list order.
std::vector<std::vector<int>> allLevels(const fileX& x) {
    // Returns copies of the numbers, so it must be called again after the experiment changes.
    return {numbers(x.cults), numbers(x.flds),  numbers(x.soils), numbers(x.inits),
            numbers(x.plts),  numbers(x.irrs),  numbers(x.ferts), numbers(x.resis),
            numbers(x.chems), numbers(x.tills), numbers(x.envs),  numbers(x.harvs),
            numbers(x.simCs)};
}

}  // namespace

TEST(ExperimentModel, LevelsAscendTreatmentsFollowTheirEqualsSimulationControlsKeepOrder) {
    std::list<cultivar> cults;
    for (int n : {3, 1, 2}) insertLevel(cults, numbered<cultivar>(n));
    cultivar second = numbered<cultivar>(2);
    second.CNAME = "newer";
    insertLevel(cults, second);
    EXPECT_EQ(numbers(cults), (std::vector<int>{1, 2, 2, 3}));
    // The second element, as 1 comes first; the older level 2 follows it.
    EXPECT_EQ(std::next(cults.begin())->CNAME, "newer") << "an equal number goes before";

    std::list<fertLv> ferts;  // levels 1, 2, 1 read from the file
    for (int n : {1, 2, 1}) {
        insertLevel(ferts, numbered<fertLv>(n)).entries.push_back({});
    }
    // The levels went in as 1, 2, 1. The last one was put at the front, so this writes to the
    // level read third.
    ferts.front().entries.front().FMCD = "FE005";
    EXPECT_EQ(numbers(ferts), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(ferts.front().entries.front().FMCD, "FE005") << "the later level 1 goes first";

    std::list<trt> trts;
    for (int n : {2, 1, 3}) insertTrt(trts, treatment(n, 0));
    trt again = treatment(2, 0);
    again.TNAME = "second 2";
    // The returned reference must be the element in the list, which the address comparison below
    // checks.
    const trt& linked = insertTrt(trts, again);
    std::vector<int> order;
    for (const trt& t : trts) order.push_back(t.N);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(std::next(trts.begin(), 2)->TNAME, "second 2") << "an equal N goes after";
    EXPECT_EQ(&linked, &*std::next(trts.begin(), 2));

    std::list<simLv> sims;
    // Simulation controls are the exception: 3 then 1 stays 3, 1, whereas the other lists would
    // give 1, 3.
    for (int n : {3, 1}) insertLevel(sims, numbered<simLv>(n));
    EXPECT_EQ(numbers(sims), (std::vector<int>{3, 1}));
}

TEST(ExperimentModel, LevelUseChecksKeepOnlyLevelsATreatmentHolds) {
    // Levels 1-13 of every factor.  Treatment 1 holds level k + 1 in the
    // k-th factor column, treatment 2 level 13 in every column, treatment 3
    // no level at all.
    fileX x = levelsOfEach(13);
    trt one = treatment(1, 0);
    // Every column gets a different level, so a check that reads the wrong column keeps the wrong
    // number: CU holds 1, FL 2, up to SM with 13.
    for (size_t k = 0; k < kColumns.size(); ++k) one.*kColumns[k] = static_cast<int16_t>(k + 1);
    insertTrt(x.trts, one);
    insertTrt(x.trts, treatment(2, 13));
    insertTrt(x.trts, treatment(3, 0));
    runAllChecks(x);
    auto levels = allLevels(x);
    for (size_t k = 0; k < levels.size(); ++k) {
        const int own = static_cast<int>(k) + 1;
        // The third factor, for example, keeps 3 and 13. In the last one both treatments hold 13,
        // so a single level remains.
        EXPECT_EQ(levels[k], (own == 13 ? std::vector<int>{13} : std::vector<int>{own, 13}))
            << "factor " << k;
    }
    EXPECT_EQ(x.soils.back().layers.size(), 1u) << "a kept level keeps its entries";

    // Removes treatment 2, the only holder of level 13 outside the last factor.
    x.trts.erase(std::next(x.trts.begin()));
    runAllChecks(x);
    levels = allLevels(x);
    for (size_t k = 0; k < levels.size(); ++k) {
        EXPECT_EQ(levels[k], (std::vector<int>{static_cast<int>(k) + 1})) << "factor " << k;
    }

    // Deleting the treatments leaves every factor list empty.
    delTrts(x.trts);
    runAllChecks(x);
    for (const auto& lv : allLevels(x)) EXPECT_TRUE(lv.empty());
    EXPECT_EQ(x.notes.size(), 1u) << "notes belong to no treatment";
}

TEST(ExperimentModel, LookupsByLevelNumber) {
    fileX x = threeOfEach();
    x.cults.front().CR = "MZ";
    std::next(x.cults.begin())->CR = "RI";

    struct Crop {
        int cu;
        const char* crop;
    };
    // Level 3 exists but has no crop set and gives an empty text, while a number without a level
    // gives three blanks.
    for (const auto& c : {Crop{1, "MZ"}, Crop{2, "RI"}, Crop{3, ""}, Crop{4, "   "}, Crop{0, "   "},
                          Crop{-99, "   "}}) {
        EXPECT_EQ(getCrop(x, treatment(1, c.cu)), c.crop) << "CU " << c.cu;
    }

    markit(x, 2, true);
    markit(x, 7, true);  // no such level
    EXPECT_EQ(std::next(x.irrs.begin())->rice, 1);
    // The sum covers levels 1 and 3, neither of which may be marked.
    EXPECT_EQ(x.irrs.front().rice + x.irrs.back().rice, 0);
    markit(x, 2, false);
    EXPECT_EQ(std::next(x.irrs.begin())->rice, 0);

    struct Flag {
        sects section;
        int sm;
        const char* code;
        const char *irrig, *ferti, *resid;  // of level 2 afterwards
    };
    // Each section sets its own flag and leaves the other two at the default "N". Sections without
    // a flag, and a level that does not exist, change nothing.
    const Flag flags[] = {
        {sects::IRRIGATION, 2, "A", "A", "N", "N"},
        {sects::FERTILIZER, 2, "R", "N", "R", "N"},
        {sects::RESIDUE, 2, "D", "N", "N", "D"},
        {sects::RESIDUE, 2, "FX", "N", "N", "F"},  // a one-character field
        {sects::TILLAGE, 2, "A", "N", "N", "N"},
        {sects::HARVEST, 2, "A", "N", "N", "N"},
        {sects::IRRIGATION, 5, "A", "N", "N", "N"},  // no such level
    };
    for (const auto& f : flags) {
        // A fresh experiment for each case, so no flag carries over from the case before.
        fileX y = threeOfEach();
        setFlag(y, treatment(1, f.sm), f.section, f.code);
        const simLv& two = *std::next(y.simCs.begin());
        EXPECT_EQ(two.IRRIG, f.irrig) << static_cast<int>(f.section) << f.code;
        EXPECT_EQ(two.FERTI, f.ferti) << static_cast<int>(f.section) << f.code;
        EXPECT_EQ(two.RESID, f.resid) << static_cast<int>(f.section) << f.code;
        EXPECT_TRUE(y.simCs.front() == simLv(numbered<simLv>(1))) << "other levels untouched";
    }
}

TEST(ExperimentModel, ComparisonsUseEveryDeclaredFieldButNotLinksOrEntries) {
    // Text behind a code's terminator, left over from an edit, does not count.
    irrLayer edited, typed;
    edited.IROP = "IR010";
    // Writes straight into the buffer: "IR1" and its terminator cover four characters, and the
    // final "0" of "IR010" stays behind them.
    std::strcpy(edited.IROP.data(), "IR1");
    typed.IROP = "IR1";
    EXPECT_EQ(compStruct(edited, typed), 1);
    EXPECT_EQ(compIrrLayers(std::list{edited}, std::list{typed}), 1);

    // A level's entries are not part of the level.
    soilA a, b;
    a.level = b.level = 1;
    a.layers.push_back({});
    EXPECT_EQ(compStruct(a, b), 1);
    b.SMKE = "SA002";
    EXPECT_EQ(compStruct(a, b), 0);
    fertLv f1 = numbered<fertLv>(1), f2 = numbered<fertLv>(1);
    f1.entries.push_back({});
    EXPECT_EQ(compStruct(f1, f2), 1);
    EXPECT_EQ(compStruct(f1, numbered<fertLv>(2)), 0);

    // Fields that are not in the file count too.
    trt t1 = treatment(1, 1), t2 = t1;
    // This and the three pairs below differ in a single field each, so a comparison that left the
    // field out would wrongly give 1.
    t2.soilInit = 1;
    EXPECT_EQ(compStruct(t1, t2), 0);
    initC i1, i2;
    i2.swIndex = 0.5f;
    EXPECT_EQ(compStruct(i1, i2), 0);
    pltLv p1, p2;
    p2.kept = "  1.0";
    EXPECT_EQ(compStruct(p1, p2), 0);
    simLv s1, s2;
    s2.labelHarvest = "HARVEST";
    EXPECT_EQ(compStruct(s1, s2), 0);

    // Lists: same length and equal entries position by position.
    tillLayer disc, plough;
    disc.TIMPL = "TI004";
    plough.TIMPL = "TI001";
    struct ListCase {
        std::list<tillLayer> a, b;
        int equal;
    };
    // A list that is the beginning of the other is tried on both sides, so a comparison that stops
    // at the end of either list would be caught.
    const ListCase lists[] = {
        {{}, {}, 1},
        {{disc, plough, disc}, {disc, plough}, 0},
        {{disc, plough}, {disc, plough, disc}, 0},
        {{disc, plough}, {disc, plough}, 1},
        {{disc, plough}, {plough, disc}, 0},
        {{disc}, {}, 0},
    };
    for (const auto& c : lists) {
        EXPECT_EQ(compTillLayers(c.a, c.b), c.equal) << c.a.size() << " against " << c.b.size();
    }
}

TEST(ExperimentModel, CopiesAreDeep) {
    RecordingReporter rep;
    soilA level = numbered<soilA>(2);
    level.SADAT = "92075";
    level.layers.resize(3);
    level.layers.back().SABL = 90;

    const auto copy = copyStruct(level, rep);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(*copy == level) << "fields and entries copied";
    // Both an entry and a plain field of the copy are changed, and the original has to keep 90 and
    // "92075".
    copy->layers.back().SABL = 120;
    copy->SADAT = "93001";
    EXPECT_EQ(level.layers.back().SABL, 90);
    EXPECT_EQ(level.SADAT, "92075");

    std::list<soilLayer> layers = copySoilLayers(level.layers, rep);
    EXPECT_EQ(compSoilLayers(layers, level.layers), 1);
    layers.front().SAOC = 1.2f;
    // The layers came from resize, so a number that was not set holds the default -99.
    EXPECT_EQ(level.layers.front().SAOC, -99);
    EXPECT_TRUE(copyEnvLayers(std::list<envLayer>{}, rep).empty());

    fileX x = threeOfEach();
    const auto xc = copyStruct(x, rep);
    xc->chems.front().entries.front().CHT = "WEED";
    EXPECT_TRUE(x.chems.front().entries.front().CHT.empty());
    // Successful copies report nothing.
    EXPECT_TRUE(rep.messages.empty());
}

namespace {

// An entry whose copy fails from the `failAt`-th copy on, as when memory is
// exhausted.
int copiesLeft = 0;
// Declaring the copy constructor leaves the type without a move constructor, so a move would count
// as a copy too. The tests therefore rely on one copy per entry.
struct Scarce {
    int id = 0;
    Scarce(int i) : id(i) {}
    Scarce(const Scarce& o) : id(o.id) {
        // Tests the old value and then counts down: with 2, two copies succeed and the third
        // throws.
        if (copiesLeft-- <= 0) throw std::bad_alloc();
    }
    bool operator==(const Scarce&) const = default;
};

}  // namespace

TEST(ExperimentModel, CopiesReportExhaustedMemory) {
    RecordingReporter rep;
    std::list<Scarce> entries;
    // Built in place from the number, which uses up none of the allowed copies.
    for (int i = 1; i <= 3; ++i) entries.emplace_back(i);

    copiesLeft = 0;
    EXPECT_EQ(copyStruct(entries.front(), rep), nullptr);
    copiesLeft = 2;
    // Entries 1 and 2 are copied and the third fails. The caller gets the shortened list, so only
    // the report tells it that something is lacking.
    const auto copied = copyEntries(entries, rep);
    ASSERT_EQ(copied.size(), 2u) << "the copy stops at the entry that failed";
    EXPECT_EQ(copied.back().id, 2);

    const RecordingReporter::Message oom{'E', "Out of memory in copyStruct()!"};
    // One message from each call, with the same text, as the list copy reports under the same name
    // as the single copy.
    EXPECT_EQ(rep.messages, (std::vector{oom, oom}));
}

TEST(ExperimentModel, DeletionsFromARecordToTheEnd) {
    fileX x = threeOfEach();
    // Deletes from the given position to the end, so starting at the second level leaves only
    // level 1.
    delCults(x.cults, std::next(x.cults.begin()));
    EXPECT_EQ(numbers(x.cults), (std::vector<int>{1}));
    delSoilLayers(x.soils.front().layers, x.soils.front().layers.begin());
    EXPECT_TRUE(x.soils.front().layers.empty());
    // Starting at the end deletes nothing.
    delSimC(x.simCs, x.simCs.end());
    EXPECT_EQ(numbers(x.simCs), (std::vector<int>{1, 2, 3}));

    auto held = std::make_unique<fileX>(threeOfEach());
    // Takes the owning pointer by reference and leaves it null, so the caller holds no dangling
    // pointer.
    delTemplate(held);
    EXPECT_EQ(held, nullptr);
}

TEST(ExperimentModel, TextFieldsHoldAtMostTheirCapacity) {
    const std::string longText(100, 'x');
    fileX x;
    x.exptName = longText;
    // Eleven characters go into a field of eight: the tail "ABC" is dropped without an error.
    x.exptCode = "VRKL9101ABC";
    trt t;
    t.TNAME = longText;
    cultivar c;
    c.INGENO = "IB0012345";
    simLv s;
    s.START = "SX";
    s.keptMethods = longText;
    EXPECT_EQ(x.exptName.size(), 60u);
    EXPECT_EQ(x.exptCode, "VRKL9101");
    EXPECT_EQ(t.TNAME.size(), 25u);
    EXPECT_EQ(c.INGENO, "IB0012");
    EXPECT_EQ(s.START, "S");
    EXPECT_EQ(s.keptMethods.size(), 75u);
}

TEST(ExperimentModel, KindsOfWorkAndRowLabels) {
    struct Kind {
        xTypes type;
        const char *ext, *group;
    };
    // Only for an experiment do the extension and the group come from the crop code; the other
    // kinds have fixed ones. A value outside the kinds gives empty texts.
    for (const auto& k :
         {Kind{xTypes::experiment, ".SBX", "SB"}, Kind{xTypes::sequence, ".SQX", "SQ"},
          Kind{xTypes::seasonal, ".SNX", "SN"}, Kind{xTypes::spatial, ".GSX", "GS"},
          Kind{static_cast<xTypes>(4), "", ""}}) {
        EXPECT_EQ(xFileExt(k.type, "SB"), k.ext);
        EXPECT_EQ(xCropGroup(k.type, "SB"), k.group);
    }

    simLv s;
    const char* labels[] = {"GE", "OP", "ME", "MA", "OU", "PL", "IR", "NI", "RE", "HA"};
    // Rows count from 1 and the array from 0.
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(s.label(row), labels[row - 1]) << row;
    // label returns a reference to the field itself, so assigning to row 6 changes labelPlanting.
    s.label(6) = "PLANTING";
    EXPECT_EQ(s.labelPlanting, "PLANTING");
    // Rows just outside 1 to 10 throw, on either side.
    EXPECT_THROW(s.label(11), std::out_of_range);
    EXPECT_THROW(s.label(0), std::out_of_range);
}

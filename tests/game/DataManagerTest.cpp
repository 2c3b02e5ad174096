/*
 * Tests how the game's data tables are read, indexed and looked up, first with small made-up rows
 * and then with the shipped JSON files. The lookup tests pass rows through Build, which sets the
 * tables before loading them, because the lookups answer from maps that Load fills. The file tests
 * go the other way: they write JSON into a temporary folder and compare the text of the
 * ContentError with the file, row and field at fault. The last group loads the shipped content
 * once per test and checks game rules that a reader cannot judge row by row, such as prices,
 * unlock chains and customer rates.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "StartUpTestSupport.h"
#include "engine/content/ContentError.h"
#include "engine/core/Random.h"
#include "game/core/GameEnums.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/TableReader.h"

using startup_test::LogCapture;
using startup_test::TempDir;

namespace {

// Sets just the key and the price, so a test can tell two rows with the same key apart by price
// alone.
FacilityInfo Facility(int no, int lv, int price = 10) {
    FacilityInfo f;
    f.FacilityNo = no;
    f.Lv = lv;
    f.Price = price;
    return f;
}

// c1/l1 and c2/l2 are the facility number and level of the two conditions. The braces fill
// FacilityUnlockInfo by position, so the order of its fields matters here. A condition number of 0
// stands for no condition.
FacilityUnlockInfo Unlock(int no, int lv, int c1 = 0, int l1 = 0, int c2 = 0, int l2 = 0) {
    return {no, lv, c1, l1, c2, l2};
}

CustomerInfo Customer(int lv, int no, int rate) {
    CustomerInfo c;
    c.PlayerLv = lv;
    c.CustomerNo = no;
    c.Rate = rate;
    return c;
}

// T cannot be deduced from the argument, so callers name the table type, as in
// Rows<TablePlayer>({{2, 10}, {2, 20}}). Naming it is also what lets the inner braces turn into
// rows.
template <class T> T Rows(std::vector<typename decltype(T::Data)::value_type> rows) {
    T t;
    t.Data = std::move(rows);
    return t;
}

// data stays null until Build has run on this object, and the manager belongs to this scene, so
// each Built has tables of its own.
struct Built {
    startup_test::ManualScene s;
    DataManager* data = nullptr;
};

// SetTables has to come before Load, which builds the lookup maps from the rows. The callback sets
// a local variable that is checked straight after the call, so Load must call it before returning;
// a load that finished later would fail here.
void Build(Built& b, TableFacility f, TableFacilityUnlock u = {}, TableCustomer c = {}, TablePlayer p = {}) {
    b.data = b.s.Add<DataManager>("Data");
    b.data->SetTables(std::move(f), std::move(u), std::move(c), std::move(p));
    bool completed = false;
    b.data->Load([&] { completed = true; });
    EXPECT_TRUE(completed);
}

} // namespace

TEST(DataManager, DuplicateRowsAreLoggedWithTheirTextAndTheFirstIsKept) {
    LogCapture log;
    Built b;
    // Three tables repeat a key: facility and level, customer level and number, and player level.
    // The values differ within each pair, so the checks below show which row was kept. Level 4 of
    // facility 2011 follows the duplicate to show that loading goes on after an error.
    Build(b, Rows<TableFacility>({Facility(2011, 3, 100), Facility(2011, 3, 999), Facility(2011, 4, 200)}),
          Rows<TableFacilityUnlock>({Unlock(2011, 3), Unlock(2011, 3, 1000, 1)}),
          Rows<TableCustomer>({Customer(0, 1, 100), Customer(0, 1, 50)}),
          Rows<TablePlayer>({{2, 10}, {2, 20}}));
    EXPECT_EQ(b.data->GetFacilityInfo(2011, 3)->Price, 100);
    EXPECT_EQ(b.data->GetFacilityInfo(2011, 4)->Price, 200);
    EXPECT_EQ(b.data->GetFacilityUnlockInfo(2011, 3)->UnlockConditionFacilityNo01, 0);
    // The duplicate unlock row's condition is indexed all the same.
    EXPECT_EQ(b.data->GetFacilityUnlockInfo2(1000, 1).Size(), 1u);
    EXPECT_EQ(b.data->GetPlayerInfo(2)->Experience, 10);
    // Two messages, because a duplicate in the unlock table is logged with the same "Facility
    // Table" text as one in the facility table. The level is padded to two digits, so level 3
    // reads "Lv 03".
    EXPECT_EQ(log.Count("Table Error : Facility Table - FacilityNo 2011 - Lv 03"), 2);
    EXPECT_EQ(log.Count("Table Error : Customer Table - CustomerLv 0 - 1"), 1);
    EXPECT_EQ(log.Count("Table Error : Player Table - PlayerLv 2"), 1);
    // 2 + 1 + 1 from the counts above, so nothing else was logged as an error.
    EXPECT_EQ(log.Errors(), 4);
}

TEST(DataManager, LookUpsAnswerEmptyForMissingRows) {
    Built b;
    // Just one row is loaded, so the lookups below miss in different ways: known facility with an
    // unknown level, unknown facility, and tables with no rows at all.
    Build(b, Rows<TableFacility>({Facility(1000, 1)}));
    EXPECT_NE(b.data->GetFacilityInfo(1000, 1), nullptr);
    EXPECT_EQ(b.data->GetFacilityInfo(1000, 2), nullptr);
    EXPECT_EQ(b.data->GetFacilityInfo(1001, 1), nullptr);
    EXPECT_EQ(b.data->GetFacilityUnlockInfo(1000, 1), nullptr);
    // The reverse lookup answers with an empty list where the others answer null, so callers can
    // loop over it without a check.
    EXPECT_TRUE(b.data->GetFacilityUnlockInfo2(1000, 1).Empty());
    EXPECT_EQ(b.data->GetPlayerInfo(0), nullptr);
    EXPECT_EQ(b.data->GetCustomerInfo(5), nullptr);
}

TEST(DataManager, ReverseUnlockIndexListsGatedFacilitiesInTableOrder) {
    LogCapture log;
    Built b;
    // Pair (1000, 2) is named by the first, second and fourth rows, in the second condition for
    // 2001 and in the first for the others. The facility table is left empty, so the index must
    // not depend on facility rows existing.
    Build(b, {},
          Rows<TableFacilityUnlock>({Unlock(1000, 3, 1000, 2), Unlock(2001, 1, 1001, 1, 1000, 2),
                                     Unlock(1001, 2, 1001, 1), Unlock(4000, 1, 1000, 2, 2001, 1),
                                     // both conditions name the same pair: one error, for the second
                                     Unlock(3000, 1, 2012, 1, 2012, 1)}));
    // The range takes its begin and end from two separate calls, so both must refer to the same
    // stored list and not to a fresh copy each time.
    std::vector<std::pair<int, int>> gated(b.data->GetFacilityUnlockInfo2(1000, 2).begin(),
                                           b.data->GetFacilityUnlockInfo2(1000, 2).end());
    EXPECT_EQ(gated, (std::vector<std::pair<int, int>>{{1000, 3}, {2001, 1}, {4000, 1}}));
    std::vector<std::pair<int, int>> fromLocker(b.data->GetFacilityUnlockInfo2(1001, 1).begin(),
                                                b.data->GetFacilityUnlockInfo2(1001, 1).end());
    // 2001 comes before 1001 because its row stands earlier in the table; the list is not sorted
    // by facility number.
    EXPECT_EQ(fromLocker, (std::vector<std::pair<int, int>>{{2001, 1}, {1001, 2}}));
    // Facility 3000 names (2012, 1) twice but is listed under it once; the repeat is logged
    // instead of being added.
    EXPECT_EQ(b.data->GetFacilityUnlockInfo2(2012, 1).Size(), 1u);
    EXPECT_EQ(log.Count("Table Error : Facility Table - FacilityNo 3000 - Lv 01"), 1);
    EXPECT_EQ(log.Errors(), 1);
}

TEST(DataManager, CustomerDrawStepsDownToTheNearestLevelWithRows) {
    Built b;
    Build(b, {}, {},
          Rows<TableCustomer>(
              {Customer(0, 1, 100), Customer(3, 1, 100), Customer(5, 1, 60), Customer(5, 2, 40)}));
    engine::Random::Seed(7);
    // Level 7 has no rows and steps down to 5, which has two rows at 60 and 40. Many draws are
    // made so that both outcomes of the random choice are likely to be seen, and each must stay at
    // level 5.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(b.data->GetCustomerInfo(7)->PlayerLv, 5);
    // Level 4 skips to 3, the nearest one below with rows, and never up to 5. Below the lowest
    // level there is nothing to step down to, so -1 gives null.
    EXPECT_EQ(b.data->GetCustomerInfo(4)->PlayerLv, 3);
    EXPECT_EQ(b.data->GetCustomerInfo(0)->PlayerLv, 0);
    EXPECT_EQ(b.data->GetCustomerInfo(-1), nullptr);
}

TEST(DataManager, CustomerRatesActAsPercentagesAndTheRestFallsToTheLastRow) {
    Built b;
    // Rates 30 and 30: the second row also takes the remaining 40 %.
    Build(b, {}, {},
          Rows<TableCustomer>({Customer(2, 7, 30), Customer(2, 9, 30), Customer(4, 1, 50), Customer(4, 2, 30),
                               Customer(4, 3, 20)}));
    engine::Random::Seed(11);
    std::map<int, int> at2, at4;
    // With 4000 draws the standard deviation of a 50 % share is about 0.008, so the tolerance of
    // 0.03 is nearly four times that, while a wrong split such as 50/50 at level 2 would still
    // fail.
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        ++at2[b.data->GetCustomerInfo(2)->CustomerNo];
        ++at4[b.data->GetCustomerInfo(4)->CustomerNo];
    }
    EXPECT_NEAR(at2[7] / double(n), 0.30, 0.03);
    // 30 of its own plus the 40 that no row claims gives 0.70. Scaling the rates to their sum
    // would give 0.50 instead.
    EXPECT_NEAR(at2[9] / double(n), 0.70, 0.03);
    EXPECT_NEAR(at4[1] / double(n), 0.50, 0.03);
    EXPECT_NEAR(at4[2] / double(n), 0.30, 0.03);
    EXPECT_NEAR(at4[3] / double(n), 0.20, 0.03);

    // A row with rate 0 is never drawn while a later row takes the rest.
    Built zeroFirst;
    // The row with rate 0 stands first, where a comparison that let the lowest roll match a rate
    // of 0 would pick it now and then.
    Build(zeroFirst, {}, {}, Rows<TableCustomer>({Customer(6, 1, 0), Customer(6, 2, 100)}));
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(zeroFirst.data->GetCustomerInfo(6)->CustomerNo, 2);

    // Rates that add up to nothing always give the last row.
    Built z;
    Build(z, {}, {}, Rows<TableCustomer>({Customer(0, 1, 0), Customer(0, 2, 0), Customer(0, 3, 0)}));
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(z.data->GetCustomerInfo(0)->CustomerNo, 3);
}

TEST(DataManager, LoadingRebuildsTheMapsFromScratch) {
    Built b;
    Build(b, Rows<TableFacility>({Facility(1000, 1)}));
    // Facility 1000 is absent from the second set, so finding it after the next load would mean
    // that the old map entries were kept.
    b.data->SetTables(Rows<TableFacility>({Facility(1001, 1)}), {}, {}, {});
    b.data->Load({});
    EXPECT_EQ(b.data->GetFacilityInfo(1000, 1), nullptr);
    EXPECT_NE(b.data->GetFacilityInfo(1001, 1), nullptr);
}

// --- table files ---

namespace {

// The tests for malformed files edit this row by text search, so the spacing and values of
// "Price": 10, "Lv": 1 and "Time": 3.5 must stay as the searches spell them.
const char* kGoodFacilityRow = R"({"FacilityNo": 1000, "Lv": 1, "Experience": 5, "Price": 10, "Income_1": 10,
    "Income_2": 0, "Time": 3.5, "CustomerCapacity": 1, "CustomerEnterCount": 3, "DirtyCondition": 0,
    "MoveSpeed": 0, "CleanSpeed": 0})";

// Gives the error text, or an empty string when the file was accepted. Exceptions of other types
// are not caught and fail the calling test.
std::string ReadError(const std::string& path) {
    TableFacility t;
    try {
        TableReader::Read(path, t);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(DataManager, TableFilesAreReadWithEveryField) {
    TempDir dir;
    startup_test::WriteFile(dir.File("f.json"), std::string("[") + kGoodFacilityRow + "]");
    TableFacility t;
    TableReader::Read(dir.File("f.json"), t);
    ASSERT_EQ(t.Data.size(), 1u);
    EXPECT_EQ(t.Data[0].FacilityNo, 1000);
    EXPECT_EQ(t.Data[0].CustomerEnterCount, 3);
    EXPECT_FLOAT_EQ(t.Data[0].Time, 3.5f);

    // DesignatedAct03 is -1 because customer keys may be negative, and the flags alternate so that
    // neighbouring fields read in the wrong order would show.
    startup_test::WriteFile(dir.File("c.json"), R"([{"PlayerLv": 0, "CustomerNo": 1, "RandomAct01": true,
        "RandomAct02": false, "RandomAct03": true, "DesignatedAct01": 2001, "DesignatedAct02": 0,
        "DesignatedAct03": -1, "Rate": 100}])");
    TableCustomer c;
    TableReader::Read(dir.File("c.json"), c);
    ASSERT_EQ(c.Data.size(), 1u);
    EXPECT_TRUE(c.Data[0].RandomAct01);
    EXPECT_FALSE(c.Data[0].RandomAct02);
    EXPECT_EQ(c.Data[0].DesignatedAct01, 2001);
    EXPECT_EQ(c.Data[0].DesignatedAct03, -1);
}

TEST(DataManager, MalformedTableFilesAreRefusedWithFileRowAndField) {
    TempDir dir;
    std::string good = kGoodFacilityRow;
    // Returns two rows, the good one and a copy with the first match of from replaced, so the
    // error must name row 2 and not just the first row of the file. A from that is not in the row
    // makes replace throw std::out_of_range, which exposes a search text that has gone stale.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string row = good;
        row.replace(row.find(from), from.size(), to);
        return "[" + good + ", " + row + "]";
    };
    struct Case {
        const char* name;
        std::string text; // empty: no file at all
        std::string expected;
    };
    // The number cases fail at different limits: 3000000000 is above the largest 32-bit int,
    // 2147483647; 18446744073709551615 does not fit a signed 64-bit integer either; 1e300 is a
    // valid double but too large for a float. The unknown case keeps Price, so the extra field is
    // the one thing wrong with it.
    const std::vector<Case> cases = {
        {"missing", "", "missing.json: the file: missing or unreadable"},
        {"notjson", "[{\"FacilityNo\": 1000,", "notjson.json: the file: not valid JSON: parse error"},
        {"object", "{\"Data\": []}", "object.json: the file: expected an array of rows"},
        {"rowtype", "[" + good + ", 7]", "rowtype.json: row 2 of 2: expected an object, got 7"},
        {"nofield", with("\"Price\": 10, ", ""), "nofield.json: row 2 of 2, field \"Price\": missing"},
        {"text", with("\"Price\": 10", "\"Price\": \"ten\""),
         "text.json: row 2 of 2, field \"Price\": expected a whole number, got \"ten\""},
        {"fraction", with("\"Lv\": 1", "\"Lv\": 1.5"),
         "fraction.json: row 2 of 2, field \"Lv\": expected a whole number, got 1.5"},
        {"float", with("\"Time\": 3.5", "\"Time\": true"),
         "float.json: row 2 of 2, field \"Time\": expected a number, got true"},
        {"range", with("\"Price\": 10", "\"Price\": 3000000000"),
         "range.json: row 2 of 2, field \"Price\": whole number out of range"},
        {"huge", with("\"Price\": 10", "\"Price\": 18446744073709551615"),
         "huge.json: row 2 of 2, field \"Price\": whole number out of range"},
        {"bigfloat", with("\"Time\": 3.5", "\"Time\": 1e300"),
         "bigfloat.json: row 2 of 2, field \"Time\": number out of range"},
        {"unknown", with("\"Price\": 10", "\"Price\": 10, \"Prize\": 3"),
         "unknown.json: row 2 of 2, field \"Prize\": unknown field"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".json");
        // For the missing case nothing is written, and the temporary folder holds no file of that
        // name.
        if (!c.text.empty()) startup_test::WriteFile(path, c.text);
        std::string error = ReadError(path);
        // The expected text is searched for within the message, so whatever stands before the file
        // name, such as the folder, does not matter. If the table was accepted, the error is empty
        // and the search fails.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }

    // A mistyped flag in the customer table.
    startup_test::WriteFile(dir.File("c.json"), R"([{"PlayerLv": 0, "CustomerNo": 1, "RandomAct01": 1,
        "RandomAct02": false, "RandomAct03": false, "DesignatedAct01": 0, "DesignatedAct02": 0,
        "DesignatedAct03": 0, "Rate": 100}])");
    TableCustomer t;
    try {
        TableReader::Read(dir.File("c.json"), t);
        // Reached only if the read did not throw. A 1 must not pass as true.
        ADD_FAILURE() << "accepted a number for a flag";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(
            std::string(e.what()).find("row 1 of 1, field \"RandomAct01\": expected true or false, got 1"),
            std::string::npos)
            << e.what();
    }
}

// Each number field's range: one below the lowest value is refused naming file, row and field, the
// lowest value itself is read. Keys and "0 or less: none" numbers take negatives.
TEST(DataManager, NumbersBelowTheirRangeAreRefusedWithFileRowAndField) {
    // Marks a field with no lower limit. It is never written to a file: the loop below tries -1
    // for such fields.
    constexpr int kAnyValue = INT32_MIN;
    // One table file to probe: a valid row, a reader that hides the table's type so one loop can
    // serve all four, and the lowest value allowed per field.
    struct Table {
        const char* file;
        const char* row;
        std::function<void(const std::string&)> read;
        std::vector<std::pair<const char*, int>> lowest; // field, lowest value
    };
    const Table tables[] = {
        {"TableFacility.json",
         kGoodFacilityRow,
         [](const std::string& p) {
             TableFacility t;
             TableReader::Read(p, t);
         },
         {{"FacilityNo", kAnyValue},
          {"Lv", 1},
          {"Experience", 0},
          {"Price", 0},
          {"Income_1", 0},
          {"Income_2", 0},
          {"Time", 0},
          {"CustomerCapacity", 0},
          {"CustomerEnterCount", 0},
          {"DirtyCondition", 0},
          {"MoveSpeed", 0},
          {"CleanSpeed", 0}}},
        {"TableFacilityUnlock.json",
         R"({"FacilityNo": 2001, "Lv": 2, "UnlockConditionFacilityNo01": 2001, "UnlockConditionFacilityLv01": 1,
             "UnlockConditionFacilityNo02": 1000, "UnlockConditionFacilityLv02": 2})",
         [](const std::string& p) {
             TableFacilityUnlock t;
             TableReader::Read(p, t);
         },
         {{"FacilityNo", kAnyValue},
          {"Lv", 1},
          {"UnlockConditionFacilityNo01", kAnyValue},
          {"UnlockConditionFacilityLv01", kAnyValue},
          {"UnlockConditionFacilityNo02", kAnyValue},
          {"UnlockConditionFacilityLv02", kAnyValue}}},
        {"TableCustomer.json",
         R"({"PlayerLv": 1, "CustomerNo": 1, "RandomAct01": true, "RandomAct02": false, "RandomAct03": false,
             "DesignatedAct01": 2001, "DesignatedAct02": 0, "DesignatedAct03": 0, "Rate": 40})",
         [](const std::string& p) {
             TableCustomer t;
             TableReader::Read(p, t);
         },
         {{"PlayerLv", kAnyValue},
          {"CustomerNo", kAnyValue},
          {"DesignatedAct01", kAnyValue},
          {"DesignatedAct02", kAnyValue},
          {"DesignatedAct03", kAnyValue},
          {"Rate", 0}}},
        {"TablePlayer.json",
         R"({"PlayerLv": 3, "Experience": 90})",
         [](const std::string& p) {
             TablePlayer t;
             TableReader::Read(p, t);
         },
         {{"PlayerLv", kAnyValue}, {"Experience", 0}}},
    };
    TempDir dir;
    for (const Table& t : tables) {
        const nlohmann::json good = nlohmann::json::parse(t.row);
        const std::string path = dir.File(t.file);
        // Writes the good row and then a copy with one field changed, over the same file each
        // time, and returns the error text, empty if the file was read. The good row first means
        // that the message has to count rows correctly.
        auto error = [&](const char* field, const nlohmann::json& value) -> std::string {
            nlohmann::json row = good;
            row[field] = value;
            startup_test::WriteFile(path, nlohmann::json::array({good, row}).dump());
            try {
                t.read(path);
            } catch (const engine::ContentError& e) {
                return e.what();
            }
            return "";
        };
        for (const auto& [field, lowest] : t.lowest) {
            const std::string where = t.file + std::string(": row 2 of 2, field \"") + field + "\": ";
            // Negatives have to be accepted here, for example -1 as a condition number meaning no
            // condition.
            if (lowest == kAnyValue) {
                EXPECT_EQ(error(field, -1), "") << where << "takes negatives";
                continue;
            }
            // The limit itself is allowed. For Time this also writes a whole 0 where the good row
            // has 3.5, so a field with fractions must take whole numbers too.
            EXPECT_EQ(error(field, lowest), "") << where << "takes " << lowest;
            // Whole numbers one below; numbers with fractions just below.
            const nlohmann::json below =
                good[field].is_number_float() ? nlohmann::json(lowest - 0.5) : nlohmann::json(lowest - 1);
            // Lv, with a lowest value of 1, is tried with 0 and must give "must be 1 or more, got
            // 0". Time holds a fraction in the good row, so it is tried with -0.5, which a check
            // done after rounding to a whole number could miss.
            const std::string message = error(field, below);
            EXPECT_NE(
                message.find(where + "must be " + std::to_string(lowest) + " or more, got " + below.dump()),
                std::string::npos)
                << where << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

TEST(DataManager, LoadTablesKeepsTheOldTablesWhenOneFileIsBad) {
    TempDir dir;
    // Works on a copy of the shipped tables, so that one file can be spoiled without touching the
    // real content. LoadTables is given the folder that contains "tables", not that folder itself.
    std::filesystem::copy(std::string(BATHHOUSE_SOURCE_DIR) + "/content/tables", dir.File("tables"));
    startup_test::ManualScene s;
    DataManager* data = s.Add<DataManager>("Data");
    std::string error;
    ASSERT_TRUE(data->LoadTables(dir.Path(), error)) << error;
    const std::size_t rows = data->FacilityTable().Data.size();
    startup_test::WriteFile(dir.File("tables/TablePlayer.json"), "[{\"PlayerLv\": 0}]");
    EXPECT_FALSE(data->LoadTables(dir.Path(), error));
    EXPECT_NE(error.find("TablePlayer.json: row 1 of 1, field \"Experience\": missing"), std::string::npos)
        << error;
    // A load that fails on the player file must leave the facility rows in place too, not empty
    // them on the way.
    EXPECT_EQ(data->FacilityTable().Data.size(), rows);
}

// --- the shipped tables ---

class ShippedTables : public ::testing::Test {
  protected:
    // A fatal failure here makes the test body be skipped, so the tests can use data without
    // checking it. LoadTables only reads the rows; Load then builds the maps that the lookups use.
    void SetUp() override {
        data = s.Add<DataManager>("Data");
        std::string error;
        ASSERT_TRUE(data->LoadTables(std::string(BATHHOUSE_SOURCE_DIR) + "/content", error)) << error;
        data->Load({});
    }
    startup_test::ManualScene s;
    DataManager* data = nullptr;
    // Constructed with the fixture, before SetUp runs, so errors logged while the tables load are
    // counted as well.
    LogCapture log;
};

TEST_F(ShippedTables, LoadWithoutErrorsAndCoverEveryFacilityLevelByLevel) {
    EXPECT_EQ(log.Errors(), 0);
    const std::vector<int> facilities = {1000, 1001, 2001, 2002, 2011, 2012, 2013, 2014, 2015,
                                         3000, 3001, 3002, 3003, 4000, 4001, 4002, 4003, 4004};
    std::set<std::pair<int, int>> levels;
    for (int no : facilities) {
        const auto* rows = data->GetFacilityLevels(no);
        ASSERT_NE(rows, nullptr) << no;
        // lastPrice starts at 0 for each facility, so the first level must already cost something.
        // A skipped level, say 1 and then 3, fails because expectLv would be 2.
        int expectLv = 1, lastPrice = 0;
        for (const auto& [lv, row] : *rows) {
            EXPECT_EQ(lv, expectLv++) << no << ": levels run 1, 2, 3 ... in table order";
            EXPECT_GT(row.Price, lastPrice) << no << " Lv " << lv << ": prices rise with the level";
            lastPrice = row.Price;
            EXPECT_GT(row.Experience, 0) << no << " Lv " << lv;
            EXPECT_EQ(row.Income_1 % 5, 0) << no << " Lv " << lv << ": paid in whole bundles";
            EXPECT_EQ(row.Income_2 % 5, 0) << no << " Lv " << lv;
            // Facility numbers from 4000 up are staff. Those rows need both speeds above 0 and a
            // Time of 0, while the others need a Time that is not 0 and must not have both speeds
            // set.
            const bool staff = no >= 4000;
            EXPECT_EQ(staff, row.MoveSpeed > 0 && row.CleanSpeed > 0) << no << " Lv " << lv;
            EXPECT_EQ(staff, row.Time == 0) << no << " Lv " << lv;
            EXPECT_NE(data->GetFacilityUnlockInfo(no, lv), nullptr)
                << no << " Lv " << lv << ": every level needs an unlock row, or its zone never opens";
            levels.insert({no, lv});
        }
    }
    // Now the other direction: unlock rows must name levels collected above, so an unlock row for
    // a facility missing from the list fails too.
    for (const FacilityUnlockInfo& u : data->FacilityUnlockTable().Data) {
        EXPECT_TRUE(levels.count({u.FacilityNo, u.Lv})) << u.FacilityNo << " Lv " << u.Lv;
        const bool none = u.UnlockConditionFacilityNo01 <= 0 && u.UnlockConditionFacilityNo02 <= 0;
        // Only the counter's first level opens by itself; any other level without conditions would open
        // only at the next launch.
        EXPECT_EQ(none, u.FacilityNo == 1000 && u.Lv == 1) << u.FacilityNo << " Lv " << u.Lv;
        for (auto [c, l] : {std::pair{u.UnlockConditionFacilityNo01, u.UnlockConditionFacilityLv01},
                            std::pair{u.UnlockConditionFacilityNo02, u.UnlockConditionFacilityLv02}})
            if (c > 0) {
                EXPECT_TRUE(levels.count({c, l})) << u.FacilityNo << " Lv " << u.Lv << " names " << c;
            }
        if (u.Lv > 1) {
            // The level below has to stand in the first condition: level 3 of a facility names its
            // own level 2 there, and the second condition is left for another facility.
            EXPECT_TRUE(u.UnlockConditionFacilityNo01 == u.FacilityNo &&
                        u.UnlockConditionFacilityLv01 == u.Lv - 1)
                << u.FacilityNo << " Lv " << u.Lv << ": opens right after the level below is bought";
        }
    }
}

TEST_F(ShippedTables, TheFirstPurchasesAreAffordableWithTheStartMoney) {
    // Taken from a freshly built VariableManager, so this is the default start money in the code.
    const int startMoney = VariableManager().StartMoney;
    // A new player can buy the counter and then the locker room, and needs both to serve anyone.
    EXPECT_EQ(data->GetFacilityUnlockInfo(1001, 1)->UnlockConditionFacilityNo01, 1000);
    // The sum is compared, not each price by itself, because both purchases come before the first
    // customer can be served.
    EXPECT_LE(data->GetFacilityInfo(1000, 1)->Price + data->GetFacilityInfo(1001, 1)->Price, startMoney);
}

TEST_F(ShippedTables, CustomersAskOnlyForWhatIsOpenAtTheirLevel) {
    // Customers with random visits need a facility that takes them (the first shower room). The player
    // cannot reach level 1 without buying it: buy everything buyable without it and count the experience.
    std::map<int, int> owned;
    bool bought = true;
    int experience = 0;
    // A number of 0 or less is no condition. Looking up a facility not bought yet adds it to owned
    // at level 0, which fails for a required level of 1 or more.
    auto holds = [&](int c, int l) { return c <= 0 || owned[c] >= l; };
    // Passes over the table are repeated until one buys nothing, because a purchase can meet the
    // condition of a row that stands earlier in the table.
    while (bought) {
        bought = false;
        for (const FacilityUnlockInfo& u : data->FacilityUnlockTable().Data) {
            // Only the level right after the owned one can be bought, so each level is bought, and
            // its experience counted, once. Skipping 2001 also keeps out whatever depends on it.
            if (u.FacilityNo == 2001 || owned[u.FacilityNo] != u.Lv - 1) continue;
            if (!holds(u.UnlockConditionFacilityNo01, u.UnlockConditionFacilityLv01) ||
                !holds(u.UnlockConditionFacilityNo02, u.UnlockConditionFacilityLv02))
                continue;
            owned[u.FacilityNo] = u.Lv;
            experience += data->GetFacilityInfo(u.FacilityNo, u.Lv)->Experience;
            bought = true;
        }
    }
    // Even with everything else bought, the player stays short of level 1, so reaching it proves
    // that 2001 has been bought.
    EXPECT_LT(experience, data->GetPlayerInfo(1)->Experience);

    std::map<int, int> rateSum;
    for (const CustomerInfo& c : data->CustomerTable().Data) {
        rateSum[c.PlayerLv] += c.Rate;
        if (c.PlayerLv == 0) {
            EXPECT_FALSE(c.RandomAct01 || c.RandomAct02 || c.RandomAct03) << "no visits before the showers";
            EXPECT_LE(c.DesignatedAct01, 0);
        }
        // Values of 0 or less mean no fixed visit and are passed over.
        for (int d : {c.DesignatedAct01, c.DesignatedAct02, c.DesignatedAct03})
            if (d > 0) {
                EXPECT_EQ(d, 2001) << "fixed visits only to a facility open from player level 1";
            }
    }
    // The map is ordered by level, so its first entry is the lowest level that has customers.
    EXPECT_EQ(rateSum.begin()->first, 0) << "a new player is at level 0";
    // With a sum of exactly 100 the last row of a level gets just its own rate, and no unclaimed
    // remainder falls to it.
    for (auto [lv, sum] : rateSum)
        EXPECT_EQ(sum, 100) << "level " << lv;

    int last = -1;
    for (const PlayerInfo& p : data->PlayerTable().Data) {
        EXPECT_EQ(p.PlayerLv, last + 1);
        // The first row is compared with -1, so level 0 may need 0 experience; from then on the
        // amounts must rise strictly. The lookup of the previous level relies on the levels
        // running 0, 1, 2 without a gap, as checked above.
        EXPECT_GT(p.Experience, last < 0 ? -1 : data->GetPlayerInfo(last)->Experience);
        last = p.PlayerLv;
    }
}

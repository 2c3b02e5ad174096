// Edge values of the design tables play like any other: a free level (price 0) is granted at once and
// counts for the customer limit and the admission price like a bought one, and money that would pass
// 2^31-1 stops there with the ledger booking what the cap took. Each row plays a copy of the content
// with one edit, checking every rule of the game after every frame.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "ProgramTestSupport.h"

namespace {

using namespace program_test;
using nlohmann::json;

struct Case {
    const char* what;
    std::function<void(json& facilityTable, json& tuning)> edit;
    std::vector<std::string> args;
    std::function<void(const json& report)> check;
};

void EachRow(json& table, const std::function<void(json& row)>& change) {
    for (json& row : table)
        change(row);
}

} // namespace

TEST(FreeLevelsAndMoneyCap, EachEdgeValueOfTheTablesPlaysWithEveryRuleHolding) {
    const Case cases[] = {
        {"the counter's first level free",
         [](json& t, json&) {
             EachRow(t, [](json& row) {
                 if (row["FacilityNo"] == 1000 && row["Lv"] == 1) row["Price"] = 0;
             });
         },
         {"--seconds", "20"},
         [](const json& r) {
             EXPECT_EQ(r["facilities"]["1000"], 1);
             ASSERT_FALSE(r["purchases"].empty());
             EXPECT_EQ(r["purchases"][0]["facility"], 1000) << "granted when the stage starts";
             EXPECT_LT(r["purchases"][0]["t"].get<double>(), 1.0);
             EXPECT_EQ(r["money"], 30) << "nothing paid for it";
         }},
        {"every level of every facility free",
         [](json& t, json&) { EachRow(t, [](json& row) { row["Price"] = 0; }); },
         {"--seconds", "30", "--autoplay"},
         [](const json& r) {
             EXPECT_EQ(r["facilities"]["1000"], 5) << "each level granted in turn";
             EXPECT_EQ(r["facilities"]["3002"], 3);
             EXPECT_GT(r["customers_spawned"].get<int>(), 0);
         }},
        {"an admission price of 2^31-1",
         [](json& t, json& tuning) {
             EachRow(t, [](json& row) {
                 if (row["FacilityNo"] == 1000 && row["Lv"] == 1) row["Income_1"] = INT_MAX;
             });
             // Bundles of 2^29, so that a customer pays in a few of them.
             tuning["MoneyPerBundle"] = 1 << 29;
         },
         {"--seconds", "60", "--autoplay"},
         [](const json& r) {
             const json& ledger = r["money_ledger"];
             ASSERT_TRUE(ledger.contains("capped")) << ledger;
             EXPECT_GT(ledger["capped"].get<std::int64_t>(), 0) << ledger;
             EXPECT_EQ(ledger["start"].get<std::int64_t>() + ledger["collected"].get<std::int64_t>() -
                           ledger["spent"].get<std::int64_t>() - ledger["capped"].get<std::int64_t>(),
                       r["money"].get<std::int64_t>())
                 << ledger;
             EXPECT_LE(r["money"].get<std::int64_t>(), INT_MAX);
         }},
    };
    const std::string source = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir("edge-values");
        const std::string content = dir.File("content");
        std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
        const std::string tablePath = content + "/tables/TableFacility.json",
                          tuningPath = content + "/tuning.json";
        json table = json::parse(ReadFile(tablePath)), tuning = json::parse(ReadFile(tuningPath));
        c.edit(table, tuning);
        std::ofstream(tablePath, std::ios::trunc) << table.dump(1);
        std::ofstream(tuningPath, std::ios::trunc) << tuning.dump(1);

        std::vector<std::string> args = {"--headless", "--check-invariants", "--content",
                                         content,      "--save-dir",         dir.File("save"),
                                         "--report",   dir.File("run.json")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Program p(args, dir.File("out.txt"), dir.File("err.txt"));
        // A broken rule ends the run with status 3.
        EXPECT_EQ(p.Wait(std::chrono::seconds(240)), 0) << p.Out() << p.Err();
        const json report = json::parse(ReadFile(dir.File("run.json")), nullptr, false);
        ASSERT_TRUE(report.is_object());
        c.check(report);
    }
}

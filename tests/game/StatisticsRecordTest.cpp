// The bath house's figures over time in the save: the statistics record, read as a whole, written with
// the other records' saves, and when it cannot be used costing only the figures.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SaveManagerTest.h"
#include "engine/core/Time.h"
#include "game/data/StatisticsData.h"
#include "game/data/UserDataManager.h"

using nlohmann::json;

namespace {

/// Stores `document` as it is (not checked as JSON) under `key`, as another program could.
void Put(const std::string& path, const char* key, const std::string& document) {
    {
        // The block ends the store's life before the plain SQLite connection below opens the same
        // file, so the two are never open together here.
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(path)); // makes the database and its table
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The row goes in as raw text, with no parser in between, so a test can plant a document that
    // stops halfway. OR REPLACE lets a key that already has a row take the new document instead of
    // failing.
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records VALUES (?1, 1, ?2)", -1, &st, nullptr),
              SQLITE_OK);
    // SQLITE_STATIC makes SQLite use these bytes in place without copying them. That holds because
    // key and document both outlive the statement, which is finalized before the function returns.
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, document.c_str(), -1, SQLITE_STATIC);
    // An EXPECT, not an ASSERT: a failed step must still go on to finalize the statement and close
    // the database, or the file would stay open for the rest of the test.
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

/// The record under `key` as the game reads it; null when absent or unreadable.
json Stored(const std::string& path, const char* key) {
    // A file that cannot be opened gives null as well, so a null result alone does not prove that
    // the row is missing. The version is read only because Load hands it back.
    engine::SaveStore store;
    json doc;
    int version = 0;
    if (!store.Open(path, engine::SaveStore::Access::Inspect) ||
        store.Load(key, doc, version) != engine::SaveStore::LoadStatus::Ok)
        return nullptr;
    return doc;
}

// Money 1234 is the value the tests look for to see that this record came through when the
// statistics beside it did not.
const char* kUser =
    R"({"Mode": 0, "CurrentStageNo": 0, "Money": 1234, "Haptic": false, "Sound": true, "Test": {}})";
const char* kStage =
    R"({"PlayerLv": 3, "Experience": 120, "OpenFacilityDictionary": {"1000": 2}, "RemainMoneyDictionary": {}})";
// A sample is an array read by position: start, end, money, served, busy staff seconds, idle staff
// seconds, facilities. The facilities are one flat list in groups of four: number, longest wait,
// uses, income. So 1000, 12.25, 3, 15 is facility 1000 with a longest wait of 12.25 s, 3 uses and
// an income of 15. "Later" stands for a field this code does not know.
const char* kTwoMinutes = R"({"Timeline": [
  [0, 60, 15, 1, 42.5, 17.5, [1000, 12.25, 3, 15, 1001, 4, 2, 0]],
  [60, 120, 0, 0, 0, 60, []]], "Later": "kept"})";

class StatisticsRecordTest : public SaveManagerTest {
  protected:
    std::string SavePath() const { return dir.File("save.db"); }
    // Counts databases, not files: SQLite's -wal and -shm companions share the name's beginning
    // and are left out, so one save set aside counts as 1 even when its companions moved with it.
    std::size_t SetAside() const {
        std::size_t n = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
            const std::string name = e.path().filename().string();
            n += name.rfind("save.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
                 name.find("-shm") == std::string::npos;
        }
        return n;
    }
};

} // namespace

TEST(StatisticsData, ASavedTimelineReadsBackAsWrittenAndOneThatCannotBeUsedReadsAsNone) {
    const json good = json::parse(kTwoMinutes);
    StatisticsData read;
    json extras;
    std::string problem;
    ASSERT_TRUE(StatisticsData::FromJson(good, read, extras, problem)) << problem;
    ASSERT_EQ(read.Timeline.size(), 2u);
    EXPECT_EQ(read.Timeline[0].staffBusyS, 42.5);
    EXPECT_EQ(read.Timeline[0].facilities[0].longestWaitS, 12.25);
    EXPECT_EQ(read.Timeline[0].facilities[0].income, 15);
    EXPECT_EQ(read.Timeline[1].staffIdleS, 60);
    EXPECT_EQ(read.Timeline[0].facilities[1].facility, 1001);
    EXPECT_EQ(read.ToJson(extras), good) << "the same record, its unknown field too";

    // Each case changes one value of the good record (a JSON pointer) or removes it (null).
    struct Case {
        // Positions count from 0, so /Timeline/0/6/4 is the first sample's second facility number:
        // 1001 becomes 999, which is below the 1000 before it.
        const char* pointer;
        json value; // null: removed
        const char* problem;
    };
    // Several cases sit just past a limit. An end of 0 equals the start, so a sample of no length
    // is refused too. A start of 59 overlaps the sample that ends at 60. Without its last number
    // the facility list has seven entries, which do not divide into fours. 3000000000 is more than
    // a signed 32-bit integer holds.
    const std::vector<Case> cases = {
        {"/Timeline", nullptr, "the record has no Timeline"},
        {"/Timeline", "[]", "the record has Timeline \"[]\", not an array"},
        {"/Timeline/1", 5, "sample 1 is 5, not an array"},
        {"/Timeline/0/6", nullptr, "sample 0 has no facilities"},
        {"/Timeline/0/1", 0, "sample 0 ends before it starts"},
        {"/Timeline/1/0", 59, "sample 1 starts before the sample before it ends"},
        {"/Timeline/0/2", -1, "sample 0 has money -1"},
        {"/Timeline/0/2", 1.5, "sample 0 has money 1.5"},
        {"/Timeline/0/3", 3000000000u, "sample 0 has served 3000000000"},
        {"/Timeline/0/5", "a while", "sample 0 has staff_idle_s \"a while\""},
        {"/Timeline/0/6", json::object(), "sample 0 has facilities {}, not an array of fours"},
        {"/Timeline/0/6/7", nullptr,
         "sample 0 has facilities [1000,12.25,3,15,1001,4,2], not an array of fours"},
        {"/Timeline/0/6/4", 999, "sample 0 has facility 999 out of ascending order"},
        {"/Timeline/0/6/2", "3", "sample 0 has uses \"3\""},
        {"/Timeline/0/6/5", -4, "sample 0 has longest_wait_s -4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Each case starts from a fresh copy, so the damage of one case cannot hide or cause the
        // problem of the next.
        json doc = good;
        const json::json_pointer at(c.pointer);
        if (c.value.is_null()) {
            json& parent = doc[at.parent_pointer()];
            // An array erases by index and an object by key, so the last part of the pointer is
            // turned into a number only for an array.
            if (parent.is_array())
                parent.erase(std::stoul(at.back()));
            else
                parent.erase(at.back());
        } else
            doc[at] = c.value;
        StatisticsData out;
        // Three samples are put in beforehand, so the emptiness checked below shows that a failed
        // read clears the old content and does not merely leave it alone.
        out.Timeline.resize(3);
        EXPECT_FALSE(StatisticsData::FromJson(doc, out, extras, problem));
        EXPECT_TRUE(out.Timeline.empty());
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(StatisticsRecordTest, NoRecordMeansNoFiguresAndTheFiguresAreWrittenWithThePeriodicSaveOnly) {
    UserDataManager* m = StartAndLoad();
    EXPECT_TRUE(m->Timeline().empty());
    EXPECT_FALSE(m->StatisticsChanged());
    EXPECT_EQ(m->SaveNotice(), "");

    m->ChangeTimeline().push_back({0, 60, 5, 1, 0, 60, {{1000, 3, 1, 5}}});
    engine::SaveStore& store = m->Store();
    const std::uint64_t writes = store.WriteCount();
    // 60 frames of 1/60 s make 1 s; the 300 that follow bring it to 6 s, by which time the
    // periodic save must have written the figures.
    for (int i = 0; i < 60; ++i) // a second of frames: no save is due
        s->Frame(1.0f / 60);
    EXPECT_EQ(store.WriteCount(), writes);
    EXPECT_TRUE(Stored(SavePath(), UserDataManager::STATISTICS).is_null());
    for (int i = 0; i < 5 * 60; ++i)
        s->Frame(1.0f / 60);
    EXPECT_FALSE(m->StatisticsChanged());
    const json onDisk = Stored(SavePath(), UserDataManager::STATISTICS);
    // No extras are passed: this game began without a statistics record, so there are no unknown
    // fields to carry over.
    EXPECT_EQ(onDisk, StatisticsData{m->Timeline()}.ToJson());

    // From here on m and store belong to the ended session and must not be used; the next launch
    // gets its own manager.
    s.reset(); // quit, then the next launch reads them
    UserDataManager* next = StartAndLoad();
    ASSERT_EQ(next->Timeline().size(), 1u);
    EXPECT_EQ(next->Timeline()[0].facilities[0].income, 5);
    const std::uint64_t before = next->Store().WriteCount();
    next->SaveAll();
    EXPECT_EQ(next->Store().WriteCount(), before) << "unchanged figures are not written again";
}

// The statistics text stops inside an array, so it is not JSON at all. One such record is enough
// to set the whole database aside, and the readable records move to a new one. Valid JSON with a
// wrong value, as in the next test, is repaired without that.
TEST_F(StatisticsRecordTest, ARecordThatCannotBeReadSetsTheSaveAsideAndCostsOnlyTheFigures) {
    Put(SavePath(), "userdata", kUser);
    Put(SavePath(), "stagedata", kStage);
    Put(SavePath(), "statistics", "{\"Timeline\": [");
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(SetAside(), 1u);
    EXPECT_TRUE(m->Timeline().empty());
    EXPECT_EQ(m->Money(), 1234);
    EXPECT_EQ(m->GetFacilityLv(1000), 2);
    EXPECT_NE(m->SaveNotice().find("figures over time could not be read"), std::string::npos)
        << m->SaveNotice();
    EXPECT_NE(m->SaveNotice().find("your money and progress were kept"), std::string::npos)
        << m->SaveNotice();
    EXPECT_EQ(log.CountContaining("\"statistics\" is not valid JSON", engine::LogLevel::Error), 1);
    // The good records are in the new save at once; the figures start again.
    EXPECT_EQ(Stored(SavePath(), "userdata")["Money"], 1234);
    EXPECT_EQ(Stored(SavePath(), "stagedata")["PlayerLv"], 3);
    EXPECT_TRUE(Stored(SavePath(), UserDataManager::STATISTICS).is_null());
}

TEST_F(StatisticsRecordTest, ATimelineThatCannotBeUsedStartsEmptyAsARepairedField) {
    Put(SavePath(), "userdata", kUser);
    Put(SavePath(), "stagedata", kStage);
    json bad = json::parse(kTwoMinutes);
    // Only the second sample's served count is spoiled, yet the first minute goes too: a timeline
    // is taken whole or not at all.
    bad["Timeline"][1][3] = "two";
    Put(SavePath(), "statistics", bad.dump());
    UserDataManager* m = StartAndLoad();
    EXPECT_EQ(SetAside(), 0u);
    EXPECT_TRUE(m->Timeline().empty());
    EXPECT_EQ(m->Money(), 1234);
    EXPECT_NE(m->SaveNotice().find("repaired (Timeline)"), std::string::npos) << m->SaveNotice();
    EXPECT_EQ(log.CountContaining("sample 1 has served \"two\"", engine::LogLevel::Warning), 1);
    // The repair counts as a change, which is what makes SaveAll write the emptied timeline over
    // the bad one. The unknown field "Later" survives the repair.
    EXPECT_TRUE(m->StatisticsChanged());
    m->SaveAll();
    EXPECT_EQ(Stored(SavePath(), UserDataManager::STATISTICS),
              json({{"Timeline", json::array()}, {"Later", "kept"}}));
}

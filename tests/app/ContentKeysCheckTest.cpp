// A key given twice in a content file, and a key of the layout that nothing reads, stop the program at
// load with one line naming the file, the JSON path and the problem, and status 1.

#include <gtest/gtest.h>

#include <functional>

#include "ProgramTestSupport.h"

namespace {

using namespace program_test;

/// Replaces the first `from` in `text` with `to`; the test fails when there is none.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // ASSERT_NE returns from this function alone, so on a missing `from` the text stays as it was
    // and the caller carries on with the test already marked failed.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// One fault put into a fresh copy of the content, with the message it must cause. The edit works
// on raw text because a parsed object would normally keep one value for a repeated key.
struct Case {
    const char* what;
    const char* file;                       // the content file edited and named
    std::function<void(std::string&)> edit; // edits its text
    // Compared with the end of the reported path, so an edit to the first match somewhere deep in
    // a file can give just its last part, such as "/type".
    const char* path;                       // the JSON path named
    const char* problem;                    // the message after it
};

} // namespace

TEST(ContentKeysCheck, ATwiceGivenOrUnreadKeyIsOneLineNamingFileAndPath) {
    const Case cases[] = {
        {"a key twice in the stage layout", "stage.json",
         [](std::string& t) { Replace(t, "{", R"({"layers": {},)"); }, "/layers", "duplicate key"},
        {"a key twice deep in the stage layout", "stage.json",
         [](std::string& t) {
             Replace(t, R"("type": "BoxCollider")", R"("type": "BoxCollider", "type": "Box")");
         },
         "/type", "duplicate key"},
        {"a key twice in a table row", "tables/TableFacility.json",
         [](std::string& t) { Replace(t, R"("Lv": 1)", R"("Lv": 1, "Lv": 2)"); }, "/0/Lv", "duplicate key"},
        {"a key twice in the tuning", "tuning.json",
         [](std::string& t) { Replace(t, "{", R"({"StartMoney": 999999,)"); }, "/StartMoney",
         "duplicate key"},
        {"a key twice in the templates", "templates.json",
         [](std::string& t) { Replace(t, R"({"templates": {)", R"({"templates": {}, "templates": {)"); },
         "/templates", "duplicate key"},
        {"a key twice in the config", "config.json",
         [](std::string& t) { Replace(t, "{", R"({"AttributionAppToken": "x",)"); }, "/AttributionAppToken",
         "duplicate key"},
        {"an unknown key of the stage file", "stage.json",
         [](std::string& t) { Replace(t, "{", R"({"object": [],)"); }, "/object", "unknown key"},
        {"an unknown key of an object", "stage.json",
         [](std::string& t) {
             // The expected index 0 relies on "Managers" being the first object in the stage file.
             Replace(t, R"("name": "Managers")", R"("name": "Managers", "positoin": [0, 0, 0])");
         },
         "/objects/0/positoin", "unknown key"},
        {"an unknown key of an engine component", "stage.json",
         [](std::string& t) {
             Replace(t, R"("type": "BoxCollider")", R"("type": "BoxCollider", "sise": 2)");
         },
         "/sise", "unknown key"},
        {"an unknown key inside an animator state", "stage.json",
         [](std::string& t) { Replace(t, R"("state": 0,)", R"("state": 0, "lenght": 2,)"); },
         "/states/0/lenght", "unknown key"},
        {"an unknown key of a template's object", "templates.json",
         [](std::string& t) { Replace(t, R"("PayZone": {)", R"("PayZone": {"chlidren": [], )"); },
         "/templates/PayZone/chlidren", "unknown key"},
    };
    const std::string source = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch dir("content-keys");
        const std::string content = dir.File("content");
        // The edit goes into a scratch copy of the whole folder, so the source content stays
        // unchanged and one case's fault cannot reach the next.
        std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
        const std::string file = content + "/" + c.file;
        std::string text = ReadFile(file);
        c.edit(text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the program starts.
        std::ofstream(file, std::ios::trunc) << text;

        Program p({"--headless", "--frames", "5", "--content", content, "--save-dir", dir.File("save")},
                  dir.File("out.txt"), dir.File("err.txt"));
        EXPECT_EQ(p.Wait(std::chrono::seconds(120)), 1);
        const std::string err = p.Err();
        const std::string head = "bathhouse: " + file + ": ";
        const std::size_t pathEnd = err.find(": ", head.size());
        // This check must come before the substr calls below: substr throws when its start lies
        // past the end of a short or empty message. Using continue instead of a fatal assertion
        // lets the remaining cases run.
        if (Lines(err).size() != 1u || !err.starts_with(head) || pathEnd == std::string::npos) {
            ADD_FAILURE() << "not one line naming the file and a path: " << err;
            continue;
        }
        EXPECT_TRUE(err.substr(head.size(), pathEnd - head.size()).ends_with(c.path)) << err;
        // An exact match, newline included, so extra words after the problem fail the case.
        EXPECT_EQ(err.substr(pathEnd + 2), std::string(c.problem) + "\n") << err;
    }

    // The floor plan names its faults as it reads them, then the start stops on it.
    Scratch dir("content-keys");
    const std::string content = dir.File("content");
    std::filesystem::copy(source, content, std::filesystem::copy_options::recursive);
    std::string text = ReadFile(content + "/stage.json");
    // The new area goes in front of the existing ones, hence index 0 in the message expected
    // below.
    Replace(text, R"("areas": [)", R"("areas": [{"rect": [0, 0, 1, 1], "tga": "Spa"}, )");
    std::ofstream(content + "/stage.json", std::ios::trunc) << text;
    Program p({"--headless", "--frames", "5", "--content", content, "--save-dir", dir.File("save")},
              dir.File("out.txt"), dir.File("err.txt"));
    EXPECT_EQ(p.Wait(std::chrono::seconds(120)), 1);
    // The path here is written with dots and brackets, and the text is searched for anywhere in
    // the error output, so other lines may stand around it.
    EXPECT_NE(p.Err().find("stage.json: floor.areas[0].tga: unknown key"), std::string::npos) << p.Err();
}

/*
 * Captures the starting state of a run in a replay header, and rebuilds that state when the file
 * is played. Recording reads the content fingerprint and the stored save records. Replaying checks
 * the fingerprint, writes the records into a fresh temporary folder and redirects the session
 * settings there. That folder belongs to the ReplaySetup object and goes with it, so the object
 * must outlive any session running on those settings.
 */
#include "app/ReplaySetup.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/BuildId.h"
#include "engine/content/ContentFingerprint.h"
#include "engine/input/ReplayHeader.h"
#include "engine/input/ReplayReader.h"
#include "engine/save/SaveStore.h"
#include "game/data/UserDataManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecords[] = {UserDataManager::USER_DATA, UserDataManager::STAGE_DATA};

/// The save records of `saveDir` as stored: key to {"version", "document"}, or null when absent.
bool ReadSave(const std::string& saveDir, nlohmann::json& records, std::vector<std::string>& warnings,
              std::string& error) {
    records = nlohmann::json::object();
    const std::string path = saveDir + "/" + UserDataManager::kSaveFile;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    engine::SaveStore store;
    // A save that does not exist is not opened: Open can create the file, which is how
    // PrepareReplay uses it, and a recording should leave the save folder as it found it.
    if (exists && !store.Open(path)) {
        error = "cannot open the save " + path;
        return false;
    }
    for (const char* key : kRecords) {
        // Null comes first, so a record that is not found or cannot be read stays in the header as
        // null; PrepareReplay skips such entries.
        records[key] = nullptr;
        if (!exists) continue;
        nlohmann::json document;
        int version = 0;
        switch (store.Load(key, document, version)) {
        case engine::SaveStore::LoadStatus::Ok:
            records[key] = {{"version", version}, {"document", document}};
            break;
        case engine::SaveStore::LoadStatus::NotFound:
            break;
        case engine::SaveStore::LoadStatus::Malformed:
        case engine::SaveStore::LoadStatus::Failed:
            warnings.push_back(std::string("the save record \"") + key +
                               "\" cannot be read; the recording starts without it");
            break;
        }
    }
    return true;
}

/// Makes a fresh folder under the system's temporary folder.
bool MakeTempDir(std::string& dir, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "bathhouse-replay-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer ending in a
    // zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "cannot make a temporary save folder in " + base.string();
        return false;
    }
    // Set only on success: after a failure the destructor sees an empty name and removes nothing.
    dir = buffer.data();
    return true;
}

} // namespace

ReplaySetup::~ReplaySetup() {
    if (m_saveDir.empty()) return;
    // With an error code, remove_all reports a file system error here instead of throwing out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(m_saveDir, ec);
}

const char* ReplaySetup::Build() {
    return BuildId();
}

bool ReplaySetup::MakeHeader(const Options& options, const GameSession::Settings& settings,
                             engine::ReplayHeader& header, std::vector<std::string>& warnings,
                             std::string& error) {
    header = engine::ReplayHeader{};
    header.build = Build();
    header.seed = settings.seed;
    header.frameTime = options.frameTime;
    // Headless, the steps a counted frame runs; the window starts at x1 and writes what the player
    // chooses as pace lines.
    header.speed = options.headless ? options.speed : 1.0;
    header.fixedStep = settings.fixedStep;
    header.window = !options.headless;
    return engine::ContentFingerprint::Of(options.contentDir, header.content, error) &&
           ReadSave(settings.saveDir, header.save, warnings, error);
}

bool ReplaySetup::PrepareReplay(const Options& options, engine::ReplayReader& replay,
                                GameSession::Settings& settings, std::vector<std::string>& warnings,
                                std::string& error) {
    if (!replay.Open(options.replayFile, error)) return false;
    const engine::ReplayHeader& header = replay.Header();
    std::string content;
    if (!engine::ContentFingerprint::Of(options.contentDir, content, error)) return false;
    // Other content is refused because the recorded input would meet different data; another build
    // only earns a warning below.
    if (content != header.content) {
        error = "recorded with other content (fingerprint " + header.content + "; the content in " +
                options.contentDir + " is " + content + ")";
        return false;
    }
    if (header.build != Build())
        warnings.push_back("recorded by build " + header.build + ", this is build " + Build() +
                           " (the same replay format, so it should play the same)");
    for (const std::string& w : replay.Warnings())
        warnings.push_back(w);

    // Made after the checks, so a refused file leaves no folder behind.
    if (!MakeTempDir(m_saveDir, error)) return false;
    engine::SaveStore store;
    if (!store.Open(m_saveDir + "/" + UserDataManager::kSaveFile)) {
        error = "cannot make the temporary save in " + m_saveDir;
        return false;
    }
    for (auto it = header.save.begin(); it != header.save.end(); ++it)
        if (!it->is_null() && !store.Save(it.key(), (*it)["document"], (*it)["version"].get<int>())) {
            error = "cannot write the temporary save in " + m_saveDir;
            return false;
        }
    // The store lets go of the file before the settings send the session to the same folder.
    // Settings change only from here on, so a false return leaves them untouched.
    store.Close();
    settings.seed = header.seed;
    settings.saveDir = m_saveDir;
    settings.fixedStep = header.fixedStep;
    return true;
}

/*
 * Drives one launched game through a fixed series of purchases, a served customer and a
 * collection, while two callbacks append JSON lines to one notes file. One callback fires on
 * counted file calls, the other on the game's watch, and both take their progress from the same
 * live user data. Reading the notes back rebuilds the records that the check of the next launch
 * compares with what it loads, so writer and reader must agree on the fields.
 */
#include "SaveSweepRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "SessionTestRun.h"
#include "game/money/MoneyStack.h"
#include "game/money/MoneyStack_Part.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Pay.h"

using nlohmann::json;

namespace save_sweep {

namespace {

constexpr int kCounter = 1000, kLockerRoom = 1001;

// `op` and `file` exist only when `call` is nonzero; ReadNotes tests the same condition before it
// reads them.
json ToJson(const Note& n) {
    json j = {{"progress", n.progress}, {"saved", n.saved}, {"call", n.call}};
    if (n.call) {
        j["op"] = n.op;
        j["file"] = n.file;
    }
    return j;
}

/// Walks into the first payment zone of `facility` and stands there until the level is bought.
bool Buy(session_test::Launch& game, int facility) {
    Facility* f = game.stage()->GetFacility(facility);
    if (!f || f->UpgradeEffects().empty() || !f->UpgradeEffects()[0].Pay) return false;
    return game.WalkTo(f->UpgradeEffects()[0].Pay->GetTransform().Position()) &&
           game.FramesUntil(60 * 10, [f] { return f->FacilityLv() >= 1; });
}

const WorkerSeat* ServingSpot(const session_test::Launch& game, const Facility* counter) {
    std::vector<WorkerSeat*> seats;
    game.scene().FindObjectsOfType(seats, true);
    for (const WorkerSeat* seat : seats)
        if (seat->m_target == counter) return seat;
    return nullptr;
}

std::size_t Bundles(const MoneyStack& pile) {
    std::size_t n = 0;
    for (const MoneyStack_Part* column : pile.m_moneyStack_Parts)
        n += column->BundleCount();
    return n;
}

} // namespace

// CheckNextStart compares these values as whole JSON, so a field that a launch changes by itself
// would count as different progress.
Progress ProgressOf(const UserDataManager& data) {
    json user = data.GetUserData().ToJson();
    // Whether the save has had a stage record is the save's own note, not progress: a launch sets it
    // from what it finds.
    user.erase("StageDataSaved");
    return {{"user", std::move(user)}, {"stage", data.GetStageData().ToJson()}};
}

int Play(const std::string& saveDir, FailingVfs& vfs, const std::string& notes) {
    const int fd = ::open(notes.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    // A short write ends the process with status 1, the same number as a notes file that cannot be
    // opened.
    const auto write = [fd](const Note& n) {
        const std::string line = ToJson(n).dump() + "\n";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(1);
    };
    // Calls noted while this is null carry null progress, which CheckNextStart skips.
    const UserDataManager* live = nullptr; // set once the saved game has loaded
    vfs.SetWatch([&](std::uint64_t number, const FailingVfs::Call& call) {
        Note n;
        if (live) n.progress = ProgressOf(*live);
        n.call = number;
        n.op = FailingVfs::Name(call.op);
        n.file = FailingVfs::Name(call.file);
        write(n);
    });

    int result = kPlayed;
    {
        session_test::Launch game(saveDir, false);
        Stage* stage = game.stage();
        if (!stage || !stage->Initialized()) result = 2;
        if (result == kPlayed) {
            UserDataManager& data = game.data();
            live = &data;
            Note last;
            game.watch = [&] {
                Note n;
                n.progress = ProgressOf(data);
                // Both records must be unchanged: with only one of them saved, the pair is not yet
                // on the disk.
                n.saved = !data.UserDataChanged() && !data.StageDataChanged();
                // Repeats are dropped, but a change of `saved` alone still gets a line. The first
                // call gets through because `last.progress` starts null.
                if (n.progress == last.progress && n.saved == last.saved) return;
                write(n);
                last = std::move(n);
            };
            game.watch();

            auto* counter = dynamic_cast<Facility_Counter*>(stage->GetFacility(kCounter));
            const WorkerSeat* serve = counter ? ServingSpot(game, counter) : nullptr;
            const MoneyStack* pile = counter ? counter->m_moneyStack : nullptr;
            if (!Buy(game, kCounter))
                result = 3;
            else if (!Buy(game, kLockerRoom))
                result = 4;
            else if (!serve || !pile || pile->m_moneyStack_Parts.empty())
                result = 5;
            // Serving until a customer's payment lands on the pile.
            else if (!game.WalkTo(serve->GetTransform().Position()) ||
                     !game.FramesUntil(60 * 90, [pile] { return Bundles(*pile) > 0; }))
                result = 6;
            else {
                // Long enough for a save with the money lying on the pile; then through every column
                // that holds money, and on until all of it has reached the player.
                const int before = data.Money();
                // One second more than the save cycle, so that a periodic save can fall while the
                // money still lies there.
                game.Seconds(UserDataManager::SAVE_CYCLE_TIME + 1);
                for (const MoneyStack_Part* column : pile->m_moneyStack_Parts)
                    if (column->BundleCount() > 0 && !game.WalkTo(column->GetTransform().Position()))
                        result = 7;
                // The stored amounts, the visible bundles and the player's money must all agree
                // before the collection counts as done.
                const auto collected = [&] {
                    for (auto [facility, money] : data.GetStageData().StackMoneyDictionary)
                        if (money > 0) return false;
                    return data.Money() > before && Bundles(*pile) == 0;
                };
                if (result == kPlayed && !game.FramesUntil(60 * 5, collected)) result = 8;
            }
            // Reached after a failed step too; the watch is then called by hand to note the state
            // that quitting leaves.
            game.session->Quit();
            game.watch();
            // The callback refers to `last` and `data`, which go out of scope before `game` is
            // destroyed.
            game.watch = nullptr;
            live = nullptr;
        }
    }
    // Cleared only after `game` is gone, so calls made while it closes are still noted, and before
    // `fd` closes, since the callback writes to it.
    vfs.SetWatch({});
    ::close(fd);
    return result;
}

std::vector<Note> ReadNotes(const std::string& notes) {
    std::vector<Note> out;
    std::ifstream in(notes);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) break; // a line cut short
        Note n;
        n.progress = j["progress"];
        n.saved = j["saved"];
        n.call = j["call"];
        if (n.call) {
            n.op = j["op"];
            n.file = j["file"];
        }
        out.push_back(std::move(n));
    }
    return out;
}

} // namespace save_sweep

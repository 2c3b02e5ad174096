#pragma once

// The whole bath house (every facility at its top level and every staff post bought, as --open-all
// starts it) filled with customers, for the open-all tests and the open-all benchmark. No test
// framework here: the benchmark includes it too.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CrowdChores.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/core/GameSession.h"
#include "game/core/OpenAllSave.h"
#include "game/money/MoneyStack.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Stage.h"

namespace open_all {

/// A new open-all game in a save folder of its own (removed at the end). Crowd mode (Fill) keeps the
/// customers flowing without a scripted player: the hired cashier serves at the counter (the player
/// leaves its seat to it), the lockers' spots are cleaned at once (a cleaner's work) and every 10 s the
/// player walks through every money pile for a frame.
class OpenAllCrowd {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// `limit` 0 keeps the stage's own customer limit, `spawnInterval` 0 its random wait.
    OpenAllCrowd(const std::string& contentDir, std::uint64_t seed, int limit, float spawnInterval,
                 bool checkInvariants) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bathhouse-openall-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            m_error = "cannot make a save folder under " + std::filesystem::temp_directory_path().string();
            return;
        }
        m_save = pattern;
        std::string error;
        if (!OpenAllSave::Write(contentDir, m_save.string(), error)) {
            m_error = error;
            return;
        }
        GameSession::Settings settings;
        settings.contentDir = contentDir;
        settings.saveDir = m_save.string();
        settings.seed = seed;
        settings.checkInvariants = checkInvariants;
        settings.customerLimit = limit;
        settings.spawnInterval = spawnInterval;
        m_session = std::make_unique<GameSession>(settings);
        if (!m_session->Load(error)) {
            m_error = error;
            return;
        }
        m_session->Begin();
        m_stage = Scene().FindObjectOfType<Stage>();
        m_npc = Scene().FindObjectOfType<NPCManager>();
        if (!m_stage || !m_npc) m_error = "no stage";
    }
    ~OpenAllCrowd() {
        m_session.reset();
        if (!m_save.empty()) std::filesystem::remove_all(m_save);
    }
    OpenAllCrowd(const OpenAllCrowd&) = delete;
    OpenAllCrowd& operator=(const OpenAllCrowd&) = delete;

    GameSession& Session() { return *m_session; }
    engine::Scene& Scene() { return m_session->GetScene(); }
    /// Empty while all is well, else what went wrong.
    const std::string& Error() const { return m_error; }

    /// Crowd mode from now on: the lockers and every money pile, for the chores.
    void StartChores() {
        if (!m_error.empty()) return;
        m_room = dynamic_cast<Facility_Locker*>(m_stage->GetFacility(FacilityType::Locker));
        Scene().FindObjectsOfType(m_piles, true);
        m_player = m_stage->PlayerController()->GetGameObject().GetComponent<engine::Collider>();
    }

    /// StartChores, then customers until the limit holds them back (at most 20,000 frames), then
    /// `settleFrames` more so that every pool and list grows to its size. An error when fewer than 75 %
    /// of the limit came: with 1,000 the house does not always hold its limit (the lines and seats fill
    /// and the crowd thins as customers leave), and what is measured divides by those in use. Without
    /// `holdLimit`, as many as the house holds will do (3,000 and more: most walk home again).
    void Fill(int settleFrames, bool holdLimit = true) {
        StartChores();
        if (!m_error.empty()) return;
        // The stage sums its facilities' limits as it opens them, in its first frames.
        for (int i = 0; i < 20000 && (Limit() <= 0 || InUse() < static_cast<std::size_t>(Limit())); ++i)
            Frame();
        for (int i = 0; i < settleFrames; ++i)
            Frame();
        const auto limit = static_cast<std::size_t>(std::max(Limit(), 0));
        if (holdLimit && 4 * InUse() < 3 * limit)
            m_error = "only " + std::to_string(InUse()) + " of " + std::to_string(limit) + " customers came";
    }

    /// One frame of `dt`, after the crowd-mode chores (once StartChores was called).
    void Frame(float dt = kFrame) {
        if (m_player) {
            ++m_frames;
            for (const MoneyStack* pile : m_piles)
                crowd_chores::VisitPile(*pile, *m_player, m_frames);
        }
        if (m_room) crowd_chores::CleanLockers(*m_room);
        m_time += dt;
        m_session->RunFrame(dt, m_time);
    }

    std::size_t InUse() const { return m_npc ? m_npc->InUse(NPCType::Customer).size() : 0; }
    /// The customer limit in force (known once the stage has opened its facilities).
    int Limit() const { return m_stage ? m_stage->CurrentCustomerMaxCount() : 0; }

  private:
    std::filesystem::path m_save;
    std::unique_ptr<GameSession> m_session;
    Stage* m_stage = nullptr;
    Facility_Locker* m_room = nullptr;
    NPCManager* m_npc = nullptr;
    std::vector<MoneyStack*> m_piles;
    engine::Collider* m_player = nullptr;
    std::uint64_t m_frames = 0;
    double m_time = 0;
    std::string m_error;
};

} // namespace open_all

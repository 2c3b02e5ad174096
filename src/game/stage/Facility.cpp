/*
 * Carries a facility from its saved level through later purchases, with the data tables supplying
 * prices and conditions. Loading runs through Initialize, which restores the level with
 * Unlock(true) and then tries to open the next payment zone. A purchase enters at BuyLevel:
 * Unlock(false) raises and saves the level, then opens zones that were waiting for it, through
 * OpenPay. m_levellingUp and m_freeLevelDue keep a free level from starting inside the level-up
 * that opened it; GrantFreeLevel picks it up afterwards. Managers are looked up where they are
 * used, and a step whose manager is null is skipped.
 */
#include "game/stage/Facility.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioEvents.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/GraphUpdateScene.h"
#include "engine/nav/NavAgent.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/AIController.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Tween.h"
#include "game/queues/CleanInteraction.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/services/Analytics.h"
#include "game/stage/Pay.h"
#include "game/stage/Stage.h"

namespace {

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

// Tolerates null, so empty entries in the editor's lists need no check at the call sites.
void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

} // namespace

// A condition numbered 0 or less counts as met. Otherwise the saved level must reach the one asked
// for: facility 3 at level 2 holds for saved levels 2 and up, and fails when there is no user
// data.
bool Facility::ConditionsHold(const FacilityUnlockInfo& row) {
    UserDataManager* data = UserDataManager::instance();
    auto holds = [data](int no, int lv) { return no <= 0 || (data && data->GetFacilityLv(no) >= lv); };
    return holds(row.UnlockConditionFacilityNo01, row.UnlockConditionFacilityLv01) &&
           holds(row.UnlockConditionFacilityNo02, row.UnlockConditionFacilityLv02);
}

// The order matters: records are hidden first, so that Unlock(true) can show those up to the saved
// level again, and m_facilityLv must be read before both Unlock and the lookup of the next level's
// row.
void Facility::Initialize() {
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Pay) e.Pay->Initialize(this);
        Show(e.OpenObject, false);
    }
    UserDataManager* data = UserDataManager::instance();
    m_facilityLv = data ? data->GetFacilityLv(m_facilityNo) : 0;
    if (m_facilityLv > 0) Unlock(true);

    DataManager* tables = DataManager::instance();
    const FacilityUnlockInfo* next =
        tables ? tables->GetFacilityUnlockInfo(m_facilityNo, m_facilityLv + 1) : nullptr;
    // m_grantsFreeLevels is still false on this first pass, so a free next level is only marked as
    // due here.
    if (next && ConditionsHold(*next)) OpenPay();

    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
        for (engine::GameObject* o : e.DirtyObjects)
            Show(o, false);
    for (CleanInteraction* spot : m_cleanInteractions)
        if (spot) spot->Initialize([this] { CompleteClean(); });
}

int Facility::TopCustomerCapacity() const {
    DataManager* tables = DataManager::instance();
    const auto* rows = tables ? tables->GetFacilityLevels(m_facilityNo) : nullptr;
    int top = 0;
    if (rows)
        for (const auto& [lv, row] : *rows)
            top = std::max(top, row.CustomerCapacity);
    return top;
}

void Facility::Unlock(bool init) {
    if (init) {
        // Records up to the saved level are cumulative: at level 3 those of levels 1, 2 and 3 are
        // shown. Process(1) puts each motion at its end instead of playing it.
        for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
            if (e.Lv > m_facilityLv) continue;
            for (Tween* t : e.UnlockTweens)
                if (t) t->Process(1);
            Show(e.OpenObject, true);
        }
        // Covers the records above the saved level too, so no celebration effect is left showing
        // after a load.
        for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects)
            for (engine::GameObject* o : e.Effects)
                Show(o, false);
        return;
    }

    // From here until the flag is cleared, a free next level of this same facility is put off by
    // OpenPay. An early return added in between would leave the flag set and hold back later free
    // levels.
    m_levellingUp = true;
    // Raised before the calls below, because CameraEffect, LevelUpProgress and OpenGatedPays read
    // m_facilityLv as the level just bought.
    ++m_facilityLv;
    engine::AudioEvents::Play(engine::SoundId::Purchase);
    engine::Haptics::Rumble(engine::Haptics::kLightStrength, engine::Haptics::kLightMs);
    CameraEffect();
    LevelUpProgress();
    // Has to precede OpenGatedPays, whose ConditionsHold test reads saved levels and would
    // otherwise still see the old one.
    if (UserDataManager* data = UserDataManager::instance()) data->SetFacilityLv(m_facilityNo, m_facilityLv);
    if (Stage* stage = CurrentStage()) {
        stage->AddUnlockFacility(this, true);
        stage->RecordPurchase(m_facilityNo, m_facilityLv, engine::Time::GameTime());
    }
    OpenGatedPays();
    if (Tarnwick::Analytics* analytics = Tarnwick::Analytics::instance())
        analytics->SendLog(SendLogType::FacilityProgress, {m_facilityNo, m_facilityLv});
    m_levellingUp = false;
}

void Facility::LevelUpProgress() {
    UserDataManager* data = UserDataManager::instance();
    DataManager* tables = DataManager::instance();
    if (!data || !tables) return;
    const FacilityInfo* row = tables->GetFacilityInfo(m_facilityNo, m_facilityLv);
    if (!row) {
        engine::Log::Error("FacilityNo " + std::to_string(m_facilityNo) + " / FacilityLv " +
                           std::to_string(m_facilityLv) + ": no facility row, no experience given");
        return;
    }
    data->SetPlayerExperience(data->PlayerExperience() + row->Experience);
    // Experience is a running total and is not spent on a level, so one purchase can pass several
    // thresholds. With 90 + 40 = 130 and thresholds of 100, 120 and 150, the player gains two
    // levels. The loop also ends when the next level has no row.
    for (const PlayerInfo* next = tables->GetPlayerInfo(data->PlayerLv() + 1);
         next && data->PlayerExperience() >= next->Experience;
         next = tables->GetPlayerInfo(data->PlayerLv() + 1)) {
        data->SetPlayerLv(data->PlayerLv() + 1);
        engine::AudioEvents::Play(engine::SoundId::PlayerLevelUp);
        engine::Haptics::Rumble(engine::Haptics::kStrongStrength, engine::Haptics::kStrongMs);
        engine::Log::Info("Player Lv : " + std::to_string(data->PlayerLv()));
    }
}

void Facility::OpenGatedPays() {
    DataManager* tables = DataManager::instance();
    Stage* stage = CurrentStage();
    if (!tables || !stage) return;
    // The lookup finds rows naming this facility and level as a condition; ConditionsHold is still
    // needed because a row's other condition may be unmet.
    for (auto [gatedNo, gatedLv] : tables->GetFacilityUnlockInfo2(m_facilityNo, m_facilityLv)) {
        const FacilityUnlockInfo* row = tables->GetFacilityUnlockInfo(gatedNo, gatedLv);
        Facility* gated = stage->GetFacility(gatedNo);
        // Only the gated facility's next level is sold; a row further ahead waits for its own turn.
        if (row && gated && gated->FacilityLv() + 1 == gatedLv && ConditionsHold(*row)) gated->OpenPay();
    }
}

void Facility::CameraEffect() {
    // The visit shows the level bought now, whatever level the facility has when the camera arrives.
    const int lv = m_facilityLv;
    CameraFollow* camera = CameraFollow::instance();
    // Several records of one level each queue a visit, and each visit runs ShowLevel for the whole
    // level. The callback keeps `this`, so the facility must still exist when the camera arrives.
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != lv || !e.OpenObject) continue;
        if (camera)
            camera->RegistCameraTarget(&e.OpenObject->GetTransform(), [this, lv] { ShowLevel(lv); });
        else
            ShowLevel(lv);
    }
}

// Matches the level exactly, unlike the load path, since lower levels are already on show; here
// the motions are played from the purchase visit rather than set to their end.
void Facility::ShowLevel(int lv) {
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != lv) continue;
        Show(e.OpenObject, true);
        for (Tween* t : e.UnlockTweens)
            if (t) t->Play();
        for (engine::GameObject* o : e.Effects)
            Show(o, true);
    }
}

// Only the first record of the next level is considered. If it lacks a zone, or the level lacks a
// price row, the search stops with the error.
void Facility::OpenPay() {
    const int lv = m_facilityLv + 1;
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != lv) continue;
        const FacilityInfo* row = LevelRow(lv);
        if (!row || !e.Pay) {
            engine::Log::Error("FacilityNo " + std::to_string(m_facilityNo) + " / FacilityLv " +
                               std::to_string(lv));
            return;
        }
        // A price of 0 waits during loading (m_grantsFreeLevels false) and during this facility's
        // own level-up (m_levellingUp true); at other times it goes on to SetPay like a paid
        // level.
        if (row->Price <= 0 && (!m_grantsFreeLevels || m_levellingUp)) {
            m_freeLevelDue = true;
            return;
        }
        e.Pay->SetPay(row->Price);
        return;
    }
}

// Unlock is virtual, so a kind's override finishes completely before the free level is granted. By
// then m_levellingUp is false again, which lets OpenPay through.
void Facility::BuyLevel() {
    Unlock(false);
    GrantFreeLevel();
}

void Facility::GrantFreeLevel() {
    m_grantsFreeLevels = true;
    if (!m_freeLevelDue) return;
    // Cleared before OpenPay, because granting this level can mark the following one as due;
    // clearing it afterwards would lose that mark.
    m_freeLevelDue = false;
    OpenPay();
}

// Stores the flag only; the records' DirtyObjects are not touched here.
void Facility::SetDirty(bool dirty) {
    m_dirty = dirty;
}

WaitingLineAtFirst* Facility::GenerateLine(WaitingLineConroller* controller, float time,
                                           std::function<void(CustomerController&)> callback) {
    if (!controller) {
        engine::Log::Error("Facility " + std::to_string(m_facilityNo) + ": m_watingLineController is empty");
        return nullptr;
    }
    std::vector<engine::GameObject*> objects = controller->GenerateLine();
    // Guards objects[0] below, which needs at least one slot.
    if (objects.empty()) {
        engine::Log::Error("Facility " + std::to_string(m_facilityNo) + ": its line controller laid no slot");
        return nullptr;
    }
    std::vector<WaitingLine*> slots;
    slots.reserve(objects.size());
    auto* head = objects[0]->AddComponent<WaitingLineAtFirst>();
    slots.push_back(head);
    for (std::size_t i = 1; i < objects.size(); ++i)
        slots.push_back(objects[i]->AddComponent<WaitingLine>());
    for (WaitingLine* slot : slots)
        slot->SetFacility(this);
    // Only the head gets the callback and time. It is kept in its own pointer because `slots` is
    // moved into the controller before the return.
    head->m_enterCallback = std::move(callback);
    head->m_maxTime = time;
    controller->SetWaitingLine(std::move(slots));
    return head;
}

void Facility::GetGraphUpdateTag(int& tag) const {
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != m_facilityLv) continue;
        for (const engine::GraphUpdateScene* g : e.Guos) {
            // A null region becomes -1 and is skipped like any negative tag. The remainder keeps
            // the shift within 32 bits, so tag 35 sets bit 3; bits already in `tag` are kept.
            const int t = g ? g->SetTag() : -1;
            if (t >= 0) tag |= 1 << (t % 32);
        }
        return;
    }
}

// Runs after each cleaned spot and gives up while another is still active. Null spots do not block
// it.
void Facility::CompleteClean() {
    for (const CleanInteraction* spot : m_cleanInteractions)
        if (spot && spot->GetGameObject().ActiveSelf()) return;
    SetDirty(false);
}

void Facility::GenerateEmoji(float ratio, engine::GameObject& parent) {
    if (EffectManager* effects = EffectManager::instance())
        effects->GenerateRandomEmoji(parent, ratio, m_exitEmojis);
}

const FacilityInfo* Facility::LevelRow(int lv) const {
    DataManager* tables = DataManager::instance();
    return tables ? tables->GetFacilityInfo(m_facilityNo, lv) : nullptr;
}

void Facility::ReadLimits(float& time, int& capacity, int& dirtyCondition) const {
    const FacilityInfo* row = LevelRow(m_facilityLv);
    if (!row) return;
    time = row->Time;
    capacity = row->CustomerCapacity;
    dirtyCondition = row->DirtyCondition;
}

void Facility::CollectLevelSeats(std::vector<engine::Transform*>& seats) const {
    // Emptied first, so a reused vector holds no seats of an earlier level, even when no record
    // matches.
    seats.clear();
    for (const FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        if (e.Lv != m_facilityLv) continue;
        for (engine::GameObject* o : e.FacilityObjects)
            if (o && std::find(seats.begin(), seats.end(), &o->GetTransform()) == seats.end())
                seats.push_back(&o->GetTransform());
        return; // the first record of the level holds its whole seat set
    }
}

void Facility::FaceAlong(AIController& customer, WaitingLineAtFirst* slot) {
    customer.SetState(HumanState::Idle, false);
    engine::Transform* at = slot ? slot->CustomerTransform() : nullptr;
    if (!at) return;
    customer.GetTransform().SetRotation(at->Rotation());
    // The agent holds a rotation of its own, so it is set along with the transform to keep the two
    // in agreement.
    if (engine::NavAgent* agent = customer.AI()) agent->SetRotation(at->Rotation());
}

// Loops take references so that the remapped pointers are written back in place. A new object
// pointer in the facility or its records has to be added here, or a clone would keep pointing at
// the source's objects.
void Facility::RemapReferences(const engine::CloneMap& map) {
    m_watingLineController = map.Remap(m_watingLineController);
    for (CleanInteraction*& spot : m_cleanInteractions)
        spot = map.Remap(spot);
    for (FacilityUpgradeEffect& e : m_facilityUpgradeEffects) {
        e.OpenObject = map.Remap(e.OpenObject);
        e.Pay = map.Remap(e.Pay);
        for (auto& t : e.UnlockTweens)
            t = map.Remap(t);
        for (auto* list : {&e.FacilityObjects, &e.DirtyObjects, &e.Effects})
            for (auto& o : *list)
                o = map.Remap(o);
        for (auto& g : e.Guos)
            g = map.Remap(g);
    }
}

// The free-level flags are not part of the hash.
void Facility::HashState(engine::StateHasher& h) const {
    h.Int(m_facilityNo);
    h.Int(m_facilityLv);
    h.Bool(m_dirty);
}

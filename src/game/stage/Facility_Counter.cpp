/*
 * Takes payment at the head of a line and sends the customer on to the locker room. Update holds
 * the line through Wait while the locker room refuses customers, and picks the sign to show from
 * the same refusal; WorkerState says whether the counter is staffed, 0 for yes and 1 for no. The
 * line calls EnterFirstWaitLine for its head, which turns the income into bundles, books them,
 * moves the line up and gives the customer its next destination. Initialize must come first,
 * because the other steps work on the line it generates.
 */
#include "game/stage/Facility_Counter.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/money/FlyObject.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/money/SpreadFlyObject.h"
#include "game/people/CustomerController.h"
#include "game/people/PlayerController.h"
#include "game/presentation/ObjectManager.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Stage.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UIManager.h"

namespace {

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

UIInGame* InGameScreen() {
    UIManager* ui = UIManager::instance();
    return ui ? ui->GetUI<UIInGame>() : nullptr;
}

/// A bundle that has flown onto the pile settles in its slot.
void Land(engine::GameObject& bundle) {
    bundle.GetTransform().SetLocalPosition({});
    bundle.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
}

} // namespace

void Facility_Counter::Initialize() {
    Facility_Interaction::Initialize();
    if (m_moneyStack) m_moneyStack->Initialize(FacilityNo());
    if (!m_watingLineController) {
        engine::Log::Error("Facility_Counter " + GetGameObject().Name() +
                           ": no m_watingLineController, so no line to serve");
        // m_firstWaitingLine stays null here; the methods that use it test for that, and Update
        // does nothing.
        return;
    }
    m_firstWaitingLine = GenerateLine(m_watingLineController, ServiceTime(FacilityLv()),
                                      [this](CustomerController& c) { EnterFirstWaitLine(c); });
    UIInGame* screen = InGameScreen();
    if (m_firstWaitingLine) {
        m_firstWaitingLine->WorkerState = 1;
        if (screen) m_firstWaitingLine->SetInteraction(screen->UICounterInteraction());
    }
    if (screen && screen->UICounterCleaing()) screen->UICounterCleaing()->Initialize(m_npcTransform);
}

void Facility_Counter::Unlock(bool init) {
    Facility_Interaction::Unlock(init);
    // From the next customer on; the one being served keeps its running time.
    if (!init && m_firstWaitingLine) m_firstWaitingLine->SetTime(ServiceTime(FacilityLv()));
}

// A level without a row is a normal case and logs nothing; a row whose Time is 0 or less is a
// table error and is logged before the minimum is used.
float Facility_Counter::ServiceTime(int lv) const {
    const FacilityInfo* row = LevelRow(lv);
    if (!row) return kMinServiceTime; // locked: nobody queues here yet
    if (row->Time > 0) return row->Time;
    engine::Log::Error("FacilityNo " + std::to_string(m_facilityNo) + " / FacilityLv " + std::to_string(lv) +
                       ": Time " + std::to_string(row->Time) + " is not positive; the counter serves in " +
                       std::to_string(kMinServiceTime) + " s");
    return kMinServiceTime;
}

// `human` may be nullptr: no state is set then, but the counter still counts as staffed.
void Facility_Counter::SeatWorker(HumanContoller* human) {
    if (human) human->SetState(HumanState::Counter, false);
    if (m_firstWaitingLine) m_firstWaitingLine->WorkerState = 0;
}

void Facility_Counter::LeaveWorker() {
    if (m_firstWaitingLine) m_firstWaitingLine->WorkerState = 1;
}

// A room set in m_locker wins over the stage's. If it is empty or not a Facility_Locker, the stage
// is asked, and nullptr comes back when that fails too.
Facility_Locker* Facility_Counter::LockerRoom() const {
    if (auto* room = dynamic_cast<Facility_Locker*>(m_locker)) return room;
    Stage* stage = CurrentStage();
    return stage ? dynamic_cast<Facility_Locker*>(stage->GetFacility(FacilityType::Locker)) : nullptr;
}

engine::Vector3 Facility_Counter::ChestOf(CustomerController& customer) {
    engine::Animator* animator = customer.Animator();
    engine::Transform* chest = animator ? animator->GetBoneTransform(engine::HumanBone::Chest) : nullptr;
    return chest ? chest->Position() : customer.GetTransform().Position();
}

// A bundle goes one of three ways: folded into a full pile with no object, flown to the player
// when the player is at the pile or there is no pile, or flown into a slot of the pile. `made`
// counts what found a place, and only that reaches the ledger. The customer is sent on even when
// nothing was made.
void Facility_Counter::EnterFirstWaitLine(CustomerController& customer) {
    Stage* stage = CurrentStage();
    VariableManager* vars = VariableManager::instance();
    const int perBundle = vars ? vars->MoneyPerBundle : 0;
    const int income = stage ? stage->CurrentIncome() : 0;
    // The remainder is dropped: income 250 with 100 per bundle gives 2.
    const int n = perBundle > 0 && income > 0 ? income / perBundle : 0; // once, before the first bundle

    ObjectManager* objects = ObjectManager::instance();
    PlayerController* player = stage ? stage->PlayerController() : nullptr;
    engine::Transform* moneyTarget = player ? player->MoneyTarget() : nullptr;
    const engine::Vector3 chest = ChestOf(customer);
    int made = 0;
    for (int i = 0; i < n && objects; ++i) {
        // Onto a full pile the money goes without an object: this bundle's and every one still to come.
        if (m_moneyStack && !m_moneyStack->IsEnterPlayer() &&
            m_moneyStack->FoldBundle(static_cast<std::size_t>(n - i))) {
            // Bundles 0 to i - 1 are counted already, so n - i covers this one and the rest.
            made += n - i;
            break;
        }
        engine::GameObject* bundle = objects->GenerateObject(ObjectType::Money);
        if (!bundle) break;
        bundle->GetTransform().SetPosition(chest);
        auto* spread = bundle->GetComponent<SpreadFlyObject>();
        if (spread && moneyTarget && (!m_moneyStack || m_moneyStack->IsEnterPlayer())) {
            spread->SetSpread(moneyTarget, 3, 0.7f);
            // No more flights at once than the pile has bundles for: the last one carries the rest,
            // however many bundles the income makes.
            const int flights = m_moneyStack ? static_cast<int>(m_moneyStack->BundleRoom()) : 0;
            // With n 5 and BundleRoom() returning 3 each time, the flight at i 2 is the last: it
            // takes 5 - 2 - 1 = 2 extra bundles, and made goes from 2 to 5. With n 3 the room
            // covers everything and no flight carries extra.
            const bool last = flights > 0 && i + 1 >= flights && i + 1 < n;
            if (last) spread->AddBundles(static_cast<std::size_t>(n - i - 1));
            if (m_moneyStack) m_moneyStack->TakeOff(*spread); // counts there until it arrives
            if (last) {
                made += n - i;
                break;
            }
            ++made;
            continue;
        }
        engine::Transform* place = m_moneyStack ? m_moneyStack->AddObject(*bundle) : nullptr;
        if (!place) { // a pile without columns, and nobody to fly to
            objects->ReturnObject(ObjectType::Money, bundle);
            continue;
        }
        auto* fly = bundle->GetComponent<FlyObject>();
        if (!fly) fly = bundle->AddComponent<FlyObject>();
        fly->SetFly(bundle->GetTransform().Position(), place, 0.5f, 0.7f, Land);
        ++made;
    }
    // Widened before the multiplication, so a large sum does not overflow int.
    if (made > 0) MoneyLedger::Paid(static_cast<std::int64_t>(made) * perBundle, FacilityNo());

    // The head is freed only by its own customer: the line moves up.
    if (m_firstWaitingLine && m_firstWaitingLine->WaitingHuman() == &customer)
        m_firstWaitingLine->MoveHuman();
    Facility* room = stage ? stage->GetFacility(FacilityType::Locker) : nullptr;
    if (room)
        customer.SetDestination(room);
    else
        engine::Log::Error("Facility_Counter: the stage has no locker room to send a paid customer to");
}

// The views point at string literals, so they stay valid after the call.
std::string_view Facility_Counter::SignSprite(Sign sign) {
    switch (sign) {
    case Sign::None:
        return {};
    case Sign::LockerRoomNotOpen:
        return "locker-padlock";
    case Sign::EveryLockerDirty:
        return "broom";
    case Sign::LockerLineFull:
        return "line-full";
    }
    return {};
}

// No locker room counts as a closed one, so the line waits.
Facility_Locker::Refusal Facility_Counter::Hold() const {
    const Facility_Locker* room = LockerRoom();
    return room ? room->WhyRefused() : Facility_Locker::Refusal::NotOpen;
}

// A locked counter shows no sign even while the hold is in force.
Facility_Counter::Sign Facility_Counter::SignFor(bool open, Facility_Locker::Refusal hold) {
    if (!open) return Sign::None; // nobody queues at a counter that is not bought
    switch (hold) {
    case Facility_Locker::Refusal::None:
        return Sign::None;
    case Facility_Locker::Refusal::NotOpen:
        return Sign::LockerRoomNotOpen;
    case Facility_Locker::Refusal::EveryLockerDirty:
        return Sign::EveryLockerDirty;
    case Facility_Locker::Refusal::LineFull:
        return Sign::LockerLineFull;
    }
    return Sign::None;
}

void Facility_Counter::Update() {
    if (!m_firstWaitingLine) return;
    const Facility_Locker::Refusal hold = Hold();
    // Wait follows the refusal at once; the delay below applies only to the sign.
    m_firstWaitingLine->Wait = hold != Facility_Locker::Refusal::None;
    UIInGame* screen = InGameScreen();
    UIFollow* marker = screen ? screen->UICounterCleaing() : nullptr;
    Sign sign = SignFor(Open(), hold);
    // The time has to run without a break: one frame with another sign or an empty head sets it
    // back to 0.
    if (sign == Sign::LockerLineFull && m_firstWaitingLine->WaitingHuman())
        m_lineFullSeconds += engine::Time::DeltaTime();
    else
        m_lineFullSeconds = 0;
    if (sign == Sign::LockerLineFull && m_lineFullSeconds < kFullSignDelaySeconds) sign = Sign::None;
    // Stored before the marker is tested, so m_sign is kept up to date without a screen too.
    m_sign = sign;
    const bool shown = sign != Sign::None;
    if (!marker) return;
    engine::GameObject& o = marker->GetGameObject();
    if (o.ActiveSelf() != shown) o.SetActive(shown);
    // The same marker carries each sign; its picture is named by the sprite (no allocation: short names).
    engine::Image* image = o.GetComponent<engine::Image>();
    // A hidden marker keeps its last picture, because Sign::None has no sprite name.
    if (shown && image && image->Sprite() != SignSprite(sign)) image->SetSprite(SignSprite(sign));
}

// A pointer member added to this class needs a line here too, or a clone would keep pointing at
// its source's object.
void Facility_Counter::RemapReferences(const engine::CloneMap& map) {
    Facility_Interaction::RemapReferences(map);
    m_moneyStack = map.Remap(m_moneyStack);
    m_locker = map.Remap(m_locker);
    m_npcTransform = map.Remap(m_npcTransform);
    m_firstWaitingLine = map.Remap(m_firstWaitingLine);
}

void Facility_Counter::HashState(engine::StateHasher& hasher) const {
    Facility_Interaction::HashState(hasher); // the head hashes its own timer, WorkerState and Wait
    // The sign and its delay stay out: only the window shows them.
}

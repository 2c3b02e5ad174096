/*
 * Runs one customer's visit, from the counter's line through its facilities to the locker room and
 * the way out. Update branches on the journey step first and on the pose second, while SetState
 * ties the pose to the path agent's permission to move. Each trip starts in a SetDestination
 * overload, which stores the target and, for a queue place, m_currentWaitLine; the later frames
 * read both to keep walking, take the place or choose another goal. SetRandomAct spends the visits
 * that Initialize grants and falls back to the locker room. Initialize has to run before each
 * journey and Clear after it, because the same object is used again.
 */
#include "game/people/CustomerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/visual/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/CustomerInfo.h"
#include "game/people/ClothManager.h"
#include "game/people/NPCManager.h"
#include "game/presentation/Effect.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"
#include "game/stage/Stage.h"

namespace {

constexpr int kCounter = static_cast<int>(FacilityType::Counter);
constexpr int kLocker = static_cast<int>(FacilityType::Locker);
constexpr int kMassageRoom = static_cast<int>(FacilityType::MassageRoom);
constexpr int kBathRoom = static_cast<int>(FacilityType::BathRoom);
constexpr const char* kFogThreshold = "_VerticalFogThreshold";

Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

/// A facility a customer can be sent to now: bought, and its kind serves.
bool Serving(const Facility* facility) {
    return facility && facility->Open() && facility->Serves();
}

// Switches the renderer's whole object, so anything below it goes along. A customer without that
// part passes null and nothing happens.
void Show(engine::Renderer* renderer, bool shown) {
    if (renderer) renderer->GetGameObject().SetActive(shown);
}

} // namespace

void CustomerController::Initialize(const CustomerInfo& info) {
    Stage* stage = CurrentStage();
    AIController::Initialize(stage ? stage->Tag() : 0);
    m_journeyStart = engine::Time::GameTime();
    m_currentWaitLine = nullptr; // the slots of an earlier journey are not this one's

    // The first idle check of a journey comes after about 1 s of idling; IdleCheck then sets the
    // gap to 2 s.
    m_curTime = 1;
    // Two flags become the number of random visits still owed, 0 to 2, which SetRandomAct counts
    // down.
    m_actCount = (info.RandomAct01 ? 1 : 0) + (info.RandomAct02 ? 1 : 0);
    m_designatedList.reserve(3);
    m_designatedList.clear();
    // A number of 0 or less means no visit in that column. For example 12, 0, 7 gives the list
    // {12, 7}, later visited in that order.
    for (int no : {info.DesignatedAct01, info.DesignatedAct02, info.DesignatedAct03})
        if (no > 0) m_designatedList.push_back(no);
    m_specialAct = info.RandomAct03;

    // Idle holds the agent and Enter opens the journey, so both must be set before the counter is
    // tried: JoinLine then changes the pose to a walking one, and GoHome changes the step to Exit.
    // Set afterwards, they would stop the customer and undo the exit.
    SetState(::HumanState::Idle, true);
    SetState(::CustomerState::Enter);

    m_mbp.Clear();
    if (m_skin) {
        m_skin->SetPropertyBlock(m_mbp);
        m_skin->SetPropertyBlock(m_mbp, 1); // no tint left over from an earlier journey
    }
    // Value and kind are reset together. With an old kind left behind, the first warming of the
    // new journey could look like no change and ApplyTemperature would skip SetBodyTemperature.
    m_temperature = 0;
    m_temperatureType = ::TemperatureType::None;
    if (NPCManager* npc = NPCManager::instance(); npc && m_skin) npc->SetBodyTemperature(*m_skin, 0);

    Facility* counter = stage ? stage->GetFacility(kCounter) : nullptr;
    if (!JoinLine(counter)) GoHome(); // no counter serving: nothing to do here

    VariableManager* vars = VariableManager::instance();
    if (engine::Random::Value() > (vars ? vars->DustRatio : 0.5f)) ActiveEffectDust(true);

    m_useFacilityList.reserve(16);
    m_useFacilityList.clear();
    ChangeCloth(vars ? vars->OutdoorCloth : ClothData{});
}

void CustomerController::Clear() {
    AIController::Clear();
    m_walkerLink.Unlist(); // the journey is over: it walks to no slot
    ActiveEffectHomecomming(false);
    ActiveEffectDust(false);
}

// The pose decides whether the agent may move: the first group holds it, the second releases it. A
// pose in neither group, such as Bow or GamaSeat, leaves the permission as the pose before it set
// it, so a new pose has to be put in a group if it must stop or start the walk.
void CustomerController::SetState(::HumanState state, bool force) {
    HumanContoller::SetState(state, force);
    switch (state) {
    case ::HumanState::Idle:
    case ::HumanState::ClothChange:
    case ::HumanState::Shower:
    case ::HumanState::SpaSeat01:
    case ::HumanState::SpaSeat02:
    case ::HumanState::Lie:
    case ::HumanState::Freeze:
        if (m_ai) m_ai->SetCanMove(false);
        break;
    case ::HumanState::Move:
    case ::HumanState::Swimming:
    case ::HumanState::HappyWalk01:
    case ::HumanState::HappyWalk02:
    case ::HumanState::HappyWalk03:
        if (m_ai) m_ai->SetCanMove(true);
        break;
    default:
        break;
    }
    if (state == ::HumanState::Shower || state == ::HumanState::Swimming) ActiveEffectDust(false);
}

void CustomerController::SetState(::CustomerState state) {
    m_customerState = state;
    if (state == ::CustomerState::FootBath) ActiveEffectDust(false);
}

void CustomerController::SetDestination(engine::Transform* target, bool moveAnimation) {
    // The base gets false so that it does not choose the Move pose itself; the walk is picked
    // below, where the homecoming effect counts.
    AIController::SetDestination(target, false);
    if (!moveAnimation) return;
    if (m_effectHomecomming)
        SetState(
            static_cast<::HumanState>(engine::Random::Range(static_cast<int>(::HumanState::HappyWalk01),
                                                            static_cast<int>(::HumanState::HappyWalk03) + 1)),
            false);
    else
        SetState(::HumanState::Move, false);
}

void CustomerController::SetDestination(WaitingLine* line, bool moveAnimation) {
    if (!line) {
        engine::Log::Error("CustomerController: " + GetGameObject().Name() + " was sent to no slot");
        return;
    }
    // Leaving for another place first gives up the one still held, so that the line behind can
    // move up. The WaitingHuman test keeps this from moving somebody else out of the old place,
    // and a customer sent to its own place again does not lose it.
    if (m_currentWaitLine && m_currentWaitLine != line && m_currentWaitLine->WaitingHuman() == this)
        m_currentWaitLine->MoveHuman();
    m_currentWaitLine = line;
    line->RegistCommingHuman(*this);
    SetDestination(line->CustomerTransform(), moveAnimation);
}

// Unlike JoinLine, this does not ask whether the facility is open and serving, and a missing line
// is logged. On failure the customer keeps its earlier destination and pose.
void CustomerController::SetDestination(Facility* facility) {
    WaitingLineConroller* controller = facility ? facility->GetWaitingLineConroller() : nullptr;
    WaitingLine* line = controller ? controller->GetWaitingLine() : nullptr;
    if (!line) {
        engine::Log::Error("CustomerController: facility " +
                           (facility ? std::to_string(facility->FacilityNo()) : std::string("(none)")) +
                           " has no waiting line");
        return;
    }
    SetDestination(line, true);
}

// Answers false without changing or logging anything, so a caller can try its next choice at once.
// Null is accepted, which lets callers pass a GetFacility result straight in.
bool CustomerController::JoinLine(Facility* facility) {
    if (!Serving(facility)) return false;
    WaitingLineConroller* controller = facility->GetWaitingLineConroller();
    WaitingLine* line = controller ? controller->GetWaitingLine() : nullptr;
    if (!line) return false;
    SetDestination(line, true);
    return true;
}

void CustomerController::GoHome() {
    // Exit is what makes WalkStep hand the customer back once it reaches the point. The walk goes
    // through the Transform overload, which neither frees nor clears m_currentWaitLine; WalkStep
    // therefore withdraws from its line before it calls GoHome.
    SetState(::CustomerState::Exit);
    Stage* stage = CurrentStage();
    engine::Transform* point = stage ? stage->GetRandomNPCGenerateTransform() : nullptr;
    if (!point) {
        engine::Log::Error("CustomerController: " + GetGameObject().Name() +
                           " has no spawn point to leave by");
        return;
    }
    SetDestination(point, true);
}

void CustomerController::GoBackToLocker() {
    Stage* stage = CurrentStage();
    // Rebuilds the seeker's mask from the stage's tags, so a tag dropped earlier by
    // RemoveGraphUpdateTag stops being walkable from here on.
    SetGraphUpdateTag(stage ? stage->Tag() : 0);
    if (JoinLine(stage ? stage->GetFacility(kLocker) : nullptr)) return;
    engine::Log::Error("CustomerController: the locker room takes nobody; " + GetGameObject().Name() +
                       " leaves as it is");
    GoHome();
}

// Picks the next visit. Each pass removes a visit before trying it, so failures cannot loop
// forever: from the at most 2 random, 3 fixed and 1 special visits of Initialize, six failures in
// a row lead to the locker room.
void CustomerController::SetRandomAct() {
    Stage* stage = CurrentStage();
    for (;;) {
        int kinds[3];
        int count = 0;
        if (m_actCount >= 1) kinds[count++] = 1;
        if (!m_designatedList.empty()) kinds[count++] = 2;
        if (m_specialAct) kinds[count++] = 3;
        if (count == 0) {
            GoBackToLocker();
            return;
        }
        // The draw is between kinds, not visits: with two random visits, one fixed and the special
        // one left, each kind has a chance of 1/3, not 2/4 for the random ones.
        const int kind = kinds[engine::Random::Range(0, count)];
        if (kind == 1) {
            // A random visit; dropped when no facility takes random visits or the drawn one cannot serve.
            --m_actCount;
            if (JoinLine(stage ? stage->GetAvailableFaciltyExceptUse(m_useFacilityList) : nullptr)) return;
        } else if (kind == 2) {
            // The next fixed visit, in table order; dropped when that facility cannot take it now.
            const int no = m_designatedList.front();
            m_designatedList.erase(m_designatedList.begin());
            if (JoinLine(stage ? stage->GetFacility(no) : nullptr)) return;
        } else {
            // The massage room or the scrub bath, whichever is open (either, half and half, when both).
            m_specialAct = false;
            Facility* bath = stage ? stage->GetFacility(kBathRoom) : nullptr;
            Facility* massage = stage ? stage->GetFacility(kMassageRoom) : nullptr;
            Facility* to = nullptr;
            // The random number is drawn only when both rooms serve, so which rooms are open also
            // decides how far the random stream advances. With neither serving, `to` stays null,
            // JoinLine refuses it and the special visit is spent.
            if (Serving(bath))
                to = Serving(massage) && engine::Random::Value() <= 0.5f ? massage : bath;
            else if (Serving(massage))
                to = massage;
            if (JoinLine(to)) return;
        }
    }
}

// Reserves in advance what later calls fill: a material for each garment that ChangeCloth dresses,
// child places for effects parented to the customer, and the skin's materials. A customer without
// a skin still gets the rest.
void CustomerController::MakeRoom(std::size_t skinMaterials) {
    for (engine::Renderer* cloth : {m_shirt, m_skirt, m_pants})
        if (cloth) cloth->ReserveMaterials(1);
    GetTransform().ReserveChildren(4);
    if (engine::Animator* animator = Animator()) // the shower's spray hangs at the chest when there is one
        if (engine::Transform* chest = animator->GetBoneTransform(engine::HumanBone::Chest))
            chest->ReserveChildren(1);
    if (!m_skin) return;
    m_skin->ReserveMaterials(skinMaterials);
    // The tint's entry, kept by the block and by the skin's copy once cleared.
    m_mbp.SetFloat(kFogThreshold, 0);
    m_skin->SetPropertyBlock(m_mbp, 1);
    m_mbp.Clear();
    m_skin->SetPropertyBlock(m_mbp, 1);
}

// Keeps each number once, so 5, 7, 5 leaves {5, 7}. SetRandomAct passes this list along when it
// asks the stage for a random facility.
void CustomerController::AddUseFacility(int facilityNo) {
    if (std::find(m_useFacilityList.begin(), m_useFacilityList.end(), facilityNo) == m_useFacilityList.end())
        m_useFacilityList.push_back(facilityNo);
}

void CustomerController::ChangeCloth(const ClothData& data) {
    ChangeCloth(data.BodyGown, data.HeadTowelHat, data.Cloth);
}

void CustomerController::ChangeCloth(bool towel, bool towelHat, bool cloth) {
    const float v = engine::Random::Value(); // one draw: long hair goes with a skirt, short with trousers
    // Hair and hat are touched only when the hat flag changes; otherwise the hair shown before
    // stays through a change of clothes.
    if (towelHat != m_curTowerHat) {
        m_curTowerHat = towelHat;
        Show(m_towelHat, false);
        for (auto* hairs : {&m_girlHairs, &m_manHairs})
            for (engine::GameObject* hair : *hairs)
                if (hair) hair->SetActive(false);
        if (towelHat) {
            Show(m_towelHat, true);
        } else {
            const std::vector<engine::GameObject*>& hairs = v > 0.5f ? m_girlHairs : m_manHairs;
            if (!hairs.empty())
                if (engine::GameObject* hair = hairs[static_cast<std::size_t>(
                        engine::Random::Range(0, static_cast<int>(hairs.size())))])
                    hair->SetActive(true);
        }
    }
    // Everything is hidden first, so each outfit below only has to show its own parts. With
    // neither gown nor cloth asked for, all four stay hidden.
    Show(m_skirt, false);
    Show(m_pants, false);
    Show(m_shirt, false);
    Show(m_towelGown, false);
    // The gown wins: when both `towel` and `cloth` are set, no shirt, skirt or trousers appear.
    if (towel) {
        Show(m_towelGown, true);
        return;
    }
    if (!cloth) return;
    ClothManager* clothes = ClothManager::instance();
    engine::Renderer* lower = v > 0.5f ? m_skirt : m_pants;
    Show(lower, true);
    if (clothes && lower)
        lower->SetMaterial(0, v > 0.5f ? clothes->GetSkirtMaterial() : clothes->GetPantsMaterial());
    Show(m_shirt, true);
    if (clothes && m_shirt) m_shirt->SetMaterial(0, clothes->GetShirtMaterial());
}

void CustomerController::ActiveFreeze(bool active) {
    Show(m_freeze, active);
}

// Adds `delta` within -1 to 1 and brings the skin in line with the result. SetBodyTemperature is
// called only when the kind changes between hot, cold and none, while the tint strength is written
// on each call that ends hot or cold.
void CustomerController::ApplyTemperature(float delta) {
    m_temperature = std::clamp(m_temperature + delta, -1.0f, 1.0f);
    const ::TemperatureType kind = m_temperature > 0   ? ::TemperatureType::Hot
                                   : m_temperature < 0 ? ::TemperatureType::Ice
                                                       : ::TemperatureType::None;
    NPCManager* npc = NPCManager::instance();
    if (kind != m_temperatureType) {
        if (npc && m_skin) npc->SetBodyTemperature(*m_skin, m_temperature);
        m_temperatureType = kind;
        // At none there is no hot or cold range to read a threshold from; the call above has
        // already passed on the 0.
        if (kind == ::TemperatureType::None) return;
    } else if (kind == ::TemperatureType::None) {
        return;
    }
    if (!npc || !m_skin) return;
    const engine::Vector2 range = kind == ::TemperatureType::Hot ? npc->HotRange() : npc->ColdRange();
    const float t = std::clamp(kind == ::TemperatureType::Hot ? m_temperature : -m_temperature, 0.0f, 1.0f);
    // The threshold runs from range.y at no strength to range.x at full strength. With a cold
    // range of x 0.2 and y 1.0, a temperature of -0.5 gives t = 0.5 and 1.0 + 0.5 * (0.2 - 1.0) =
    // 0.6.
    m_mbp.SetFloat(kFogThreshold, range.y + t * (range.x - range.y));
    m_skin->SetPropertyBlock(m_mbp, 1);
}

void CustomerController::CoolDown() {
    if (m_temperature == 0) return;
    VariableManager* vars = VariableManager::instance();
    const float t = std::clamp(vars ? vars->ReturnNormalTemperatureSpeed : 0.01f, 0.0f, 1.0f);
    // Smoothstep of the speed gives the share lost per call, not per second: a speed of 0.1 gives
    // 0.03 - 0.002 = 0.028, so a temperature of 1 becomes 0.972 after one call.
    const float s = 3 * t * t - 2 * t * t * t;
    m_temperature *= 1 - s;
    // Multiplying alone would only creep towards zero. The snap ends it, and with exactly 0 the
    // call below can change the kind to none.
    if (std::fabs(m_temperature) < 0.05f) m_temperature = 0;
    ApplyTemperature(0);
}

void CustomerController::ActiveEffectDust(bool active) {
    EffectManager* effects = nullptr;
    if (active) {
        // A handle already set means the effect is showing, so repeated calls do not stack a
        // second one.
        if (m_effectDust || !(effects = EffectManager::instance())) return;
        if (Effect* e = effects->GenerateEffect(EffectType::Dust)) {
            // The parent comes first because the position and rotation set next are relative to
            // it; together they put the effect exactly on the customer.
            e->GetTransform().SetParent(&GetTransform(), false);
            e->GetTransform().SetLocalPosition(engine::Vector3::Zero());
            e->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
            e->Initialize(EffectParameters{});
            m_effectDust = effects->Handle(e);
        }
        return;
    }
    if (Effect* e = m_effectDust.Get())
        if ((effects = EffectManager::instance())) effects->ReturnEffect(e, true);
    m_effectDust.Reset();
}

void CustomerController::ActiveEffectHomecomming(bool active) {
    EffectManager* effects = nullptr;
    if (active) {
        // A customer still carrying dust gets no homecoming effect, and without that
        // SetDestination gives it the plain Move pose rather than a happy walk.
        if (m_effectHomecomming || m_effectDust || !(effects = EffectManager::instance())) return;
        if (Effect* e = effects->GenerateEffect(EffectType::Homecomming)) {
            e->GetTransform().SetParent(&GetTransform(), false);
            e->GetTransform().SetLocalPosition(engine::Vector3::Zero());
            e->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
            e->Initialize(EffectParameters{});
            m_effectHomecomming = effects->Handle(e);
        }
        return;
    }
    if (Effect* e = m_effectHomecomming.Get())
        if ((effects = EffectManager::instance())) effects->ReturnEffect(e, true);
    m_effectHomecomming.Reset();
}

void CustomerController::SetGraphUpdateTag(int tag) {
    // Bit 0 is the ground, which stays walkable whatever is passed. For example a stage mask of 4
    // with an added mask of 8 gives 4 | 8 | 1 = 13.
    if (m_seeker) m_seeker->SetTraversableTags(static_cast<engine::NavMask>(tag | m_addTag | 1));
}

// Takes a tag number, not a mask: tag 3 sets bit value 8. It reaches the seeker at once and stays
// in m_addTag, so later SetGraphUpdateTag calls keep it. Numbers outside 0 to 31 are ignored, as
// the shift needs a bit that exists in the mask.
void CustomerController::AddGraphUpdateTag(int tag) {
    if (tag < 0 || tag > 31) return;
    m_addTag |= static_cast<int>(1u << tag);
    if (m_seeker)
        m_seeker->SetTraversableTags(m_seeker->TraversableTags() | static_cast<engine::NavMask>(m_addTag));
}

void CustomerController::RemoveGraphUpdateTag(int tag) {
    if (tag < 0 || tag > 31) return;
    // The seeker's present mask is not touched; the tag drops out of it at the next
    // SetGraphUpdateTag.
    m_addTag &= ~static_cast<int>(1u << tag);
}

bool CustomerController::Reached() const {
    return m_ai && m_ai->ReachedDestination();
}

// A place can be taken when it is open as a target or already holds this customer. True also means
// that `line` is not null, which the callers rely on when they use it straight afterwards.
bool CustomerController::MayTake(const WaitingLine* line) const {
    return line && (line->EnableTarget() || line->WaitingHuman() == this);
}

// Tells a customer still heading for the counter from one already sent on to the locker room,
// since both are in the Enter step. A place counts if its own facility is the counter or if the
// counter's controller lists it.
bool CustomerController::OnCounterLine(const WaitingLine* line) const {
    if (!line) return false;
    if (line->GetFacility() && line->GetFacility()->FacilityNo() == kCounter) return true;
    Stage* stage = CurrentStage();
    Facility* counter = stage ? stage->GetFacility(kCounter) : nullptr;
    WaitingLineConroller* controller = counter ? counter->GetWaitingLineConroller() : nullptr;
    if (!controller) return false;
    const std::vector<WaitingLine*>& slots = controller->WaitingLineList();
    return std::find(slots.begin(), slots.end(), line) != slots.end();
}

void CustomerController::TurnToTarget() {
    if (m_ai && m_target) m_ai->SetRotation(m_target->Rotation());
}

// Gives the agent the target's position anew on each call, so a target that moves is followed.
// Move is set only when the pose differs, which also releases an agent held by a seated pose.
void CustomerController::KeepWalking() {
    if (m_ai && m_target) m_ai->SetDestination(m_target->Position());
    if (HumanState() != ::HumanState::Move) SetState(::HumanState::Move, false);
}

void CustomerController::FollowFloor() {
    engine::Animator* model = Animator();
    // The model must be an object of its own: if it were the character's, the height set below
    // would move the character itself.
    if (!model || &model->GetGameObject() == &GetGameObject()) return;
    const int floor = engine::Layers::NameToLayer("Floor");
    if (floor < 0) return;
    engine::RaycastHit hit;
    // The ray starts 1 above the character and is 5 long, so it finds floor from 1 above to 4
    // below its position.
    const engine::Vector3 origin = GetTransform().Position() + engine::Vector3{0, 1, 0};
    if (!engine::Physics::Raycast(origin, {0, -1, 0}, 5, 1 << floor, hit)) return;
    engine::Transform& t = model->GetTransform();
    // The hit's world height is used as the model's local height, which takes the character's own
    // object to stand at height 0. Floor below 0 counts as 0.
    const engine::Vector3 goal{0, std::max(hit.point.y, 0.0f), 0};
    // Each call covers a fifth of the way still left, so the model eases over a step in the floor
    // instead of jumping.
    t.SetLocalPosition(engine::Vector3::Slerp(t.LocalPosition(), goal, 0.2f));
}

void CustomerController::IdleCheck() {
    m_curTime -= engine::Time::DeltaTime();
    if (m_curTime >= 0) return;
    WaitingLine* line = m_currentWaitLine;
    WaitingLine* prev = line ? line->Prev() : nullptr;
    // A place further forward comes before the other cases. `prev` is found through `line`, so
    // `line` cannot be null inside this branch.
    if (MayTake(prev)) {
        line->MoveHuman(); // gives up this place; the line behind moves up
        SetDestination(prev, true);
    } else if (line && !Reached()) {
        // Idle but not at its place: the Move pose releases the agent and lets WalkStep take over
        // from the next frame.
        SetState(::HumanState::Move, false);
    } else if (line && line->Dirty()) {
        if (VariableManager* vars = VariableManager::instance()) vars->GenereateEffect(&GetTransform());
    }
    m_curTime = 2;
}

// Needs a non-null m_currentWaitLine, so it is called behind MayTake. When ArriveHuman refuses,
// the pose is not changed here, and a customer still walking asks again in the next frame.
void CustomerController::Arrive() {
    if (m_currentWaitLine->ArriveHuman(*this)) {
        SetState(::HumanState::Idle, false);
        TurnToTarget();
    }
}

void CustomerController::WalkStep() {
    FollowFloor();
    // Until the goal is reached the target's position is given to the agent again each frame; the
    // decisions below are made on arrival.
    if (!Reached()) {
        if (m_ai && m_target) m_ai->SetDestination(m_target->Position());
        return;
    }
    WaitingLine* line = m_currentWaitLine;
    switch (m_customerState) {
    case ::CustomerState::Exit:
        if (NPCManager* npc = NPCManager::instance()) npc->ReturnCustomer(*this);
        return;
    case ::CustomerState::UseFacility:
        if (MayTake(line)) {
            Arrive();
            return;
        }
        // Its place in a facility's line is taken: somewhere else, with at least one random visit.
        if (line) line->RemoveCommingHuman(*this);
        m_actCount = std::max(m_actCount, 1);
        SetRandomAct();
        return;
    case ::CustomerState::Enter:
        if (MayTake(line)) {
            Arrive();
            return;
        }
        // Withdraws from the place it was announced for before going elsewhere, so that the line
        // no longer expects it.
        if (line) line->RemoveCommingHuman(*this);
        if (!line || OnCounterLine(line)) {
            GoHome(); // no room at the counter: it gives up before paying
        } else {
            // It has paid and walks to the locker room: it queues there again.
            Stage* stage = CurrentStage();
            if (!JoinLine(stage ? stage->GetFacility(kLocker) : nullptr)) GoHome();
        }
        return;
    default:
        return;
    }
}

void CustomerController::Update() {
    switch (m_customerState) {
    case ::CustomerState::Enter:
    case ::CustomerState::UseFacility:
    case ::CustomerState::Exit:
        // Cooling runs in these three steps only; in the bath and sauna steps below, Update leaves
        // the temperature alone.
        CoolDown();
        switch (HumanState()) {
        case ::HumanState::Idle:
            IdleCheck();
            break;
        case ::HumanState::Move:
        case ::HumanState::Bow:
        case ::HumanState::HappyWalk01:
        case ::HumanState::HappyWalk02:
        case ::HumanState::HappyWalk03:
            WalkStep();
            break;
        default:
            break;
        }
        return;
    case ::CustomerState::Spa:
        if (HumanState() == ::HumanState::Move) {
            WaitingLine* line = m_currentWaitLine;
            // Asked on each frame of the walk, without waiting for Reached, so a place taken by
            // someone else is noticed on the way.
            if (MayTake(line)) {
                line->ArriveHuman(*this);
            } else {
                if (line) line->RemoveCommingHuman(*this);
                SetRandomAct();
            }
        } else if (HumanState() == ::HumanState::Swimming) {
            if (Reached()) {
                TurnToTarget();
                // The new pose stops the agent and leaves the Swimming branch, so the seat is
                // drawn once per swim.
                SetState(engine::Random::Value() > 0.5f ? ::HumanState::SpaSeat01 : ::HumanState::SpaSeat02,
                         false);
            } else if (m_ai && m_target) {
                m_ai->SetDestination(m_target->Position());
            }
        }
        return;
    case ::CustomerState::SpaExit:
    case ::CustomerState::GamaExit:
        if (Reached()) {
            // Arrival is reported on each frame for as long as the step stays an exit step; Update
            // itself does not change the step here.
            if (m_currentWaitLine) m_currentWaitLine->ArriveHuman(*this);
        } else {
            KeepWalking();
        }
        return;
    case ::CustomerState::Gama:
    case ::CustomerState::GamaCold:
    case ::CustomerState::Sauna: {
        const bool cold = m_customerState == ::CustomerState::GamaCold;
        const ::HumanState seat = m_customerState == ::CustomerState::Gama ? ::HumanState::GamaSeat
                                  : cold                                   ? ::HumanState::Cold
                                                                           : ::HumanState::SaunaSeat;
        // Already seated, so nothing is left to do. Freeze counts as seated in the cold room;
        // without that test the customer would be put back to Cold in the next frame.
        if (HumanState() == seat || (cold && HumanState() == ::HumanState::Freeze)) return;
        if (Reached()) {
            TurnToTarget();
            SetState(seat, false);
        } else {
            KeepWalking();
        }
        return;
    }
    case ::CustomerState::FootBath:
        if (Reached()) {
            TurnToTarget();
            SetState(::HumanState::SpaSeat01, false);
        } else {
            FollowFloor();
            KeepWalking();
        }
        return;
    default: // UseFacilityExit, Bed: the bed moves the customer itself
        return;
    }
}

// A copy begins with the template's pointers. Each body part is redirected to the copy's own, or
// dressing one customer would change the parts of the template.
void CustomerController::RemapReferences(const engine::CloneMap& map) {
    AIController::RemapReferences(map);
    for (engine::Renderer** r : {&m_skin, &m_shirt, &m_skirt, &m_pants, &m_towelGown, &m_towelHat, &m_freeze})
        *r = map.Remap(*r);
    for (auto* hairs : {&m_girlHairs, &m_manHairs})
        for (engine::GameObject*& hair : *hairs)
            hair = map.Remap(hair);
}

void CustomerController::HashState(engine::StateHasher& h) const {
    AIController::HashState(h);
    h.Enum(m_customerState);
    h.Enum(m_temperatureType);
    h.Float(m_temperature, engine::StateHasher::kRatio);
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Float(m_journeyStart, engine::StateHasher::kSeconds);
    h.Int(m_actCount);
    h.Bool(m_specialAct);
    h.Bool(m_curTowerHat);
    h.Int(m_addTag);
    for (const auto* list : {&m_designatedList, &m_useFacilityList}) {
        // The length goes in before the entries, so that {1} with {2, 3} hashes differently from
        // {1, 2} with {3}.
        h.Word(list->size());
        for (int no : *list)
            h.Int(no);
    }
    h.Bool(HasEffectDust());
    h.Bool(HasEffectHomecomming());
    // The place is hashed by its object's serial number, with 0 for none, because a pointer's
    // value can differ between runs of the same game.
    h.Word(m_currentWaitLine ? m_currentWaitLine->GetGameObject().Serial() : 0);
}

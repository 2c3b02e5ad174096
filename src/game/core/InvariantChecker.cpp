/*
 * Checks, once a frame, that the game's lists, pools, sums and ledger agree with one another, and
 * stops at the first rule that does not hold. LateUpdate calls Check and turns its text into one
 * logged failure line, after which nothing more is checked. Check first sorts newly attached
 * components into typed lists, picks the managers, and then runs the rule groups in a fixed order.
 * That order matters: the effects pass leaves a sorted list of effects in use, which the idle-pool
 * pass reads. The log of switched objects is emptied once every group has passed.
 */
#include "game/core/InvariantChecker.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/visual/Renderer.h"
#include "game/core/GameEnumNames.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/money/MoneyLedger.h"
#include "game/money/MoneyStack.h"
#include "game/people/CustomerController.h"
#include "game/people/NPCManager.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Effect_Emoji.h"
#include "game/presentation/ObjectManager.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WorkerSeat.h"
#include "game/stage/Facility.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/stage/Locker.h"
#include "game/stage/Shower.h"
#include "game/stage/Stage.h"

namespace {

std::string NameOf(const engine::Component& c) {
    return "'" + c.GetGameObject().Name() + "'";
}

/// Before `b` in the scene's order: by object, then by place on the object (as FindObjectsOfType lists).
bool SceneBefore(const engine::Component& a, const engine::Component& b) {
    const engine::GameObject& ao = a.GetGameObject();
    const engine::GameObject& bo = b.GetGameObject();
    if (&ao != &bo) return ao.Serial() < bo.Serial();
    // Both parts are on the same object, so whichever is met first in its component list comes
    // first.
    for (const auto& c : ao.Components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}

/// `part` joins `list` in the scene's order; a new object's part goes at the end.
template <class T> void Join(std::vector<T*>& list, T* part) {
    // Parts arrive in the order they were attached, so a part of a newer object is simply
    // appended. The search below is for a part added later to an older object: with parts on
    // objects of serial 3 and 8 in the list, one on serial 5 goes between them.
    if (list.empty() || SceneBefore(*list.back(), *part)) {
        list.push_back(part);
        return;
    }
    list.insert(std::upper_bound(list.begin(), list.end(), part,
                                 [](const T* x, const T* y) { return SceneBefore(*x, *y); }),
                part);
}

// The cast also accepts derived classes, so one component may join several lists: a locker is
// listed among the slots too, because it is a waiting line.
template <class T> void JoinIf(std::vector<T*>& list, engine::Component* c) {
    if (auto* part = dynamic_cast<T*>(c)) Join(list, part);
}

/// Orders (base, part) pairs by the base, and finds them by it.
struct BaseLess {
    // Both overloads are needed: lower_bound compares an entry with the key, upper_bound the key
    // with an entry, and equal_range does both. The order is by address and has no meaning beyond
    // making the tables searchable.
    template <class Key, class T>
    bool operator()(const std::pair<const Key*, const T*>& a, const Key* b) const {
        return a.first < b;
    }
    template <class Key, class T>
    bool operator()(const Key* a, const std::pair<const Key*, const T*>& b) const {
        return a < b.first;
    }
};

/// `part` joins `table` under its base `key`.
template <class Key, class T>
void AddByBase(std::vector<std::pair<const Key*, const T*>>& table, const Key* key, const T* part) {
    // Inserting at the upper bound keeps the table sorted by key, which FindByBase and the
    // equal_range in CheckIdle rely on. The casts are thus paid once, when a part joins, and later
    // checks get from base to part by a search.
    table.insert(std::upper_bound(table.begin(), table.end(), key, BaseLess{}), {key, part});
}

/// The part listed under `key`, or null.
template <class Key, class T>
const T* FindByBase(const std::vector<std::pair<const Key*, const T*>>& table, const Key* key) {
    // lower_bound gives the first entry not below the key. For an absent key that is the next
    // larger entry or the end, hence both tests before the part is returned.
    const auto it = std::lower_bound(table.begin(), table.end(), key, BaseLess{});
    return it != table.end() && it->first == key ? it->second : nullptr;
}

std::string EffectName(const Effect& e) {
    return "effect " + NameOf(e) + " (" + engine::EnumText(e.EffectType()) + ")";
}

// A handle whose journey is over gives null and does not count, so a list holding nothing but
// ended journeys means that nobody is on the way.
bool HasLiveWalker(const WaitingLine& slot) {
    for (const CustomerHandle& h : slot.CommingList())
        if (h.Get()) return true;
    return false;
}

} // namespace

// The scene logs switches into m_switched, a member of this object, so the logging must end before
// the member is gone. After a failure m_watching is already false and there is nothing left to
// undo.
InvariantChecker::~InvariantChecker() {
    if (m_watching) GetGameObject().GetScene().UnwatchSwitches(m_switched);
}

// Keeps the first failure: later frames return at once, so the reported frame is the one where a
// rule was first seen broken. A line reads, for example, "invariant: frame 120: money is -5".
void InvariantChecker::LateUpdate() {
    if (Failed()) return;
    std::string what;
    if (Check(what)) return;
    m_failure = "invariant: frame " + std::to_string(engine::Time::FrameCount()) + ": " + what;
    engine::Log::Error(m_failure);
    // Nothing is checked after the first failure: the scene stops logging for it.
    GetGameObject().GetScene().UnwatchSwitches(m_switched);
    m_watching = false;
    m_poolsSeenOf = {};
    m_switched.clear();
}

// Returns false at the first broken rule, with `what` describing it. Early returns leave
// m_switched and m_poolsSeenOf as they were, so a switch is dropped from the log only after a
// check that passed in full.
bool InvariantChecker::Check(std::string& what) {
    engine::Scene& scene = GetGameObject().GetScene();
    // This must come first: the managers picked below and the lists walked by the rule groups are
    // filled here. A manager that is null has its own rules skipped instead of failing them.
    JoinNewParts(scene);
    m_npc = FirstLive(m_npcs);
    m_stage = FirstLive(m_stages);
    m_effects = FirstLive(m_effectManagers);
    m_objects = FirstLive(m_objectManagers);
    m_data = FirstLive(m_datas);
    if (!m_watching) {
        // From now on the objects switched on or off are logged (CheckIdle).
        scene.WatchSwitches(m_switched);
        // Logging begins before the rules run. The first check looks at whole pools, and what is
        // switched after it is in the log for the next one, so no switch falls between the two.
        m_watching = true;
    }
    if (const NPCManager* npc = m_npc; npc && !CheckCustomers(*npc, what)) return false;
    if (!CheckSlots(what)) return false;
    for (const Facility_Locker* room : m_rooms)
        if (!CheckLockerRoom(*room, what)) return false;
    if (const Stage* stage = m_stage) {
        // Each facility first checks its own rules; CheckStage then compares the facilities with
        // the stage's lists and sums. Entries of m_facilities may be null and are passed over.
        for (const Facility* facility : stage->m_facilities)
            if (facility && !facility->CheckInvariants(what)) return false;
        if (!CheckStage(*stage, what)) return false;
    }
    // CheckEffects has to run before CheckIdle, which looks up idle effects in the m_inUse list
    // that it fills and sorts.
    if (const EffectManager* effects = m_effects; effects && !CheckEffects(*effects, what)) return false;
    if (!CheckIdle(m_effects, m_objects, what) || !CheckSeats(what) || !CheckMoney(what)) return false;
    // Every rule holds: what was switched until now has been seen.
    m_switched.clear();
    // Remembers which managers this pass covered. If another manager is picked later, the pointers
    // differ and CheckIdle looks at that manager's pools whole again.
    m_poolsSeenOf = {m_effects, m_objects};
    return true;
}

void InvariantChecker::JoinNewParts(const engine::Scene& scene) {
    // Only what was attached since the last check is looked at: objects and components are never
    // destroyed, so what was found stays (switched off or pooled, it is still checked as such).
    const auto attached = scene.ComponentsAttached();
    // m_attachedSeen keeps its place between checks, so the cost follows the number of new
    // components and not the size of the scene. With 500 attached and 498 seen, two are looked at.
    for (; m_attachedSeen < attached.size(); ++m_attachedSeen) {
        engine::Component* c = attached[m_attachedSeen];
        // A template's parts take no part in play and would break rules meant for live objects,
        // such as every customer being in use or pooled. The cursor moves past them as well.
        if (c->GetGameObject().IsTemplate()) continue;
        JoinIf(m_piles, c);
        JoinIf(m_customers, c);
        JoinIf(m_slots, c);
        JoinIf(m_rooms, c);
        JoinIf(m_seats, c);
        JoinIf(m_showers, c);
        JoinIf(m_npcs, c);
        JoinIf(m_stages, c);
        JoinIf(m_effectManagers, c);
        JoinIf(m_objectManagers, c);
        JoinIf(m_datas, c);
        // Two tables serve two ways in: CheckIdle starts from a switched object's components and
        // needs the effect, while CheckEffects starts from an effect in use and needs its emoji
        // part, if it has one.
        if (const auto* effect = dynamic_cast<const Effect*>(c)) {
            AddByBase<engine::Component, Effect>(m_effectParts, c, effect);
            if (const auto* emoji = dynamic_cast<const Effect_Emoji*>(c))
                AddByBase<Effect, Effect_Emoji>(m_emojis, effect, emoji);
        }
        // The NPC manager hands out AIController pointers; this table leads from one to its
        // customer without a cast in each check.
        if (const auto* customer = dynamic_cast<const CustomerController*>(c))
            AddByBase<AIController, CustomerController>(m_customerAIs, customer, customer);
        // A worker seat knows its target as a Behaviour; CheckSeats uses this table to tell
        // whether that target is a counter.
        if (const auto* counter = dynamic_cast<const Facility_Counter*>(c))
            AddByBase<engine::Behaviour, Facility_Counter>(m_counters, counter, counter);
    }
}

// Shows that each known customer is in exactly one place, in use or in the pool, and that its
// state fits the place. Both lists are gathered in m_listed, which is then tested for duplicates
// and for customers left out.
bool InvariantChecker::CheckCustomers(const NPCManager& npc, std::string& what) {
    m_listed.clear();
    for (const AIController* ai : npc.InUse(NPCType::Customer)) {
        const CustomerController* c = FindByBase(m_customerAIs, static_cast<const AIController*>(ai));
        if (!c) {
            what = "the NPC manager's customers in use hold " + NameOf(*ai) + ", which is no customer";
            return false;
        }
        // In use means two things together: the object is switched on, and its handle still leads
        // back to it, so that its pool turn is running. The pool loop below demands the opposite
        // of both.
        if (!c->GetGameObject().ActiveSelf() || c->Handle().Get() != c) {
            what = "customer " + NameOf(*c) + " is in use but " +
                   (c->GetGameObject().ActiveSelf() ? "its pool turn is over" : "switched off");
            return false;
        }
        // The ice is the cold kiln's look of a frozen customer: shown exactly while it is frozen.
        const bool frozen = c->HumanState() == ::HumanState::Freeze;
        if (c->m_freeze && c->m_freeze->GetGameObject().ActiveSelf() != frozen) {
            what = "customer " + NameOf(*c) +
                   (frozen ? " is frozen without its ice" : " shows ice but is not frozen");
            return false;
        }
        m_listed.push_back(c);
    }
    const auto idle = npc.CustomerPool();
    for (std::size_t i = 0; i < idle.size(); ++i) {
        const CustomerController* c = idle[i];
        if (c->GetGameObject().ActiveSelf() || c->Handle().Get() == c) {
            what = "customer " + NameOf(*c) + " is in the pool but " +
                   (c->GetGameObject().ActiveSelf() ? "switched on" : "still on its pool turn");
            return false;
        }
        m_listed.push_back(c);
    }
    // Sorting brings equal pointers together, so one adjacent pair reveals a customer listed
    // twice: A and B in use with B in the pool gives A, B, B. The binary search below needs the
    // same order.
    std::sort(m_listed.begin(), m_listed.end());
    if (auto twice = std::adjacent_find(m_listed.begin(), m_listed.end()); twice != m_listed.end()) {
        what = "customer " + NameOf(**twice) + " is in two of the NPC manager's lists (or one twice)";
        return false;
    }
    // With duplicates ruled out above, finding every known customer in the list means each is
    // there exactly once.
    for (const CustomerController* c : m_customers)
        if (!std::binary_search(m_listed.begin(), m_listed.end(), c)) {
            what = "customer " + NameOf(*c) + " is in neither the NPC manager's in-use list nor its pool";
            return false;
        }
    return true;
}

// Compares the two sides of a link: a slot names its holder and the customers walking to it, and
// each of them must name the same slot as its CurrentWaitLine. An empty slot passes.
bool InvariantChecker::CheckSlots(std::string& what) {
    for (WaitingLine* slot : m_slots) {
        if (const CustomerController* holder = slot->WaitingHuman();
            holder && holder->CurrentWaitLine() != slot) {
            what = "slot " + NameOf(*slot) + " is held by customer " + NameOf(*holder) +
                   ", whose CurrentWaitLine is " +
                   (holder->CurrentWaitLine() ? NameOf(*holder->CurrentWaitLine()) : std::string("none"));
            return false;
        }
        // Walkers listed twice are found by sorting (most slots have one walker or none).
        m_walkers.clear();
        for (const CustomerHandle& h : slot->CommingList())
            if (const CustomerController* walker = h.Get()) m_walkers.push_back(walker);
        // A single walker needs no sorting for the equal_range below. When a customer is listed
        // twice, its two entries stand side by side and the range has length 2, not 1.
        if (m_walkers.size() > 1) std::sort(m_walkers.begin(), m_walkers.end());
        for (const CustomerHandle& h : slot->CommingList()) {
            const CustomerController* walker = h.Get();
            if (!walker) continue; // that journey is over; the slot forgets it when it next looks
            if (walker->CurrentWaitLine() != slot) {
                what = "customer " + NameOf(*walker) + " is listed as walking to slot " + NameOf(*slot) +
                       " but its CurrentWaitLine is " +
                       (walker->CurrentWaitLine() ? NameOf(*walker->CurrentWaitLine()) : std::string("none"));
                return false;
            }
            if (const auto [first, last] = std::equal_range(m_walkers.begin(), m_walkers.end(), walker);
                last - first != 1) {
                what = "customer " + NameOf(*walker) + " is listed twice as walking to slot " + NameOf(*slot);
                return false;
            }
        }
    }
    return true;
}

// The keys of the use-count table are the lockers in service. The free and dirty lists may hold no
// others, and each locker in service must be in exactly one of four states: free, dirty, occupied
// or reserved.
bool InvariantChecker::CheckLockerRoom(const Facility_Locker& room, std::string& what) {
    const auto& free = room.EnableUseList();
    const auto& dirty = room.DirtyList();
    const auto& uses = room.UseCountDictionary();
    for (const auto* list : {&free, &dirty})
        for (const Locker* locker : *list)
            if (!uses.count(const_cast<Locker*>(locker))) {
                what = "locker " + NameOf(*locker) + " is in the " + (list == &free ? "free" : "dirty") +
                       " list of " + NameOf(room) + " but not in service";
                return false;
            }
    for (const auto& [locker, count] : uses) {
        // Counting, rather than just searching, also catches a locker entered twice in one list. A
        // locker that is free and has a live walker gives 2 states and fails, and one that nothing
        // accounts for gives 0 and fails too.
        const int inFree = static_cast<int>(std::count(free.begin(), free.end(), locker));
        const int inDirty = static_cast<int>(std::count(dirty.begin(), dirty.end(), locker));
        const bool occupied = locker->WaitingHuman() != nullptr;
        const bool reserved = HasLiveWalker(*locker);
        const int states = inFree + inDirty + (occupied ? 1 : 0) + (reserved ? 1 : 0);
        if (states != 1) {
            what = "locker " + NameOf(*locker) + " of " + NameOf(room) + " is in " + std::to_string(states) +
                   " states (free " + std::to_string(inFree) + ", dirty " + std::to_string(inDirty) +
                   ", occupied " + std::to_string(occupied) + ", reserved " + std::to_string(reserved) + ")";
            return false;
        }
        // A locker turns dirty on the use that reaches the condition; a level bought later may raise the
        // condition, and a dirty locker stays dirty until cleaned, so a dirty one only needs a use.
        if (inDirty ? count < 1 : count >= room.DirtyCondition()) {
            what = "locker " + NameOf(*locker) + " of " + NameOf(room) + " has " + std::to_string(count) +
                   " uses with DirtyCondition " + std::to_string(room.DirtyCondition()) + " but is " +
                   (inDirty ? "dirty" : "not dirty");
            return false;
        }
    }
    // Comparing sizes is enough, because the loops above showed that each dirty locker is in
    // service and listed once. A room with no lockers in service is exempt, as 0 would equal 0.
    // The reverse is not demanded: a room may be dirty while some lockers are not.
    if (!uses.empty() && dirty.size() == uses.size() && !room.Dirty()) {
        what = "every locker of " + NameOf(room) + " is dirty but the room is not";
        return false;
    }
    return true;
}

bool InvariantChecker::CheckStage(const Stage& stage, std::string& what) {
    if (!stage.Initialized()) return true; // nothing is registered before the stage starts
    const std::vector<Facility*>& open = stage.UnlockFacilityList();
    for (const Facility* f : stage.m_facilities) {
        if (!f) continue;
        // An open facility must be listed once and a closed one not at all, so a double entry
        // fails as well. The next loop covers the other direction: nothing foreign may be in the
        // open list.
        const auto listed = std::count(open.begin(), open.end(), f);
        if (listed != (f->Open() ? 1 : 0)) {
            what = "facility " + std::to_string(f->FacilityNo()) + " at level " +
                   std::to_string(f->FacilityLv()) + " is listed " + std::to_string(listed) +
                   " times among the stage's open facilities";
            return false;
        }
    }
    for (const Facility* f : open)
        if (std::find(stage.m_facilities.begin(), stage.m_facilities.end(), f) == stage.m_facilities.end()) {
            what =
                "facility " + std::to_string(f->FacilityNo()) + " is listed open but is none of the stage's";
            return false;
        }
    // The sums as a level-up and a load register them.
    const DataManager* tables = DataManager::instance();
    // `limit` adds up the admission counts at the current levels. `lowest` is the largest income
    // at a current level, `highest` the largest over all levels reached. One facility at level 3
    // with incomes 10, 30 and 20 gives 20 and 30. Levels without a table row add nothing.
    int limit = 0, lowest = 0, highest = 0;
    for (const Facility* f : open) {
        if (!tables) break;
        if (const FacilityInfo* row = tables->GetFacilityInfo(f->FacilityNo(), f->FacilityLv())) {
            limit += row->CustomerEnterCount;
            lowest = std::max(lowest, row->Income_1);
        }
        for (int lv = 1; lv <= f->FacilityLv(); ++lv)
            if (const FacilityInfo* row = tables->GetFacilityInfo(f->FacilityNo(), lv))
                highest = std::max(highest, row->Income_1);
    }
    // The stage's own sum is held against the tables even when an override is set; the override
    // only changes the head count allowed below.
    if (stage.FacilitiesCustomerMaxCount() != limit) {
        what = "the stage admits " + std::to_string(stage.FacilitiesCustomerMaxCount()) +
               " customers but its open facilities at their levels add up to " + std::to_string(limit);
        return false;
    }
    // --customer-limit admits its own number whatever the facilities say.
    const int want = stage.CustomerLimitOverride() > 0 ? stage.CustomerLimitOverride() : limit;
    if (const NPCManager* npc = Live(m_npc)) {
        const auto inUse = static_cast<int>(npc->InUse(NPCType::Customer).size());
        if (inUse > want) {
            what = std::to_string(inUse) + " customers are in the bath house, over its limit of " +
                   std::to_string(want);
            return false;
        }
    }
    // The price may lie anywhere between the two bounds, ends included. When incomes never fall
    // from level to level the bounds are equal and just one price passes.
    if (stage.CurrentIncome() < lowest || stage.CurrentIncome() > highest) {
        what = "the admission price is " + std::to_string(stage.CurrentIncome()) +
               " but the open facilities' levels give " +
               (lowest == highest ? std::to_string(lowest)
                                  : "from " + std::to_string(lowest) + " to " + std::to_string(highest));
        return false;
    }
    return true;
}

// Matches the effects in use with what should account for them: a holder, a running lifetime or,
// for emojis, a recorded character. The member lists are sorted copies, made so that each lookup
// is a binary search.
bool InvariantChecker::CheckEffects(const EffectManager& effects, std::string& what) {
    const auto name = EffectName;
    m_inUse.assign(effects.UseList().begin(), effects.UseList().end());
    std::sort(m_inUse.begin(), m_inUse.end());
    // What holds an effect: the shower heads and the customers.
    m_held.clear();
    for (const Shower* head : m_showers)
        if (!CheckHeld(head->ShowerEffect(), EffectType::Shower, "shower head", *head, what)) return false;
    for (const CustomerController* c : m_customers) {
        // A pooled customer must have let go of its effects; otherwise it would still refer to an
        // effect that may since have been given to somebody else.
        const bool onTurn = c->Handle().Get() == c;
        for (const Effect* e : {c->EffectDust(), c->EffectHomecomming()}) {
            if (e && !onTurn) {
                what = "customer " + NameOf(*c) + " is back in its pool but still holds " + name(*e);
                return false;
            }
        }
        if (!CheckHeld(c->EffectDust(), EffectType::Dust, "customer", *c, what) ||
            !CheckHeld(c->EffectHomecomming(), EffectType::Homecomming, "customer", *c, what))
            return false;
    }
    // Sorted only now that the shower heads and the customers have both added their effects; the
    // search for holders below depends on it.
    std::sort(m_held.begin(), m_held.end());
    const auto& characters = effects.EmojiCharacters();
    m_emojiCharacters.assign(characters.begin(), characters.end());
    std::sort(m_emojiCharacters.begin(), m_emojiCharacters.end());
    m_emojiParents.clear();
    for (const Effect* e : effects.UseList()) {
        if (!e->GetGameObject().ActiveSelf() || effects.Handle(e).Get() != e) {
            what = name(*e) + " is in use but " +
                   (e->GetGameObject().ActiveSelf() ? "idle in its pool" : "switched off");
            return false;
        }
        // An effect without an emoji part gives null here and skips the test. For an emoji, the
        // character it hangs over must be recorded, and is noted for the count at the end.
        if (const Effect_Emoji* emoji = FindByBase(m_emojis, e)) {
            if (!std::binary_search(m_emojiCharacters.begin(), m_emojiCharacters.end(), emoji->Parent())) {
                what = name(*e) + " hangs over a character not recorded as having an emoji";
                return false;
            }
            m_emojiParents.push_back(emoji->Parent());
        }
        const bool held = std::binary_search(m_held.begin(), m_held.end(), e);
        // An effect in use needs a way back to its pool: either something holds it, or it has a
        // positive time and its lifetime is running. With neither it would stay in use for good.
        if (!held && !(e->time > 0 && e->LifetimeRunning())) {
            what = name(*e) + " is in use but nothing holds it and no lifetime gives it back";
            return false;
        }
    }
    std::sort(m_emojiParents.begin(), m_emojiParents.end());
    for (const engine::GameObject* character : characters) {
        // The length of the range is the number of emojis over this character. 0 means the record
        // outlived its emoji, 2 that a second one was added beside the first.
        const auto [first, last] = std::equal_range(m_emojiParents.begin(), m_emojiParents.end(), character);
        if (const auto emojis = last - first; emojis != 1) {
            what = "'" + (character ? character->Name() : std::string("(none)")) +
                   "' is recorded as having an emoji and has " + std::to_string(emojis);
            return false;
        }
    }
    return true;
}

bool InvariantChecker::CheckIdle(const EffectManager* effects, const ObjectManager* objects,
                                 std::string& what) {
    // Until a check has held with a manager, its pools are looked at whole. Since then an object goes
    // idle only as its pool switches it off, and an idle one is switched on only by a switch: the
    // objects switched since are all that can break these rules.
    const bool effectsSeen = effects == m_poolsSeenOf.first;
    // The two managers are judged separately, so a new object manager does not cause the effect
    // pools to be walked whole again.
    const bool objectsSeen = objects == m_poolsSeenOf.second;
    for (int type = 0; effects && !effectsSeen && type < EffectTypeCount; ++type) {
        const auto idle = effects->Pool(static_cast<EffectType>(type));
        for (std::size_t i = 0; i < idle.size(); ++i)
            if (!CheckIdleEffect(*idle[i], what)) return false;
    }
    if (objects && !objectsSeen) {
        const auto idle = objects->Pool(ObjectType::Money);
        for (std::size_t i = 0; i < idle.size(); ++i)
            if (idle[i]->ActiveSelf()) {
                what = "money bundle '" + idle[i]->Name() + "' is idle in its pool but switched on";
                return false;
            }
    }
    // An object in the log is judged by its state now, so one switched on and off again since the
    // last check passes. Components that are not effects give an empty range, and effects that are
    // not idle are left to CheckEffects.
    for (const engine::GameObject* o : m_switched) {
        if (!effects || !effectsSeen) break;
        for (const auto& c : o->Components()) {
            const auto [first, last] =
                std::equal_range(m_effectParts.begin(), m_effectParts.end(), c.get(), BaseLess{});
            for (auto part = first; part != last; ++part)
                if (effects->IsIdle(*part->second) && !CheckIdleEffect(*part->second, what)) return false;
        }
    }
    for (const engine::GameObject* o : m_switched)
        if (objects && objectsSeen && o->ActiveSelf() && objects->IsIdle(ObjectType::Money, *o)) {
            what = "money bundle '" + o->Name() + "' is idle in its pool but switched on";
            return false;
        }
    return true;
}

// Relies on m_inUse being filled and sorted by CheckEffects earlier in the same check. If an
// effect is both switched on and in the use list, the message names the list.
bool InvariantChecker::CheckIdleEffect(const Effect& e, std::string& what) const {
    const bool inUse = std::binary_search(m_inUse.begin(), m_inUse.end(), &e);
    if (e.GetGameObject().ActiveSelf() || inUse) {
        what = EffectName(e) + " is idle in its pool but " + (inUse ? "in the use list" : "switched on");
        return false;
    }
    return true;
}

// Holding nothing is fine. An effect of the wrong kind fails before it is recorded, so m_held
// contains only effects that matched what their holder should have.
bool InvariantChecker::CheckHeld(const Effect* effect, EffectType kind, const char* holderKind,
                                 const engine::Component& holder, std::string& what) {
    if (!effect) return true;
    if (effect->EffectType() != kind) {
        what = std::string(holderKind) + " " + NameOf(holder) + " holds effect " + NameOf(*effect) + " (" +
               engine::EnumText(effect->EffectType()) + ") as its " + engine::EnumText(kind);
        return false;
    }
    m_held.push_back(effect);
    return true;
}

// Checks first that no worker sits in two seats, then that each counter's head agrees with the
// seats. The second part needs the whole seat list, since several seats may share a counter.
bool InvariantChecker::CheckSeats(std::string& what) {
    m_seated.clear();
    for (const WorkerSeat* seat : m_seats)
        if (const HumanContoller* worker = seat->Worker()) {
            if (std::find(m_seated.begin(), m_seated.end(), worker) != m_seated.end()) {
                what = NameOf(*worker) + " is seated in two seats (one is " + NameOf(*seat) + ")";
                return false;
            }
            m_seated.push_back(worker);
        }
    // The counter's head is served exactly while somebody sits at one of the counter's seats.
    for (const WorkerSeat* seat : m_seats) {
        // A seat whose target is not a counter gives null and is skipped, as is a counter without
        // a first waiting line.
        const Facility_Counter* counter = FindByBase<engine::Behaviour>(m_counters, seat->m_target);
        const WaitingLineAtFirst* head = counter ? counter->FirstWaitingLine() : nullptr;
        if (!head) continue;
        // Any occupied seat of the same counter will do: with seat A empty and seat B taken,
        // checking A still finds the worker at B, and WorkerState has to be 0.
        const WorkerSeat* sitting = nullptr;
        for (const WorkerSeat* other : m_seats)
            if (other->m_target == seat->m_target && other->Worker()) sitting = other;
        if ((head->WorkerState == 0) != (sitting != nullptr)) {
            what = "the counter's head has WorkerState " + std::to_string(head->WorkerState) + " but " +
                   (sitting ? NameOf(*sitting->Worker()) + " sits at " + NameOf(*sitting)
                            : "nobody sits at its seat " + NameOf(*seat));
            return false;
        }
    }
    return true;
}

// Goes from the balance outwards: the money itself, then the ledger's account of it, then what
// customers paid, and last the piles. The later sums use ledger figures, so they wait until the
// ledger has been shown to match the money.
bool InvariantChecker::CheckMoney(std::string& what) {
    const UserDataManager* data = Live(m_data);
    if (!data) return true;
    const std::int64_t money = data->Money();
    if (money < 0) {
        what = "money is " + std::to_string(money);
        return false;
    }
    const MoneyLedger* ledger = MoneyLedger::Current();
    const Stage* stage = Live(m_stage);
    // The ledger's start is set when the stage starts; before that there is nothing to balance.
    if (!ledger || !stage || !stage->Initialized()) return true;
    // Starting with 100, collecting 50 and spending 30 must leave 120. The capped amount is taken
    // off because it counts as collected without being in the balance.
    const std::int64_t expected =
        ledger->StartMoney() + ledger->CollectedMoney() - ledger->SpentMoney() - ledger->CappedMoney();
    if (expected != money) {
        what = "the ledger does not balance: start " + std::to_string(ledger->StartMoney()) +
               " + collected " + std::to_string(ledger->CollectedMoney()) + " - spent " +
               std::to_string(ledger->SpentMoney()) +
               (ledger->CappedMoney() != 0 ? " - capped " + std::to_string(ledger->CappedMoney()) : "") +
               " = " + std::to_string(expected) + ", money is " + std::to_string(money);
        return false;
    }
    // The player can collect no more than customers paid plus what lay on the piles at the start:
    // with 40 paid and 10 there, at most 50.
    if (ledger->CollectedMoney() > ledger->PaidByCustomers() + ledger->OnPilesAtStart()) {
        what = "the player collected " + std::to_string(ledger->CollectedMoney()) +
               " but customers paid only " + std::to_string(ledger->PaidByCustomers()) +
               (ledger->OnPilesAtStart() != 0
                    ? " and the piles held " + std::to_string(ledger->OnPilesAtStart()) + " at the start"
                    : "");
        return false;
    }
    std::int64_t onPiles = 0;
    for (const MoneyStack* pile : m_piles) {
        // Each pile counts towards the total, even one without a facility number; such a pile is
        // only left out of the comparison with the save. A pile of 3000000000 is expected in the
        // save as 2147483647.
        onPiles += pile->Money();
        const int kept = data->GetStackMoney(pile->FacilityNo());
        // A saved amount is a 32-bit count, as the money is: beyond 2^31-1 the save keeps the cap,
        // which is all that collecting it could add to the money.
        const std::int64_t keepable = std::min<std::int64_t>(pile->Money(), INT_MAX);
        if (pile->FacilityNo() != MoneyStack::kNoFacility && kept != keepable) {
            what = "the pile of facility " + std::to_string(pile->FacilityNo()) + " holds " +
                   std::to_string(pile->Money()) + " but the save keeps " + std::to_string(kept) + " for it";
            return false;
        }
    }
    // Without a pile, customers' money can only fly straight to the player: the rule above is all there is.
    if (!m_piles.empty() &&
        ledger->OnPilesAtStart() + ledger->PaidByCustomers() != ledger->CollectedMoney() + onPiles) {
        // Money that came in must be either collected or still lying there: 10 at the start and 40
        // paid balance with 35 collected and 15 on the piles.
        what = "the piles do not balance: on them at the start " + std::to_string(ledger->OnPilesAtStart()) +
               " + paid by customers " + std::to_string(ledger->PaidByCustomers()) + " != collected " +
               std::to_string(ledger->CollectedMoney()) + " + on them now " + std::to_string(onPiles);
        return false;
    }
    return true;
}

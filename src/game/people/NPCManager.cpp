/*
 * Takes characters from first-in-first-out pools, or instantiates them from templates when the
 * pool is empty, and keeps those in use listed by role in m_useDictionary. Customers idle in
 * m_customerPool and workers in the m_cacheDictionary pool of their role. Update runs the spawn
 * timer and calls GenerateCustomer; the customer then stays listed until ReturnCustomer takes it
 * out, and the length of that list is what holds spawning at the stage's limit. Workers are not
 * timed: GenerateWorker serves each request directly.
 */
#include "game/people/NPCManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/visual/Renderer.h"
#include "game/core/GameEnumNames.h"
#include "game/core/GameManager.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/people/CustomerController.h"
#include "game/people/WorkerController.h"
#include "game/presentation/EffectManager.h"
#include "game/stage/Stage.h"

namespace {

/// Room kept in each list so that steady play never grows one.
constexpr std::size_t kListRoom = 64;

// Load and HashState both walk this list, so a role missing here gets no room made and no counts
// hashed. Reordering it changes the sequence fed to the hash.
constexpr NPCType kRoles[] = {NPCType::Cashier, NPCType::Massage, NPCType::Scrub, NPCType::Cleaner,
                              NPCType::Customer};

// Null while there is no GameManager or it has no stage, so the callers test the result.
Stage* CurrentStage() {
    GameManager* game = GameManager::instance();
    return game ? game->CurrentStage() : nullptr;
}

} // namespace

void NPCManager::Load(Complete complete) {
    for (NPCType role : kRoles) {
        m_useDictionary[role].reserve(kListRoom);
        // Customer gets a worker pool here too, but it stays empty because customers idle in
        // m_customerPool.
        m_cacheDictionary[role].Reserve(kListRoom);
    }
    m_customerPool.Reserve(kListRoom);
    // Runs before Load returns; an empty callback is skipped.
    if (complete) complete();
}

void NPCManager::Update() {
    if (!Generate) return;
    Stage* stage = CurrentStage();
    if (!stage) return;
    // While the bath house is full the timer stands still.
    if (static_cast<int>(InUse(NPCType::Customer).size()) >= stage->CurrentCustomerMaxCount()) return;
    // m_npcGenerateTime starts at 0, so the first customer comes on the first counted frame with a
    // positive delta instead of after a random wait.
    m_curTime += engine::Time::DeltaTime();
    if (m_curTime > m_npcGenerateTime) {
        // The overshoot is dropped: at 2.01 s with a wait of 2 s the next count starts from 0, not
        // 0.01, and a long frame spawns one customer at most. Resetting before the call also means
        // that a failed spawn is tried again after a full wait, not on the next frame.
        m_curTime = 0;
        GenerateCustomer();
        // Read only after a spawn attempt, so a newly set override takes effect once the wait
        // already running has ended.
        if (m_spawnIntervalOverride > 0) {
            m_npcGenerateTime = m_spawnIntervalOverride;
            return;
        }
        VariableManager* vars = VariableManager::instance();
        const engine::Vector2 range = vars ? vars->CustomerGenerateTime : engine::Vector2{2, 4};
        m_npcGenerateTime = engine::Random::Range(range.x, range.y);
    }
}

CustomerController* NPCManager::GenerateCustomer() {
    Stage* stage = CurrentStage();
    if (!stage || stage->m_npcGenerateTransforms.empty()) {
        engine::Log::Error("NPCManager: the stage has no spawn point (m_npcGenerateTransforms); no customer");
        return nullptr;
    }
    CustomerController* customer = m_customerPool.Take();
    const bool made = !customer;
    if (!customer) {
        if (!m_customer) {
            engine::Log::Error("NPCManager: m_customer (the customer template) is not set; no customer");
            return nullptr;
        }
        // Checked on the template, before anything is instantiated, so a wrong template leaves no
        // stray object in the scene.
        if (!m_customer->GetComponent<CustomerController>()) {
            engine::Log::Error("NPCManager: m_customer (" + m_customer->Name() +
                               ") has no CustomerController; no customer");
            return nullptr;
        }
        engine::GameObject* made =
            GetGameObject().GetScene().Instantiate(*m_customer, stage->GetRandomNPCGenerateTransform());
        customer = made->GetComponent<CustomerController>();
        // Adopted before the effects are reserved, so that Size() below counts this customer too.
        m_customerPool.Adopt(*customer);
        // A dust cloud, a homecoming effect and an emoji for every customer there is, so that a crowd
        // never instantiates one mid-game. A customer shows one emoji at a time, of any kind: the
        // kinds that look alike share one pool, whose room the first kind's call makes.
        if (EffectManager* effects = EffectManager::instance()) {
            for (EffectType carried : {EffectType::Dust, EffectType::Homecomming})
                effects->Reserve(carried, m_customerPool.Size());
            // Relies on the emoji kinds being the last values of EffectType: whatever is added
            // after Emoji_Common is reserved as an emoji.
            for (int e = static_cast<int>(EffectType::Emoji_Common); e < EffectTypeCount; ++e)
                effects->Reserve(static_cast<EffectType>(e), m_customerPool.Size());
        }
    }

    DataManager* tables = DataManager::instance();
    UserDataManager* saved = UserDataManager::instance();
    const CustomerInfo* info = tables && saved ? tables->GetCustomerInfo(saved->PlayerLv()) : nullptr;
    if (!info) {
        engine::Log::Error("NPCManager: no customer row for player level " +
                           std::to_string(saved ? saved->PlayerLv() : 0) + "; no customer");
        // By now the customer is out of the pool but not yet in the in-use list. Without this step
        // it would be in neither and could not be handed out again. The spawn count has not been
        // touched.
        m_customerPool.Return(*customer);
        customer->GetGameObject().SetActive(false);
        return nullptr;
    }
    customer->SetHandle(m_customerPool.HandleOf(*customer));
    customer->GetGameObject().SetActive(true);
    customer->Initialize(*info);
    // Done once per customer, when it is made; a reused one has its room already. The largest set
    // decides, so that any of the three fits: sets of 2, 3 and 1 materials ask for room for 3.
    if (made)
        customer->MakeRoom(std::max({m_hotSkinMats.size(), m_coldSkinMats.size(), m_noneSkinMats.size()}));
    // This draw decides where the journey starts. For a new customer it is a second draw, so the
    // point given to Instantiate may be a different one.
    engine::Transform* at = stage->GetRandomNPCGenerateTransform();
    customer->SetPosition(at->Position(), at->Rotation());
    customer->GetTransform().SetParent(&GetTransform());
    m_useDictionary[NPCType::Customer].push_back(customer);
    ++m_spawned;
    return customer;
}

void NPCManager::ReturnCustomer(CustomerController& customer) {
    std::vector<AIController*>& inUse = m_useDictionary[NPCType::Customer];
    auto it = std::find(inUse.begin(), inUse.end(), &customer);
    if (it == inUse.end()) return; // not out of the pool: nothing to give back
    // Erasing in place, not swapping with the last entry, keeps the others in order of generation,
    // as InUse promises. Since the entry is gone, a second return of the same customer stops at
    // the test above and is not counted twice.
    inUse.erase(it);
    m_customerPool.Return(customer);
    customer.Clear();
    if (EffectManager* effects = EffectManager::instance()) effects->ClearEmoji(&customer.GetGameObject());
    customer.GetGameObject().SetActive(false);
    ++m_returned;
}

WorkerController* NPCManager::GenerateWorker(NPCType type, engine::Transform* at) {
    // A role outside these four gives a null template and ends in the error below, as does a role
    // whose template was not set in the editor.
    engine::GameObject* original = type == NPCType::Cashier   ? m_cashier
                                   : type == NPCType::Massage ? m_massage
                                   : type == NPCType::Scrub   ? m_scrub
                                   : type == NPCType::Cleaner ? m_cleaner
                                                              : nullptr;
    if (type == NPCType::Customer || type == NPCType::None || !original) {
        engine::Log::Error("NPCManager: no worker template for the role " + engine::EnumText(type));
        return nullptr;
    }
    engine::FifoPool<AIController>& pool = m_cacheDictionary[type];
    auto* worker = static_cast<WorkerController*>(pool.Take()); // the pool of a role holds its workers only
    if (!worker) {
        engine::GameObject* made = GetGameObject().GetScene().Instantiate(*original, at);
        worker = made->GetComponent<WorkerController>();
        if (!worker) {
            engine::Log::Error("NPCManager: the " + engine::EnumText(type) + " template (" +
                               original->Name() + ") has no WorkerController");
            // Switched off and not adopted: the pool must hold nothing but WorkerControllers,
            // because the static_cast above does not check.
            made->SetActive(false);
            return nullptr;
        }
        pool.Adopt(*worker);
    }
    worker->GetGameObject().SetActive(true);
    Stage* stage = CurrentStage();
    worker->Initialize(type, stage ? stage->Tag() : 0);
    // Without `at` the worker is not moved here.
    if (at) worker->SetPosition(at->Position(), at->Rotation());
    worker->GetTransform().SetParent(&GetTransform());
    m_useDictionary[type].push_back(worker);
    return worker;
}

// Reaches customers and workers in use, not idle ones; a pooled worker gets the current stage's
// tag from GenerateWorker when it is next taken out.
void NPCManager::UpdateGraphTag(int mask) {
    for (auto& [role, characters] : m_useDictionary)
        for (AIController* character : characters)
            character->SetGraphUpdateTag(mask);
}

// Only the sign counts, not the hot and cold ranges: 0.5 gives the hot set, -0.5 the cold set and
// exactly 0 the normal one.
void NPCManager::SetBodyTemperature(engine::Renderer& skin, float temperature) const {
    skin.SetMaterials(temperature > 0 ? m_hotSkinMats : temperature < 0 ? m_coldSkinMats : m_noneSkinMats);
}

// Looks up with find because operator[] would insert and cannot be used on a const map. The result
// is the live list, so a loop over it must not call GenerateCustomer or ReturnCustomer, which add
// and erase entries and invalidate its iterators.
const std::vector<AIController*>& NPCManager::InUse(NPCType type) const {
    static const std::vector<AIController*> kNone;
    auto it = m_useDictionary.find(type);
    return it == m_useDictionary.end() ? kNone : it->second;
}

engine::FifoPool<AIController>::IdleList NPCManager::Pool(NPCType type) const {
    // Static, so that whatever the returned list refers to outlives the call.
    static const engine::FifoPool<AIController> kNone;
    auto it = m_cacheDictionary.find(type);
    return it == m_cacheDictionary.end() ? kNone.Idle() : it->second.Idle();
}

void NPCManager::RemapReferences(const engine::CloneMap& map) {
    // Goes through the addresses of the fields so that each template pointer is rewritten in
    // place.
    for (engine::GameObject** t : {&m_customer, &m_cashier, &m_massage, &m_scrub, &m_cleaner})
        *t = map.Remap(*t);
}

void NPCManager::HashState(engine::StateHasher& h) const {
    h.Float(m_curTime, engine::StateHasher::kSeconds);
    h.Float(m_npcGenerateTime, engine::StateHasher::kSeconds);
    h.Float(m_spawnIntervalOverride, engine::StateHasher::kSeconds);
    h.Bool(Generate);
    h.Int(m_spawned);
    h.Int(m_returned);
    for (NPCType role : kRoles) {
        h.Word(InUse(role).size());
        // Customers are counted from their own pool, as Pool(Customer) would give an empty list.
        h.Word(role == NPCType::Customer ? m_customerPool.IdleCount() : Pool(role).size());
    }
}

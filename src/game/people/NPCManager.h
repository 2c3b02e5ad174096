#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/FifoPool.h"
#include "engine/math/Vector.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
} // namespace engine
class AIController;
class CustomerController;
class WorkerController;

/// Owns every computer-driven character: spawns customers on a random timer while generation is on
/// and fewer than the stage's limit are in the scene, hands out hired workers by role, keeps both in
/// first-in-first-out pools (a template is instantiated only when its pool is empty; nobody is ever
/// destroyed), pushes the stage's graph tags to every character in use, and puts the skin material
/// set that shows a customer's temperature.
class NPCManager : public engine::Cloneable<NPCManager, SceneSingleton<NPCManager>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Characters; }

    // Set in the editor.
    engine::GameObject* m_customer = nullptr;
    engine::GameObject* m_cashier = nullptr;
    engine::GameObject* m_massage = nullptr;
    engine::GameObject* m_scrub = nullptr;
    engine::GameObject* m_cleaner = nullptr;
    std::vector<std::shared_ptr<engine::Material>> m_hotSkinMats;
    engine::Vector2 m_hotRange{0, 1};
    std::vector<std::shared_ptr<engine::Material>> m_coldSkinMats;
    engine::Vector2 m_coldRange{0, 1};
    std::vector<std::shared_ptr<engine::Material>> m_noneSkinMats;

    /// Customer generation on or off (off until the stage has started).
    bool Generate = false;

    engine::Vector2 HotRange() const { return m_hotRange; }
    engine::Vector2 ColdRange() const { return m_coldRange; }

    /// Makes the lists of every role, then `complete`.
    void Load(Complete complete) override;
    /// Customer generation.
    void Update() override;
    /// A customer from the pool (or a new one) starts its journey at a random spawn point.
    CustomerController* GenerateCustomer();
    /// The customer has left: back to the pool, cleared and switched off.
    void ReturnCustomer(CustomerController& customer);
    /// A worker of `type` (Cashier, Massage, Scrub, Cleaner), initialised for its role and placed at
    /// `at` with its rotation; nullptr, with an error line, for a role without a template or a
    /// template without a WorkerController.
    WorkerController* GenerateWorker(NPCType type, engine::Transform* at);
    /// Every character in use gets the stage's tag mask.
    void UpdateGraphTag(int mask);
    /// The hot, cold or normal skin set by the sign of `temperature`.
    void SetBodyTemperature(engine::Renderer& skin, float temperature) const;

    /// Characters now in the scene, per role, in order of generation.
    const std::vector<AIController*>& InUse(NPCType type) const;
    /// Idle workers of a role, oldest first.
    engine::FifoPool<AIController>::IdleList Pool(NPCType type) const;
    /// Idle customers, oldest first.
    engine::FifoPool<CustomerController>::IdleList CustomerPool() const { return m_customerPool.Idle(); }
    /// Spawns a customer every `seconds` of game time instead of the tuning's random wait (long runs,
    /// benchmarks); 0 or less goes back to the random wait.
    void SetSpawnIntervalOverride(float seconds) { m_spawnIntervalOverride = seconds; }
    /// Customers handed out so far in this run.
    int SpawnedCount() const { return m_spawned; }
    /// Customers that have come back in this run (a journey ended).
    int ReturnedCount() const { return m_returned; }

    void RemapReferences(const engine::CloneMap& map) override;
    /// Timer, interval, generation flag and counts.
    void HashState(engine::StateHasher& hasher) const override;

  private:
    float m_curTime = 0;
    float m_npcGenerateTime = 0;
    std::map<NPCType, std::vector<AIController*>> m_useDictionary;
    std::map<NPCType, engine::FifoPool<AIController>> m_cacheDictionary; // the workers' pools
    engine::FifoPool<CustomerController> m_customerPool; // the customers' pool (their handles' turns)
    float m_spawnIntervalOverride = 0;
    int m_spawned = 0;
    int m_returned = 0;
};

#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/stage/FacilityUpgradeEffect.h"

/// The stations of a room in which every customer takes one of its own (a shower head, a locker),
/// laid out over the room's level records: those in service, each with its uses since it was last
/// cleaned, and the free ones among them in the order they came free. A station of a level above the
/// room's is set up but not in service.
template <class Station> class StationSet {
  public:
    /// The `Station` on `o`, or nullptr.
    static Station* On(const engine::GameObject* o) { return o ? o->GetComponent<Station>() : nullptr; }

    /// Stations in service that nobody uses, walks to or must clean first.
    const std::vector<Station*>& FreeList() const { return m_free; }
    /// Every station in service with its uses since it was last cleaned.
    const std::map<Station*, int>& Uses() const { return m_uses; }
    bool InService(const Station* station) const { return m_uses.count(const_cast<Station*>(station)) > 0; }
    bool IsFree(const Station* station) const {
        return std::find(m_free.begin(), m_free.end(), station) != m_free.end();
    }
    /// The uses of a station in service, or nullptr.
    int* UsesOf(const Station* station) {
        auto it = m_uses.find(const_cast<Station*>(station));
        return it == m_uses.end() ? nullptr : &it->second;
    }

    /// Once, at the room's start: hands every station of `effects` to `setUp` and puts those of the
    /// levels up to `lv` in service. An object that is no `Station` is logged as a field of `owner`
    /// (a line naming the room) and skipped.
    void SetUp(const std::vector<FacilityUpgradeEffect>& effects, int lv, const std::string& owner,
               const std::string& kind, const std::function<void(Station&)>& setUp) {
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const FacilityUpgradeEffect& e = effects[i];
            for (engine::GameObject* o : e.FacilityObjects) {
                Station* station = On(o);
                if (!station) {
                    engine::Log::Error(owner + ": m_facilityUpgradeEffects/" + std::to_string(i) +
                                       "/FacilityObjects: " + (o ? o->Name() : "(none)") + " is not a " +
                                       kind);
                    continue;
                }
                setUp(*station);
                if (lv >= e.Lv) PutInService(*station);
            }
        }
    }
    /// Every free station takes `time` for one use.
    void SetFreeTime(float time) {
        for (Station* station : m_free)
            station->SetTime(time);
    }
    /// Level `lv` has just been bought: every station of the levels up to it takes `time` for its next
    /// use (a use under way keeps its own; no time: all keep theirs), and those of level `lv` come into
    /// service, free.
    void LevelUp(const std::vector<FacilityUpgradeEffect>& effects, int lv, std::optional<float> time) {
        for (const FacilityUpgradeEffect& e : effects) {
            if (e.Lv > lv) continue;
            for (const engine::GameObject* o : e.FacilityObjects) {
                Station* station = On(o);
                if (!station) continue;
                if (time) station->SetTime(*time);
                if (e.Lv == lv) PutInService(*station);
            }
        }
    }

    /// Puts a station back among the free ones, once.
    void Free(Station& station) {
        if (!IsFree(&station)) m_free.push_back(&station);
    }
    /// The station is no longer free (it must be cleaned first).
    void Withdraw(Station& station) { std::erase(m_free, &station); }
    /// A free station drawn at random, no longer free; nullptr (and no draw) when none is free.
    Station* TakeRandom() {
        if (m_free.empty()) return nullptr;
        const int pick = engine::Random::Range(0, static_cast<int>(m_free.size()));
        Station* station = m_free[static_cast<std::size_t>(pick)];
        m_free.erase(m_free.begin() + pick);
        return station;
    }

    void RemapReferences(const engine::CloneMap& map) {
        for (Station*& station : m_free)
            station = map.Remap(station);
        std::map<Station*, int> uses;
        for (auto [station, count] : m_uses)
            uses[map.Remap(station)] = count;
        m_uses.swap(uses);
    }

  private:
    /// A station not in service yet comes in free, with no uses.
    void PutInService(Station& station) {
        if (m_uses.count(&station)) return;
        m_free.push_back(&station);
        m_uses[&station] = 0;
    }

    std::vector<Station*> m_free;
    std::map<Station*, int> m_uses;
};

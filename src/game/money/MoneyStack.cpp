/*
 * Spreads money bundles over a pile's columns, with NextColumn choosing the column for both ways
 * of adding. A caller asks FoldBundle first and makes a bundle for AddObject only when it answers
 * false. Initialize must come before either, as it makes the slots.
 */
#include "game/money/MoneyStack.h"

#include <cstddef>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/money/MoneyStack_Part.h"
#include "game/presentation/ObjectManager.h"

void MoneyStack::Initialize() {
    for (MoneyStack_Part* part : m_moneyStack_Parts)
        if (part) part->Initialize(m_height);
    // The bundles this pile can hold come from the pool without making one mid-game.
    if (ObjectManager* objects = ObjectManager::instance(); objects && !m_roomMade)
        m_roomMade = objects->Reserve(ObjectType::Money, BundleRoom());
}

MoneyStack_Part* MoneyStack::NextColumn() const {
    MoneyStack_Part* best = nullptr;
    std::size_t fewest = std::numeric_limits<std::size_t>::max();
    for (MoneyStack_Part* part : m_moneyStack_Parts) {
        if (!part) continue;
        // The strict comparison keeps the earlier column on a tie: counts 3, 2, 2 give the second.
        if (part->StackCount() < fewest) {
            best = part;
            fewest = part->StackCount();
            if (fewest == 0) break; // an empty column is taken at once
        }
    }
    return best;
}

engine::Transform* MoneyStack::AddObject(engine::GameObject& bundle) {
    MoneyStack_Part* best = NextColumn();
    if (!best) {
        engine::Log::Error("MoneyStack: " + GetGameObject().Name() + " has no columns");
        return nullptr;
    }
    return best->AddObject(bundle);
}

bool MoneyStack::FoldBundle() {
    MoneyStack_Part* next = NextColumn();
    // This column holds the fewest, so no other column has a smaller count to offer.
    if (!next || !next->Full()) return false;
    next->FoldBundle();
    return true;
}

std::size_t MoneyStack::BundleRoom() const {
    std::size_t room = 0;
    // Counted twice, as a new load can land while the collected one still flies: two columns with
    // a limit of 30 need 120.
    for (const MoneyStack_Part* part : m_moneyStack_Parts)
        if (part) room += 2 * part->StackObjectLimit();
    return room;
}

bool MoneyStack::IsEnterPlayer() const {
    for (const MoneyStack_Part* part : m_moneyStack_Parts)
        if (part && part->IsEnter()) return true;
    return false;
}

void MoneyStack::RemapReferences(const engine::CloneMap& map) {
    // A cloned pile must point at its own columns, not the original's.
    for (MoneyStack_Part*& part : m_moneyStack_Parts)
        part = map.Remap(part);
}

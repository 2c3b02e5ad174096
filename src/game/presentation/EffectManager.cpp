#include "game/presentation/EffectManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PresentationRng.h"
#include "game/presentation/Effect.h"
#include "game/presentation/Effect_Emoji.h"

Effect* EffectManager::generateEffect(EffectType type) {
    auto pool = effectDictionary.find(type);
    if (pool != effectDictionary.end())
        if (Effect* effect = pool->second.Take()) {
            effect->GetGameObject().SetActive(true);
            return effect;
        }
    return makeEffect(type);
}

Effect* EffectManager::makeEffect(EffectType type) {
    const int index = static_cast<int>(type);
    engine::GameObject* original =
        index >= 0 && index < static_cast<int>(effectObjects.size()) ? effectObjects[index] : nullptr;
    if (!original || !original->GetComponent<Effect>()) {
        engine::Log::Error("EffectManager: no effect template for effect type " + std::to_string(index));
        return nullptr;
    }
    engine::GameObject* made = GetGameObject().GetScene().Instantiate(*original, &GetTransform());
    Effect* effect = made->GetComponent<Effect>();
    effect->Initialize(type);
    effectDictionary[type].Adopt(*effect);
    // Every effect there is may be in use at once, each emoji over a character of its own: the lists
    // grow with the pools, never in a frame that only reuses.
    if (useList.capacity() < ++m_made) {
        useList.reserve(std::max<std::size_t>(m_made, useList.capacity() * 2));
        m_useEmojiList.reserve(useList.capacity());
    }
    return effect;
}

bool EffectManager::Reserve(EffectType type, std::size_t count) {
    for (auto pool = effectDictionary.find(type);
         pool == effectDictionary.end() || pool->second.Size() < count; pool = effectDictionary.find(type)) {
        Effect* made = makeEffect(type);
        if (!made) return false;
        ReturnEffect(made, false); // idle, under the manager, inactive
    }
    return true;
}

Effect* EffectManager::GenerateEffect(EffectType type) {
    Effect* effect = generateEffect(type);
    if (effect && effect->m_useIndex == Effect::kNotInUse) {
        effect->m_useIndex = static_cast<std::uint32_t>(useList.size());
        useList.push_back(effect);
    }
    return effect;
}

void EffectManager::ReturnEffect(Effect* effect, bool removeUseList) {
    if (!effect) return;
    effectDictionary[effect->EffectType()].Return(*effect); // false for a second return: no change
    effect->GetTransform().SetParent(&GetTransform());
    effect->GetGameObject().SetActive(false);
    if (removeUseList && effect->m_useIndex != Effect::kNotInUse) {
        Effect* last = useList.back();
        useList[effect->m_useIndex] = last;
        last->m_useIndex = effect->m_useIndex;
        useList.pop_back();
        effect->m_useIndex = Effect::kNotInUse;
    }
}

EffectHandle EffectManager::Handle(const Effect* effect) const {
    if (!effect) return {};
    auto pool = effectDictionary.find(effect->EffectType());
    return pool == effectDictionary.end() ? EffectHandle() : pool->second.HandleOf(*effect);
}

bool EffectManager::IsIdle(const Effect& effect) const {
    for (const auto& [type, pool] : effectDictionary)
        if (pool.IsIdle(effect)) return true;
    return false;
}

Effect* EffectManager::GenerateEmojiEffect(engine::GameObject* parent, EffectType type) {
    if (HasEmoji(parent)) return nullptr;
    Effect* effect = GenerateEffect(type);
    if (effect) m_useEmojiList.push_back(parent);
    return effect;
}

void EffectManager::ReturnEmojiEffect(engine::GameObject* paraent, Effect* effect) {
    std::erase(m_useEmojiList, paraent);
    ReturnEffect(effect, true);
}

Effect* EffectManager::GenerateRandomEmoji(engine::GameObject& character, float ratio,
                                           std::span<const EffectType> types) {
    if (!(engine::PresentationRng::Value() < ratio || ratio >= 1.0f) || types.empty()) return nullptr;
    const EffectType type = types[engine::PresentationRng::Range(0, static_cast<int>(types.size()))];
    Effect* effect = GenerateEmojiEffect(&character, type);
    if (!effect) return nullptr;
    effect->GetTransform().SetParent(&character.GetTransform());
    effect->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    const EffectParameter parameters[] = {&character};
    effect->Initialize(parameters);
    return effect;
}

void EffectManager::ClearEmoji(engine::GameObject* character) {
    if (!HasEmoji(character)) return;
    for (Effect* effect : useList) {
        auto* emoji = dynamic_cast<Effect_Emoji*>(effect);
        if (emoji && emoji->Parent() == character) {
            ReturnEmojiEffect(character, emoji);
            return;
        }
    }
    std::erase(m_useEmojiList, character);
}

bool EffectManager::HasEmoji(const engine::GameObject* character) const {
    return std::find(m_useEmojiList.begin(), m_useEmojiList.end(), character) != m_useEmojiList.end();
}

engine::FifoPool<Effect>::IdleList EffectManager::Pool(EffectType type) const {
    static const engine::FifoPool<Effect> kNone;
    auto pool = effectDictionary.find(type);
    return pool == effectDictionary.end() ? kNone.Idle() : pool->second.Idle();
}

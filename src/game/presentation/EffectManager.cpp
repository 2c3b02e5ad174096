#include "game/presentation/EffectManager.h"

#include <algorithm>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PresentationRng.h"
#include "engine/core/Scene.h"
#include "engine/visual/Renderer.h"
#include "game/presentation/Effect.h"
#include "game/presentation/Effect_Emoji.h"

namespace {

/// Routines beside the effects' lifetimes (the interface's and the game manager's few).
constexpr std::size_t kOtherRoutines = 16;

bool IsEmojiKind(EffectType type) {
    const int i = static_cast<int>(type);
    return i >= static_cast<int>(EffectType::Emoji_Common) && i < EffectTypeCount;
}

/// What Restyle can copy: an effect's lifetime, a renderer's look and materials (no property block).
bool Restylable(const engine::Component& c) {
    if (dynamic_cast<const Effect*>(&c)) return true;
    const auto* r = dynamic_cast<const engine::Renderer*>(&c);
    return r && !r->HasPropertyBlock();
}

/// The next child at or after `i` (the children's list keeps empty slots), or nullptr.
engine::Transform* NextChild(const engine::Transform& t, std::size_t& i) {
    const auto& children = t.Children();
    while (i < children.size() && !children[i])
        ++i;
    return i < children.size() ? children[i++] : nullptr;
}

/// The two trees have the same shape: as many children, components of the same kinds, all restylable.
bool Alike(const engine::GameObject& a, const engine::GameObject& b) {
    const auto& ca = a.Components();
    const auto& cb = b.Components();
    if (ca.size() != cb.size()) return false;
    for (std::size_t i = 0; i < ca.size(); ++i) {
        const engine::Component& x = *ca[i];
        const engine::Component& y = *cb[i];
        if (typeid(x) != typeid(y) || !Restylable(x) || !Restylable(y)) return false;
    }
    std::size_t ia = 0, ib = 0;
    for (;;) {
        const engine::Transform* x = NextChild(a.GetTransform(), ia);
        const engine::Transform* y = NextChild(b.GetTransform(), ib);
        if (!x || !y) return !x && !y;
        if (!Alike(x->GetGameObject(), y->GetGameObject())) return false;
    }
}

/// `to` (a tree Alike `from`) takes on the look of `from`; the root keeps its own pose and state.
void CopyLook(const engine::GameObject& from, engine::GameObject& to, bool root) {
    if (!root) {
        const engine::Transform& f = from.GetTransform();
        engine::Transform& t = to.GetTransform();
        t.SetLocalPosition(f.LocalPosition());
        t.SetLocalRotation(f.LocalRotation());
        t.SetLocalScale(f.LocalScale());
        to.SetActive(from.ActiveSelf());
    }
    const auto& cf = from.Components();
    const auto& ct = to.Components();
    for (std::size_t i = 0; i < cf.size() && i < ct.size(); ++i) {
        if (const auto* effect = dynamic_cast<const Effect*>(cf[i].get())) {
            static_cast<Effect&>(*ct[i]).time = effect->time;
        } else if (const auto* look = dynamic_cast<const engine::Renderer*>(cf[i].get())) {
            auto& r = static_cast<engine::Renderer&>(*ct[i]);
            r.EditLook() = look->GetLook(); // the label's room is reused
            r.SetMaterials(look->Materials());
            r.SetEnabled(look->Enabled());
        }
    }
    std::size_t i = 0, k = 0;
    for (;;) {
        const engine::Transform* x = NextChild(from.GetTransform(), i);
        engine::Transform* y = NextChild(to.GetTransform(), k);
        if (!x || !y) return;
        CopyLook(x->GetGameObject(), y->GetGameObject(), false);
    }
}

/// Objects in the tree of `o`, itself included.
std::uint64_t ObjectCount(const engine::GameObject& o) {
    std::uint64_t n = 1;
    for (const engine::Transform* child : o.GetTransform().Children())
        if (child) n += ObjectCount(child->GetGameObject());
    return n;
}

} // namespace

const engine::GameObject* EffectManager::Template(EffectType type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(effectObjects.size()) ? effectObjects[index] : nullptr;
}

EffectType EffectManager::PoolKey(EffectType type) const {
    if (!IsEmojiKind(type)) return type;
    std::int8_t& shares = m_shares[static_cast<std::size_t>(type)];
    if (shares == 0) {
        const engine::GameObject* model = Template(EffectType::Emoji_Common);
        const engine::GameObject* own = Template(type);
        shares = model && own && model->GetComponent<Effect_Emoji>() && Alike(*model, *own) ? 1 : -1;
    }
    return shares > 0 ? EffectType::Emoji_Common : type;
}

void EffectManager::Restyle(Effect& effect, EffectType type) const {
    if (const engine::GameObject* look = Template(type)) CopyLook(*look, effect.GetGameObject(), true);
    effect.Initialize(type);
}

Effect* EffectManager::generateEffect(EffectType type) {
    auto pool = effectDictionary.find(PoolKey(type));
    if (pool != effectDictionary.end())
        if (Effect* effect = pool->second.Take()) {
            if (effect->EffectType() != type) Restyle(*effect, type);
            effect->GetGameObject().SetActive(true);
            return effect;
        }
    if (Effect* effect = enlistEffect(type)) return effect;
    return makeEffect(type);
}

const engine::GameObject* EffectManager::EffectTemplate(EffectType type) const {
    const engine::GameObject* original = Template(type);
    if (!original || !original->GetComponent<Effect>()) {
        engine::Log::Error("EffectManager: no effect template for effect type " +
                           std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    return original;
}

void EffectManager::RoomForOneMore() {
    // Every effect there is may be in use at once, each emoji over a character of its own, each with
    // its lifetime running, or all idle: the lists and the routines' room grow with the pools, never
    // in a frame that only reuses.
    if (useList.capacity() < ++m_made) {
        useList.reserve(std::max<std::size_t>(m_made, useList.capacity() * 2));
        m_useEmojiList.reserve(useList.capacity());
        // The idle ones wait under the manager, whose list of children keeps up to as many gaps.
        GetTransform().ReserveChildren(2 * useList.capacity());
    }
    GetGameObject().GetScene().Routines().Reserve(m_made + kOtherRoutines);
}

Effect* EffectManager::makeEffect(EffectType type) {
    const engine::GameObject* original = EffectTemplate(type);
    if (!original) return nullptr;
    engine::GameObject* made = GetGameObject().GetScene().Instantiate(*original, &GetTransform());
    Effect* effect = made->GetComponent<Effect>();
    effect->Initialize(type);
    effectDictionary[PoolKey(type)].Adopt(*effect);
    if (IsEmojiKind(type)) ++m_ownCount[static_cast<std::size_t>(type)];
    RoomForOneMore();
    return effect;
}

Effect* EffectManager::enlistEffect(EffectType type) {
    const auto index = static_cast<std::size_t>(type); // a type out of range wraps past the end
    if (index >= m_ahead.size() || m_ahead[index].empty()) return nullptr;
    std::vector<Effect*>& ahead = m_ahead[index];
    Effect* effect = ahead.back();
    ahead.pop_back();
    engine::GameObject& made = effect->GetGameObject();
    GetGameObject().GetScene().Enlist(made);
    made.SetActive(true);     // wakes as a new one would have, under the manager
    effect->Initialize(type); // out of its pool (which adopted it when it was made), as a new one
    if (IsEmojiKind(type)) ++m_ownCount[static_cast<std::size_t>(type)];
    return effect;
}

bool EffectManager::MakeAhead(EffectType type, std::size_t count, const void* holder) {
    const engine::GameObject* original = EffectTemplate(type);
    if (!original) return false;
    auto share = std::find_if(m_aheadShares.begin(), m_aheadShares.end(),
                              [&](const Share& s) { return s.holder == holder && s.type == type; });
    if (share == m_aheadShares.end()) share = m_aheadShares.insert(m_aheadShares.end(), {holder, type, 0});
    if (share->count >= count) return true;
    count -= std::exchange(share->count, count);
    std::vector<Effect*>& ahead = m_ahead[static_cast<std::size_t>(type)];
    engine::FifoPool<Effect>& pool = effectDictionary[PoolKey(type)];
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* made = GetGameObject().GetScene().MakeAhead(*original, &GetTransform());
        Effect* effect = made->GetComponent<Effect>();
        ahead.push_back(effect);
        pool.Adopt(*effect); // out, as a new one is: the pool's books grow now, not when it is taken
        RoomForOneMore();
    }
    return true;
}

std::size_t EffectManager::AheadCount(EffectType type) const {
    const auto i = static_cast<std::size_t>(type);
    return i < m_ahead.size() ? m_ahead[i].size() : 0;
}

bool EffectManager::Reserve(EffectType type, std::size_t count) {
    const EffectType key = PoolKey(type);
    for (auto pool = effectDictionary.find(key);
         pool == effectDictionary.end() || pool->second.Size() < count; pool = effectDictionary.find(key)) {
        Effect* made = makeEffect(type);
        if (!made) return false;
        ReturnEffect(made, false); // idle, under the manager, inactive
    }
    if (IsEmojiKind(type)) {
        // The kind's own pool would have made the rest: their serials go by unused.
        std::size_t& own = m_ownCount[static_cast<std::size_t>(type)];
        if (own < count) {
            if (const engine::GameObject* original = Template(type))
                GetGameObject().GetScene().SkipSerials((count - own) * ObjectCount(*original));
            own = count;
        }
    }
    return true;
}

Effect* EffectManager::GenerateEffect(EffectType type) {
    Effect* effect = generateEffect(type);
    // An effect returned with removeUseList false keeps its slot, so taking it again must not list
    // it twice.
    if (effect && effect->m_useIndex == Effect::kNotInUse) {
        effect->m_useIndex = static_cast<std::uint32_t>(useList.size());
        useList.push_back(effect);
    }
    return effect;
}

void EffectManager::ReturnEffect(Effect* effect, bool removeUseList) {
    if (!effect) return;
    effectDictionary[PoolKey(effect->EffectType())].Return(*effect); // false for a second return: no change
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
    auto pool = effectDictionary.find(PoolKey(effect->EffectType()));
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
    // Recorded after the effect exists, so a missing template does not leave the character marked
    // as having an emoji.
    if (effect) m_useEmojiList.push_back(parent);
    return effect;
}

void EffectManager::ReturnEmojiEffect(engine::GameObject* paraent, Effect* effect) {
    std::erase(m_useEmojiList, paraent);
    ReturnEffect(effect, true);
}

Effect* EffectManager::GenerateRandomEmoji(engine::GameObject& character, float ratio,
                                           std::span<const EffectType> types) {
    // The chance is drawn first, so a call uses up one random value even when ratio is 1 or more
    // or the list is empty.
    if (!(engine::PresentationRng::Value() < ratio || ratio >= 1.0f) || types.empty()) return nullptr;
    const EffectType type = types[engine::PresentationRng::Range(0, static_cast<int>(types.size()))];
    Effect* effect = GenerateEmojiEffect(&character, type);
    if (!effect) return nullptr;
    // Parent first: the local position set next is then relative to the character.
    effect->GetTransform().SetParent(&character.GetTransform());
    effect->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    const EffectParameter parameters[] = {&character};
    effect->Initialize(parameters);
    return effect;
}

void EffectManager::ClearEmoji(engine::GameObject* character) {
    if (!HasEmoji(character)) return;
    // ReturnEmojiEffect changes useList, so the loop must be left right after it.
    for (Effect* effect : useList) {
        auto* emoji = dynamic_cast<Effect_Emoji*>(effect);
        if (emoji && emoji->Parent() == character) {
            ReturnEmojiEffect(character, emoji);
            return;
        }
    }
    // Reached when the character is recorded but no listed emoji names it as parent, for instance
    // one generated but not yet initialized. Without this the character could get no further
    // emoji.
    std::erase(m_useEmojiList, character);
}

bool EffectManager::HasEmoji(const engine::GameObject* character) const {
    return std::find(m_useEmojiList.begin(), m_useEmojiList.end(), character) != m_useEmojiList.end();
}

engine::FifoPool<Effect>::IdleList EffectManager::Pool(EffectType type) const {
    static const engine::FifoPool<Effect> kNone;
    auto pool = effectDictionary.find(PoolKey(type));
    return pool == effectDictionary.end() ? kNone.Idle() : pool->second.Idle();
}

#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "engine/core/FifoPool.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

class Effect;

/// A holder's reference to a pooled effect (a cloud kept over a customer, a shower's spray).
using EffectHandle = engine::PoolHandle<Effect>;

/// Owns the pooled effects: one first-in-first-out pool per EffectType, the list of effects handed
/// out, and the rule that a character carries at most one emoji at a time. An effect is instantiated
/// only when its pool is empty; afterwards it is deactivated and reused, never destroyed.
///
/// The caller of a generate operation places the effect itself and then starts it with
/// Effect::Initialize(parameters); the manager neither places nor starts effects.
///
/// Taking from and returning to a pool are constant time. A holder keeps an EffectHandle (Handle), which
/// goes stale when the effect goes back to its pool, by its lifetime or by anyone's return.
///
/// Emoji kinds whose templates are alike (an Effect_Emoji over the same tree of renderers, as every
/// bubble is) share one pool, that of Emoji_Common: an emoji taken for another kind than it showed
/// last takes on that kind's look (its renderers' looks and materials, its children's poses and its
/// lifetime, from the kind's template) and reports that kind. A character shows one emoji at a time,
/// so one emoji per character covers every kind. Kinds unlike the rest keep pools of their own.
///
/// Every effect made brings the routine scheduler room for its lifetime, so a crowd of timed effects
/// starts its lifetimes without growing the scheduler.
///
/// Characters that are cleared while an emoji hangs over them (a customer going back to its pool)
/// must call ClearEmoji: otherwise the emoji, deactivated with the character, never runs out and the
/// character would stay recorded as having one.
class EffectManager : public engine::Cloneable<EffectManager, SceneSingleton<EffectManager>> {
  public:
    /// Effect templates, indexed by the EffectType value (0 = ChangeCloth ... 27 = Emoji_WineSpa).
    /// Content fills it from the templates named "Effect_<EffectType name>".
    std::vector<engine::GameObject*> effectObjects;

    /// An effect of `type` from its pool (the one returned longest ago) or a new one made under the
    /// manager; recorded as in use. nullptr, with an error line, when `type` has no template.
    Effect* GenerateEffect(EffectType type);
    /// Makes idle effects of `type` until its pool holds `count` (in use and idle), so that that many
    /// at once come without instantiating; false, with an error line, when `type` has no template.
    /// For an emoji kind of the shared pool, `count` is the room of every such kind together; the
    /// serials that the kind's own pool would have taken are skipped (Scene::SkipSerials), so that the
    /// objects made after keep theirs.
    bool Reserve(EffectType type, std::size_t count);
    /// Makes effects of `type` ahead until `holder`'s share of them (what it asked for so far) is
    /// `count`: held back (Scene::MakeAhead), inactive, without serials, out of the pools. When the
    /// pool of `type` runs empty, one of them is brought in (Scene::Enlist) where a new one would have
    /// been made, without allocating and with the serials a new one would have had. For effects
    /// whose number is bounded by the stations that show them: each station asks for its share when
    /// it is set up (asking again changes nothing). False, with an error line, when `type` has no
    /// template.
    bool MakeAhead(EffectType type, std::size_t count, const void* holder);
    /// Effects of `type` made ahead and not yet brought in.
    std::size_t AheadCount(EffectType type) const;
    /// Puts the effect back into its pool (once, however often it is returned), under the manager,
    /// inactive; with `removeUseList` it also leaves the list of effects in use. The handles of its
    /// turn go stale.
    void ReturnEffect(Effect* effect, bool removeUseList);
    /// The handle of the turn `effect` is on; empty when it is idle (or was not made by the manager).
    EffectHandle Handle(const Effect* effect) const;
    /// `effect` waits idle in one of the pools (of any type).
    bool IsIdle(const Effect& effect) const;
    /// nullptr when `parent` already has an emoji; otherwise records `parent` and generates.
    Effect* GenerateEmojiEffect(engine::GameObject* parent, EffectType type);
    /// Forgets `paraent` and returns the effect.
    void ReturnEmojiEffect(engine::GameObject* paraent, Effect* effect);

    /// The emoji sequence shared by emoji volumes, facility exits and waiting customers: with chance
    /// `ratio` (1 or more: always) an emoji drawn uniformly from `types` is hung over `character` at
    /// its local origin and started with the character as its parameter. Returns it, or nullptr
    /// when none was shown (chance, empty list, or the character already has one). The chance and the
    /// kind are drawn from the presentation stream: an emoji is only a look, nothing may depend on it.
    Effect* GenerateRandomEmoji(engine::GameObject& character, float ratio,
                                std::span<const EffectType> types);
    /// Returns the emoji over `character`, if any, and forgets the character (call when clearing it).
    void ClearEmoji(engine::GameObject* character);

    bool HasEmoji(const engine::GameObject* character) const;
    /// The characters recorded as having an emoji.
    const std::vector<engine::GameObject*>& EmojiCharacters() const { return m_useEmojiList; }
    /// Effects in use, in no particular order (a return moves the last one into the gap).
    const std::vector<Effect*>& UseList() const { return useList; }
    /// Idle effects of the pool `type` is taken from, oldest first (empty before the first return to
    /// it): for an emoji kind of the shared pool, the idle emoji of every such kind.
    engine::FifoPool<Effect>::IdleList Pool(EffectType type) const;
    /// The pools hang below the manager: looks only, out of the state hash.
    bool IsPresentation() const override { return true; }

  private:
    Effect* generateEffect(EffectType type);
    /// A new effect of `type` under the manager, taken from its pool (which adopts it).
    Effect* makeEffect(EffectType type);
    /// An effect of `type` made ahead, brought in and awake, as makeEffect would have made it;
    /// nullptr when none is left.
    Effect* enlistEffect(EffectType type);
    /// The template of `type`, or nullptr with an error line.
    const engine::GameObject* EffectTemplate(EffectType type) const;
    /// The lists and the routines' room for one more effect made.
    void RoomForOneMore();
    /// The key of the pool `type` is taken from: Emoji_Common for an emoji kind of the shared pool.
    EffectType PoolKey(EffectType type) const;
    const engine::GameObject* Template(EffectType type) const;
    /// The effect, last shown as another kind of the shared pool, takes on the look of `type`.
    void Restyle(Effect& effect, EffectType type) const;

    /// Per type, worked out on first use (the templates are set at load): 0 not yet known, 1 in the
    /// shared emoji pool, -1 in a pool of its own.
    mutable std::array<std::int8_t, EffectTypeCount> m_shares{};
    /// Per kind of the shared pool: the effects its own pool would hold (made for it or skipped).
    std::array<std::size_t, EffectTypeCount> m_ownCount{};

    /// Per type: the effects made ahead, not brought in yet (the last made is brought in first).
    std::array<std::vector<Effect*>, EffectTypeCount> m_ahead;
    struct Share {
        const void* holder;
        EffectType type;
        std::size_t count;
    };
    std::vector<Share> m_aheadShares; // what each holder asked to have made ahead
    std::vector<engine::GameObject*> m_useEmojiList;
    std::map<EffectType, engine::FifoPool<Effect>> effectDictionary;
    std::vector<Effect*> useList;
    std::size_t m_made = 0; // effects instantiated, in use or idle
};

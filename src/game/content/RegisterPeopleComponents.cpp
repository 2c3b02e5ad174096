#include "game/content/RegisterPeopleComponents.h"

#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "game/people/AIController.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/HumanContoller.h"
#include "game/people/PlayerController.h"
#include "game/people/WeaponController.h"

using engine::JsonReader;
using engine::LoadContext;
using engine::OnlyKeys;

namespace {

constexpr std::string_view kHumanKeys[] = {"m_shadow", "m_moveSpeed"};

void ReadHuman(HumanContoller& h, const JsonReader& r, LoadContext& ctx) {
    if (r.Has("m_shadow")) ctx.RefObject(r, "m_shadow", h.m_shadow);
    if (r.Optional("m_moveSpeed", h.m_moveSpeed) && !(h.m_moveSpeed >= 0))
        r.Fail("m_moveSpeed", "must not be negative");
}

void ReadAI(AIController& a, const JsonReader& r, LoadContext& ctx) {
    static constexpr std::string_view more[] = {"m_ai", "m_seeker"};
    OnlyKeys(r, kHumanKeys, more);
    ReadHuman(a, r, ctx);
    if (r.Has("m_ai")) ctx.Ref(r, "m_ai", a.m_ai);
    if (r.Has("m_seeker")) ctx.Ref(r, "m_seeker", a.m_seeker);
}

void ReadPlayer(PlayerController& p, const JsonReader& r, LoadContext& ctx) {
    static constexpr std::string_view more[] = {"m_weaponController"};
    OnlyKeys(r, kHumanKeys, more);
    ReadHuman(p, r, ctx);
    if (r.Has("m_weaponController")) ctx.Ref(r, "m_weaponController", p.m_weaponController);
}

void ReadWeapon(WeaponController& w, const JsonReader& r, LoadContext& ctx) {
    OnlyKeys(r, {"m_handTowel", "m_bat", "m_cleaner", "m_towelEffectTransform", "m_batEffectTransform"});
    if (r.Has("m_handTowel")) ctx.RefObject(r, "m_handTowel", w.m_handTowel);
    if (r.Has("m_bat")) ctx.RefObject(r, "m_bat", w.m_bat);
    if (r.Has("m_cleaner")) ctx.RefObject(r, "m_cleaner", w.m_cleaner);
    if (r.Has("m_towelEffectTransform"))
        ctx.RefTransform(r, "m_towelEffectTransform", w.m_towelEffectTransform);
    if (r.Has("m_batEffectTransform")) ctx.RefTransform(r, "m_batEffectTransform", w.m_batEffectTransform);
}

} // namespace

void RegisterPeopleComponents(engine::ComponentRegistry& registry) {
    registry.Add<HumanContoller>("HumanContoller",
                                 [](HumanContoller& h, const JsonReader& r, LoadContext& ctx) {
                                     OnlyKeys(r, kHumanKeys);
                                     ReadHuman(h, r, ctx);
                                 });
    registry.Add<AIController>("AIController", ReadAI);
    registry.Add<PlayerController>("PlayerController", ReadPlayer);
    registry.Add<WeaponController>("WeaponController", ReadWeapon);
    registry.Add<AnimationReceiver>(
        "AnimationReceiver", [](AnimationReceiver&, const JsonReader& r, LoadContext&) { OnlyKeys(r, {}); });
}

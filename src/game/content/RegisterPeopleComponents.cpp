#include "game/content/RegisterPeopleComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "game/people/AIController.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/HumanContoller.h"
#include "game/people/PlayerController.h"
#include "game/people/WeaponController.h"

using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

void ReadHuman(HumanContoller& h, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_shadow"))) ctx.RefObject(r, "m_shadow", h.m_shadow);
    if (r.Optional(key("m_moveSpeed"), h.m_moveSpeed) && !(h.m_moveSpeed >= 0))
        r.Fail("m_moveSpeed", "must not be negative");
}

void ReadAI(AIController& a, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadHuman(a, r, ctx, key);
    if (r.Has(key("m_ai"))) ctx.Ref(r, "m_ai", a.m_ai);
    if (r.Has(key("m_seeker"))) ctx.Ref(r, "m_seeker", a.m_seeker);
}

void ReadPlayer(PlayerController& p, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadHuman(p, r, ctx, key);
    if (r.Has(key("m_weaponController"))) ctx.Ref(r, "m_weaponController", p.m_weaponController);
}

void ReadWeapon(WeaponController& w, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_handTowel"))) ctx.RefObject(r, "m_handTowel", w.m_handTowel);
    if (r.Has(key("m_bat"))) ctx.RefObject(r, "m_bat", w.m_bat);
    if (r.Has(key("m_cleaner"))) ctx.RefObject(r, "m_cleaner", w.m_cleaner);
    if (r.Has(key("m_towelEffectTransform")))
        ctx.RefTransform(r, "m_towelEffectTransform", w.m_towelEffectTransform);
    if (r.Has(key("m_batEffectTransform")))
        ctx.RefTransform(r, "m_batEffectTransform", w.m_batEffectTransform);
}

} // namespace

void RegisterPeopleComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<HumanContoller>("HumanContoller", ReadHuman);
    registry.AddKeyed<AIController>("AIController", ReadAI);
    registry.AddKeyed<PlayerController>("PlayerController", ReadPlayer);
    registry.AddKeyed<WeaponController>("WeaponController", ReadWeapon);
    registry.AddKeyed<AnimationReceiver>(
        "AnimationReceiver", [](AnimationReceiver&, const JsonReader&, LoadContext&, ContentKeys&) {});
}

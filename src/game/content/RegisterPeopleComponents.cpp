/*
 * Registers the readers of the characters and of the managers that hold their templates and
 * materials. The character readers build on one another: the human part is read first, the AI part
 * adds to it, and the customer adds its look on top, while the player extends the human part
 * directly. Most checks happen during reading; whether the customer template is really a customer
 * is left to a deferred step.
 */
#include "game/content/RegisterPeopleComponents.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/content/MaterialContent.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSeeker.h"
#include "engine/visual/Renderer.h"
#include "game/people/AIController.h"
#include "game/people/AnimationReceiver.h"
#include "game/people/ClothManager.h"
#include "game/people/CustomerController.h"
#include "game/people/HumanContoller.h"
#include "game/people/NPCManager.h"
#include "game/people/PlayerController.h"
#include "game/people/WeaponController.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

// The base of the character readers. Whatever is added here becomes a key of players, AI
// characters and customers as well.
void ReadHuman(HumanContoller& h, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_shadow"))) ctx.RefObject(r, "m_shadow", h.m_shadow);
    // A speed of 0 is accepted, and a missing key leaves the component's own value untested.
    if (r.Optional(key("m_moveSpeed"), h.m_moveSpeed) && !(h.m_moveSpeed >= 0))
        r.Fail("m_moveSpeed", "must not be negative");
}

// Reads the human keys and then the two navigation references, both optional: a character without
// them loads, and its pointers stay as they were.
void ReadAI(AIController& a, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadHuman(a, r, ctx, key);
    if (r.Has(key("m_ai"))) ctx.Ref(r, "m_ai", a.m_ai);
    if (r.Has(key("m_seeker"))) ctx.Ref(r, "m_seeker", a.m_seeker);
}

void ReadPlayer(PlayerController& p, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadHuman(p, r, ctx, key);
    if (r.Has(key("m_weaponController"))) ctx.Ref(r, "m_weaponController", p.m_weaponController);
}

// No key is required here, so a weapon holder may have any subset of the tools and effect places.
void ReadWeapon(WeaponController& w, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    if (r.Has(key("m_handTowel"))) ctx.RefObject(r, "m_handTowel", w.m_handTowel);
    if (r.Has(key("m_bat"))) ctx.RefObject(r, "m_bat", w.m_bat);
    if (r.Has(key("m_cleaner"))) ctx.RefObject(r, "m_cleaner", w.m_cleaner);
    if (r.Has(key("m_towelEffectTransform")))
        ctx.RefTransform(r, "m_towelEffectTransform", w.m_towelEffectTransform);
    if (r.Has(key("m_batEffectTransform")))
        ctx.RefTransform(r, "m_batEffectTransform", w.m_batEffectTransform);
}

/// A member that must be there.
void Required(const JsonReader& r, std::string_view key, const char* what) {
    if (!r.Has(key)) r.Fail(key, std::string("is missing: ") + what);
}

void ReadCustomer(CustomerController& c, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadAI(c, r, ctx, key);
    // Pairs each key with the address of the member it fills, so one loop can check and request
    // them. Building the table calls `key` for the whole set before the first check. A new
    // renderer needs just another row.
    const std::pair<std::string_view, engine::Renderer**> renderers[] = {
        {key("m_skin"), &c.m_skin},           {key("m_shirt"), &c.m_shirt},
        {key("m_skirt"), &c.m_skirt},         {key("m_pants"), &c.m_pants},
        {key("m_towelGown"), &c.m_towelGown}, {key("m_towelHat"), &c.m_towelHat},
        {key("m_freeze"), &c.m_freeze}};
    for (const auto& [name, slot] : renderers) {
        Required(r, name, "a renderer of the customer's look");
        ctx.Ref(r, name, *slot);
    }
    // Both lists are required and must have an entry, so there is a style to pick for either kind
    // of customer. The size can be tested straight after the request.
    for (const auto& [name, list] :
         {std::pair{key("m_girlHairs"), &c.m_girlHairs}, std::pair{key("m_manHairs"), &c.m_manHairs}}) {
        Required(r, name, "the customer's hair styles");
        ctx.RefObjectList(r, name, *list);
        if (list->empty()) r.Fail(name, "needs at least one hair style");
    }
}

/// The skin set of a temperature: its second material carries the tint height.
void ReadTintedSkin(const JsonReader& r, std::string_view key,
                    std::vector<std::shared_ptr<engine::Material>>& out) {
    Required(r, key, "the skin's material set (a base and a tint carrying \"_VerticalFogThreshold\")");
    // The last argument is the least number of materials, and the access to `out[1]` below depends
    // on it.
    engine::ReadMaterials(r, key, out, 2);
    // The fault is raised on the second entry of the list, so its path leads to the tint material
    // and not to the whole set.
    if (!out[1]->HasFloat("_VerticalFogThreshold"))
        r.Child(key).At(1).Fail("the tint material needs the float \"_VerticalFogThreshold\"");
}

void ReadNPCManager(NPCManager& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    Required(r, key("m_customer"), "the customer template (\"@Name\")");
    ctx.RefObject(r, "m_customer", m.m_customer);
    // The worker templates are optional, unlike the customer's: a stage without one of these
    // workers still loads.
    if (r.Has(key("m_cashier"))) ctx.RefObject(r, "m_cashier", m.m_cashier);
    if (r.Has(key("m_massage"))) ctx.RefObject(r, "m_massage", m.m_massage);
    if (r.Has(key("m_scrub"))) ctx.RefObject(r, "m_scrub", m.m_scrub);
    if (r.Has(key("m_cleaner"))) ctx.RefObject(r, "m_cleaner", m.m_cleaner);
    // The hot and cold sets need a base and a tint, while the normal set below has no tint and is
    // content with one material.
    ReadTintedSkin(r, key("m_hotSkinMats"), m.m_hotSkinMats);
    ReadTintedSkin(r, key("m_coldSkinMats"), m.m_coldSkinMats);
    Required(r, key("m_noneSkinMats"), "the skin's normal material set");
    engine::ReadMaterials(r, "m_noneSkinMats", m.m_noneSkinMats, 1);
    // Without their keys, the two ranges keep the values the manager was created with.
    r.Optional(key("m_hotRange"), m.m_hotRange);
    r.Optional(key("m_coldRange"), m.m_coldRange);
    NPCManager* manager = &m;
    const std::string file = r.File(), where = r.PathOf("m_customer");
    // Waits until the reference to the template is resolved, because its components cannot be
    // examined before. The file and path are copied since the reader may be gone by then.
    ctx.Defer([manager, file, where] {
        if (!manager->m_customer->GetComponent<CustomerController>())
            throw ContentError(file, where,
                               "the customer template \"" + manager->m_customer->Name() +
                                   "\" has no CustomerController on its root");
    });
}

void ReadClothManager(ClothManager& m, const JsonReader& r, LoadContext&, ContentKeys& key) {
    // The three lists follow the same rule, at least one material each, so that drawing from a
    // list finds something.
    for (const auto& [name, list] : {std::pair{key("m_shirtMaterials"), &m.m_shirtMaterials},
                                     std::pair{key("m_skirtMaterials"), &m.m_skirtMaterials},
                                     std::pair{key("m_pantsMaterials"), &m.m_pantsMaterials}}) {
        Required(r, name, "the cloth materials to draw from");
        engine::ReadMaterials(r, name, *list, 1);
    }
}

} // namespace

// Gives readers in other source files access to ReadAI, which the unnamed namespace hides from
// them.
void ReadAIControllerFields(AIController& a, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    ReadAI(a, r, ctx, key);
}

void RegisterPeopleComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<HumanContoller>("HumanContoller", ReadHuman);
    registry.AddKeyed<AIController>("AIController", ReadAI);
    registry.AddKeyed<PlayerController>("PlayerController", ReadPlayer);
    registry.AddKeyed<WeaponController>("WeaponController", ReadWeapon);
    registry.AddKeyed<CustomerController>("CustomerController", ReadCustomer);
    registry.AddKeyed<NPCManager>("NPCManager", ReadNPCManager);
    registry.AddKeyed<ClothManager>("ClothManager", ReadClothManager);
    // The empty reader asks for no key, so the component can be named in content but not
    // configured.
    registry.AddKeyed<AnimationReceiver>(
        "AnimationReceiver", [](AnimationReceiver&, const JsonReader&, LoadContext&, ContentKeys&) {});
}

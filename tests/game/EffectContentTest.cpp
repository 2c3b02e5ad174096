/*
 * Checks that the game's component readers turn content JSON into working effect, emoji, money and
 * tuning components, both for the shipped templates and for small inline documents. Each test
 * passes a templates document and an objects document through Load into a scene of its own, then
 * finds the managers there and compares their fields. Two of the tests go on to begin the scene
 * and take effects from the manager, so that the loaded templates are also cloned. The last two
 * feed faulty content and compare the ContentError, whose text and field path are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/visual/ParticleSystem.h"
#include "engine/visual/Renderer.h"
#include "game/content/RegisterComponents.h"
#include "game/core/GameEnumNames.h"
#include "game/core/VariableManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Effect_Emoji.h"
#include "game/presentation/GenerateEmoji.h"
#include "game/presentation/ObjectManager.h"

using nlohmann::json;

namespace {

// The source directory comes from the build as a string literal, so the path does not depend on
// the working directory the tests run in.
const std::string kContent = std::string(BATHHOUSE_SOURCE_DIR) + "/content";

engine::ComponentRegistry Registry() {
    // Every kind the game offers: the shipped templates name components of every part of the game.
    engine::ComponentRegistry r;
    // An empty registry knows none of the game's kinds; without this call the type names in the
    // JSON would have nothing to resolve to.
    RegisterComponents(r);
    return r;
}

/// Loads `templates` then `objects` as the game does: the stage sees the templates by name.
void Load(engine::Scene& scene, const json& templates, const json& objects) {
    engine::ComponentRegistry reg = Registry();
    engine::SceneLoader loader(scene, reg);
    // Templates and objects get a context each, so an error names the file it came from:
    // templates.json here, stage.json below.
    engine::LoadContext tctx(scene, kContent + "/templates.json");
    loader.LoadTemplates(engine::JsonReader(templates, tctx.File()).Child("templates"), tctx);
    // The path matters although the objects come from memory: a file named by a component, such as
    // tuning.json, is looked for next to this one.
    engine::LoadContext sctx(scene, kContent + "/stage.json");
    // Must come before the objects are loaded, since they refer to templates by name, as "@Puff"
    // or through the managers' own lookup.
    for (auto& [name, t] : tctx.Templates())
        sctx.AddTemplate(name, t);
    loader.LoadObjects(engine::JsonReader(objects, "stage.json"), nullptr, sctx);
    sctx.Finish();
}

// EffectManager and ObjectManager list no templates here, which makes them look up "Effect_" or
// "Object_" plus the enum name. The root is an array, hence the leading /0 in error paths.
const json kManagers = json::parse(R"([
  {"name": "Managers", "components": [{"type": "EffectManager"}, {"type": "ObjectManager"},
                                       {"type": "VariableManager", "file": "tuning.json", "StartMoney": 40}]}
])");

} // namespace

TEST(EffectContent, ShippedTemplatesServeEveryEffectAndMoney) {
    engine::Scene scene;
    Load(scene, engine::ParseJsonFile(kContent + "/templates.json"), kManagers);
    auto* effects = scene.FindObjectOfType<EffectManager>();
    auto* objects = scene.FindObjectOfType<ObjectManager>();
    auto* tuning = scene.FindObjectOfType<VariableManager>();
    ASSERT_TRUE(effects && objects && tuning);
    // Fatal on a mismatch, because the lines below index up to 27. The index is the enum value, so
    // reordering EffectType moves the expected names.
    ASSERT_EQ(effects->effectObjects.size(), static_cast<std::size_t>(EffectTypeCount));
    EXPECT_EQ(effects->effectObjects[0]->Name(), "Effect_ChangeCloth");
    EXPECT_EQ(effects->effectObjects[27]->Name(), "Effect_Emoji_WineSpa");
    // at() throws on an empty list, which ends the test before the unchecked [0] on the next line.
    EXPECT_EQ(objects->m_objects.at(0)->Name(), "Object_Money");
    EXPECT_EQ(objects->m_objects[0]->GetComponent<engine::Renderer>()->GetLook().primitive,
              engine::PrimitiveKind::Box);
    // The looks are read by the engine's readers: a one-off burst, and a labelled bubble.
    auto* sparkle = effects->effectObjects[0]->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->Emission().BurstCount(), 16);
    EXPECT_EQ(sparkle->Emission().RateOverTime(), 0.0f);
    EXPECT_FALSE(sparkle->Looping());
    auto* bubble = effects->effectObjects[27]->GetComponentInChildren<engine::Renderer>(true);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetLook().label, "Wine!");
    // The tuning file next to the stage is read, then the inline field wins.
    EXPECT_EQ(tuning->StartMoney, 40);
    // The inline JSON sets only StartMoney, so these three entries can only have come from
    // tuning.json.
    EXPECT_EQ(tuning->WaitForCleaningEmojiList.size(), 3u);

    scene.Begin();
    for (int i = 0; i < EffectTypeCount; ++i) {
        const auto type = static_cast<EffectType>(i);
        Effect* e = effects->GenerateEffect(type);
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->EffectType(), type);
        const bool emoji = e->GetGameObject().GetComponent<Effect_Emoji>() != nullptr;
        // Emoji kinds must form one unbroken run from Emoji_Common to the end of the enum. A plain
        // effect added after them would fail here and in the loop of the next test.
        EXPECT_EQ(emoji, i >= static_cast<int>(EffectType::Emoji_Common)) << engine::EnumName(type);
        // Only the effects their users keep live until returned.
        const bool kept =
            type == EffectType::Shower || type == EffectType::Homecomming || type == EffectType::Dust;
        // A time of zero or less means no lifetime: the effect stays in use until someone returns
        // it. A new type without a lifetime has to be added to the list above.
        EXPECT_EQ(e->time <= 0, kept) << engine::EnumName(type);
    }
    EXPECT_NE(objects->GenerateObject(ObjectType::Money), nullptr);
}

TEST(EffectContent, TheShippedEmojiKindsShareOnePoolSoOneEmojiShowsEveryKindInTurn) {
    engine::Scene scene;
    Load(scene, engine::ParseJsonFile(kContent + "/templates.json"), kManagers);
    auto* effects = scene.FindObjectOfType<EffectManager>();
    ASSERT_NE(effects, nullptr);
    scene.Begin();
    engine::GameObject* character = scene.CreateObject("Customer");
    Effect* first = nullptr;
    for (int i = static_cast<int>(EffectType::Emoji_Common); i < EffectTypeCount; ++i) {
        const auto kind = static_cast<EffectType>(i);
        SCOPED_TRACE(engine::EnumName(kind));
        Effect* e = effects->GenerateEmojiEffect(character, kind);
        ASSERT_NE(e, nullptr);
        if (!first) first = e;
        // The pool is empty on the first turn, so one emoji is made; each later turn finds just
        // that one waiting, whatever kind it showed before.
        EXPECT_EQ(e, first) << "the emoji last given back";
        EXPECT_EQ(e->EffectType(), kind);
        const auto* shown = e->GetGameObject().GetComponentInChildren<engine::Renderer>(true);
        // The template of the kind asked for is the reference: a reused emoji must have dropped
        // the previous kind's label and colour.
        const auto* wanted =
            effects->effectObjects[static_cast<std::size_t>(i)]->GetComponentInChildren<engine::Renderer>(
                true);
        ASSERT_TRUE(shown && wanted);
        EXPECT_EQ(shown->GetLook().label, wanted->GetLook().label);
        EXPECT_EQ(shown->GetLook().color, wanted->GetLook().color);
        // Needed on each turn: a character holds one emoji at a time, and a second request while
        // it has one yields null.
        effects->ReturnEmojiEffect(character, e);
    }
    // Asking through the last kind is enough, as kinds that share a pool report the same one. A
    // size of 1 shows that the whole loop made a single emoji.
    EXPECT_EQ(effects->Pool(EffectType::Emoji_WineSpa).size(), 1u);
}

TEST(EffectContent, ReadersTakeTheirFields) {
    engine::Scene scene;
    // An explicit effectObjects list must have exactly one entry per effect type, 28 in all, but
    // may repeat a template. Puff carries an Effect_Emoji because the emoji slots insist on one.
    Load(scene,
         json::parse(R"({"templates": {"Puff": {"components": [{"type": "Effect_Emoji", "time": 2.5}]}}})"),
         json::parse(R"([{"name": "Volume", "components": [{"type": "GenerateEmoji", "m_ratio": 0.25,
             "m_customerState": "FootBath", "m_effectTypes": ["Emoji_FootSpa", 9]}]},
             {"name": "Pool", "components": [{"type": "EffectManager",
             "effectObjects": ["@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff",
               "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff",
               "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff", "@Puff"]}]}])"));
    auto* g = scene.FindObjectOfType<GenerateEmoji>();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->m_ratio, 0.25f);
    EXPECT_EQ(g->m_customerState, CustomerState::FootBath);
    // Effect types may be given by name or by number: the 9 in the JSON reads as Emoji_Common.
    EXPECT_EQ(g->m_effectTypes,
              (std::vector<EffectType>{EffectType::Emoji_FootSpa, EffectType::Emoji_Common}));
    auto* m = scene.FindObjectOfType<EffectManager>();
    ASSERT_EQ(m->effectObjects.size(), 28u);
    // Asks for the base class Effect and gets the template's Effect_Emoji, so the 2.5 was read
    // through the derived kind.
    EXPECT_FLOAT_EQ(m->effectObjects[27]->GetComponent<Effect>()->time, 2.5f);
}

TEST(EffectContent, BadComponentsAreRefusedNamingTheField) {
    // Only the first effect has a template. The lookup by name therefore gets past
    // Effect_ChangeCloth and stops at Effect_Shower, the name the first case expects.
    const char* plainEffects =
        R"({"templates": {"Effect_ChangeCloth": {"components": [{"type": "Effect"}]}}})";
    struct Case {
        const char* templates;
        const char* objects;
        const char* message;
    } cases[] = {
        {plainEffects, R"([{"name": "M", "components": [{"type": "EffectManager"}]}])",
         "stage.json: /0/components/0: no template \"Effect_Shower\""},
        {plainEffects,
         R"([{"name": "M", "components": [{"type": "EffectManager", "effectObjects": ["@Effect_ChangeCloth"]}]}])",
         "stage.json: /0/components/0/effectObjects: expected 28 templates, got 1"},
        {plainEffects, R"([{"name": "M", "components": [{"type": "ObjectManager"}]}])",
         "stage.json: /0/components/0: no template \"Object_Money\""},
        {plainEffects,
         R"([{"name": "M", "components": [{"type": "GenerateEmoji", "m_customerState": "Pool"}]}])",
         "stage.json: /0/components/0/m_customerState: unknown name \"Pool\""},
        {plainEffects,
         R"([{"name": "M", "components": [{"type": "GenerateEmoji", "m_effectTypes": ["None"]}]}])",
         "stage.json: /0/components/0/m_effectTypes/0: None is not an effect that can be shown"},
        {plainEffects, R"([{"name": "M", "components": [{"type": "GenerateEmoji", "ratio": 1}]}])",
         "stage.json: /0/components/0/ratio: unknown key"},
        {R"({"templates": {"E": {"components": [{"type": "Effect", "tim": 1}]}}})", "[]",
         "templates.json: /templates/E/components/0/tim: unknown key"},
        {plainEffects, R"([{"name": "M", "components": [{"type": "VariableManager", "PayTime": -1}]}])",
         "stage.json: /0/components/0/PayTime: must be greater than 0"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, since the templates are already loaded when an object is
        // refused and would otherwise remain for the next case.
        engine::Scene scene;
        try {
            Load(scene, json::parse(c.templates), json::parse(c.objects));
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.objects;
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            // Cuts the directory off the file name. The search runs backwards from the first
            // ".json", because the field path after it has slashes too:
            // "/src/content/templates.json: /templates/E" becomes "templates.json: /templates/E".
            // With no slash before the name, npos + 1 wraps to 0 and the whole text is kept.
            EXPECT_EQ(what.substr(what.find_last_of('/', what.find(".json")) + 1), c.message);
        }
    }
}

TEST(EffectContent, EmojiTemplatesMustCarryAnEmoji) {
    json templates = json::parse(R"({"templates": {}})");
    // Every type gets a template under the name the manager looks for, so names and count are
    // right and the only fault left is that the emoji kinds carry a plain Effect.
    for (int i = 0; i < EffectTypeCount; ++i)
        templates["templates"]["Effect_" + std::string(engine::EnumName(static_cast<EffectType>(i)))] =
            json::parse(R"({"components": [{"type": "Effect", "time": 1}]})");
    engine::Scene scene;
    try {
        Load(scene, templates, json::parse(R"([{"name": "M", "components": [{"type": "EffectManager"}]}])"));
        FAIL();
    } catch (const engine::ContentError& e) {
        // The error points at the manager that uses the templates, not at the template, which is
        // valid by itself. Emoji_Common is named below as the first emoji kind checked.
        EXPECT_EQ(e.Field(), "/0/components/0");
        EXPECT_NE(std::string(e.what()).find("\"Effect_Emoji_Common\" is an emoji and needs an Effect_Emoji"),
                  std::string::npos);
    }
}

/*
 * Checks that a component reader declares its permitted content keys simply by naming them while
 * it reads. A registered reader passes each name through the key object, and a key in the
 * description that was never named there is reported as a content error with its path.
 */
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentKeys.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Scene.h"

using nlohmann::json;

namespace {

struct Lamp : engine::Cloneable<Lamp> {
    float brightness = 1;
    bool on = false;
};

struct Read {
    std::string error; // empty when read
    Lamp lamp;
};

/// Reads `description` as a Lamp's.
Read ReadLamp(const char* description) {
    engine::ComponentRegistry registry;
    registry.AddKeyed<Lamp>(
        "Lamp", [](Lamp& l, const engine::JsonReader& r, engine::LoadContext&, engine::ContentKeys& key) {
            r.Optional(key("brightness"), l.brightness);
            // The key is named before the presence test decides anything, so "on" counts as known
            // even when the description leaves it out.
            if (r.Has(key("on"))) l.on = r.Get<bool>("on");
        });
    engine::Scene scene;
    engine::GameObject* o = scene.CreateObject("Lamp");
    engine::LoadContext ctx(scene, "stage.json");
    json j = json::parse(description);
    Read out;
    try {
        // Find gives a pointer to the registered factory, which is called to add the component to
        // the object. The "/0" becomes the start of the path in error messages.
        engine::Component* c = (*registry.Find("Lamp"))(*o, engine::JsonReader(j, "stage.json", "/0"), ctx);
        out.lamp.brightness = static_cast<Lamp*>(c)->brightness;
        out.lamp.on = static_cast<Lamp*>(c)->on;
    } catch (const engine::ContentError& e) {
        out.error = e.what();
    }
    return out;
}

} // namespace

TEST(ContentKeys, KeysNamedWhereTheyAreReadAreKnownAndAnyOtherIsRefused) {
    Read full = ReadLamp(R"({"type": "Lamp", "brightness": 0.5, "on": true})");
    EXPECT_EQ(full.error, "");
    EXPECT_FLOAT_EQ(full.lamp.brightness, 0.5f);
    EXPECT_TRUE(full.lamp.on);
    EXPECT_EQ(ReadLamp(R"({"type": "Lamp"})").error, ""); // keys read only when present are known too
    EXPECT_EQ(ReadLamp(R"({"type": "Lamp", "brightnes": 0.5})").error,
              "stage.json: /0/brightnes: unknown key");
}

/*
 * Loads small JSON documents into a scene and checks either the objects that come out or the exact
 * text of the error. Good documents show that each template copy keeps its own inner references,
 * while scene paths reach other objects. Bad ones must raise a ContentError naming the file, the
 * path to the field and the reason. The scene tests share one helper that runs the loading steps
 * in a fixed order; the last two call the JSON reading code directly.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"

using namespace engine;
using nlohmann::json;

namespace {

class Door : public Cloneable<Door, Behaviour> {
  public:
    float speed = 1;
    GameObject* hinge = nullptr; // inside the same template
    Door* partner = nullptr;     // elsewhere in the scene
    // Swaps hinge for its counterpart in the copied tree; without this a clone would go on
    // pointing at its source's hinge. partner is left alone, as it points outside that tree.
    void RemapReferences(const CloneMap& m) override { hinge = m.Remap(hinge); }
};

ComponentRegistry Registry() {
    ComponentRegistry r;
    // None of these fields is required: documents below leave out speed, hinge or partner without
    // an error about it.
    r.Add<Door>("Door", [](Door& d, const JsonReader& j, LoadContext& ctx) {
        j.Optional("speed", d.speed);
        ctx.RefObject(j, "hinge", d.hinge);
        ctx.Ref(j, "partner", d.partner);
    });
    return r;
}

void Load(Scene& scene, const json& doc) {
    ComponentRegistry reg = Registry();
    SceneLoader loader(scene, reg);
    LoadContext ctx(scene, "stage.json");
    JsonReader root(doc, "stage.json");
    // Objects may name templates, so templates are loaded first. Finish comes last, once the whole
    // document has been walked, so a path such as /Stage/B may name an object that stands later
    // than the one referring to it.
    if (root.Has("templates")) loader.LoadTemplates(root.Child("templates"), ctx);
    loader.LoadObjects(root.Child("objects"), nullptr, ctx);
    ctx.Finish();
}

} // namespace

TEST(SceneLoader, BuildsTreeWithPosesTemplatesAndReferences) {
    Scene scene;
    Load(scene, json::parse(R"({
      "templates": {"DoorT": {"name": "DoorT", "components": [{"type": "Door", "speed": 2, "hinge": "./Hinge"}],
                               "children": [{"name": "Hinge", "position": [0, 1, 0]}]}},
      "objects": [
        {"name": "Stage", "position": [10, 0, 0], "children": [
          {"template": "DoorT", "name": "A", "position": [1, 0, 0], "components": [{"type": "Door", "partner": "/Stage/B"}]},
          {"template": "DoorT", "name": "B", "rotation": [0, 90, 0], "active": false}
        ]}
      ]})"));
    GameObject* a = scene.FindObject("A");
    GameObject* b = scene.FindObject("B");
    ASSERT_TRUE(a && b);
    // A's x of 1 is local to Stage, which sits at 10 unturned and unscaled: 10 + 1 = 11.
    EXPECT_FLOAT_EQ(a->GetTransform().Position().x, 11.0f);
    EXPECT_FALSE(b->ActiveSelf());
    Door* da = a->GetComponent<Door>();
    ASSERT_NE(da, nullptr);
    // A holds two Doors, the template's with speed 2 and its own extra one, which sets no speed.
    // Reading 2 shows that the template's comes first.
    EXPECT_FLOAT_EQ(da->speed, 2.0f);
    // Each clone points at its own hinge, not the template's.
    EXPECT_EQ(da->hinge, &a->GetTransform().Find("Hinge")->GetGameObject());
    EXPECT_EQ(b->GetComponent<Door>()->hinge, &b->GetTransform().Find("Hinge")->GetGameObject());
    // The extra component on A resolved its scene reference.
    std::vector<Door*> doors;
    a->GetComponentsInChildren(doors, true);
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[1]->partner, b->GetComponent<Door>());
    // Templates are never found by searches.
    EXPECT_EQ(scene.FindObject("DoorT"), nullptr);
}

TEST(SceneLoader, TemplatesPlacedInsideTemplatesAreCompleteWithTheirReferences) {
    // "Booth" is read before "DoorT" (names in order), yet its door comes complete and, like every
    // clone, points at its own hinge.
    Scene scene;
    Load(scene, json::parse(R"({
      "templates": {
        "Booth": {"name": "Booth", "children": [{"template": "DoorT", "name": "Door"}]},
        "DoorT": {"name": "DoorT", "components": [{"type": "Door", "speed": 2, "hinge": "./Hinge"}],
                  "children": [{"name": "Hinge"}]}},
      "objects": [{"template": "Booth", "name": "X"}, {"template": "Booth", "name": "Y"}]})"));
    // Both booths come from one template: if their doors shared a hinge, the last check would fail
    // for at least one of them.
    for (const char* name : {"X", "Y"}) {
        GameObject* booth = scene.FindObject(name);
        ASSERT_NE(booth, nullptr);
        Transform* door = booth->GetTransform().Find("Door");
        ASSERT_NE(door, nullptr) << name;
        Door* d = door->GetGameObject().GetComponent<Door>();
        ASSERT_NE(d, nullptr) << name;
        EXPECT_FLOAT_EQ(d->speed, 2.0f);
        EXPECT_EQ(d->hinge, &door->Find("Hinge")->GetGameObject()) << name;
    }
}

TEST(SceneLoader, BadContentNamesFileAndField) {
    // The message is compared whole. Indexes count from 0, so /objects/1/components/0 is the first
    // component of the second object. Where templates contain each other, the error sits at the
    // closing link: building A leads into B, whose child asks for A again, hence
    // /templates/B/children/0.
    struct Case {
        const char* doc;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "X", "position": [1, 2]}]})",
         "stage.json: /objects/0/position: expected [x, y, z]"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "stage.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Door", "speed": "fast"}]}]})",
         "stage.json: /objects/0/components/0/speed: expected a number, got string"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Door", "partner": "/Y"}]}]})",
         "stage.json: /objects/0/components/0/partner: no object at \"/Y\""},
        {R"({"objects": [{"components": []}]})", "stage.json: /objects/0/name: missing"},
        {R"({"objects": [{"template": "Missing"}]})",
         "stage.json: /objects/0/template: no template named \"Missing\""},
        {R"({"templates": {"T": {"name": "T", "children": [{"name": "In", "children": [{"template": "T"}]}]}},
             "objects": []})",
         "stage.json: /templates/T/children/0/children/0/template: template \"T\" cannot be placed inside "
         "itself"},
        {R"({"templates": {"A": {"name": "A", "children": [{"template": "B"}]},
                           "B": {"name": "B", "children": [{"template": "A"}]}}, "objects": []})",
         "stage.json: /templates/B/children/0/template: template \"A\" cannot be placed inside itself"},
        {R"({"objects": [{"name": "Y"}, {"name": "X", "components": [{"type": "Door", "partner": "/Y"}]}]})",
         "stage.json: /objects/1/components/0/partner: the object at \"/Y\" has no such component"},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the remains of a failed load out of the next one.
        Scene scene;
        try {
            Load(scene, json::parse(c.doc));
            ADD_FAILURE() << "accepted: " << c.doc;
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SceneLoader, MissingOrMalformedFileIsNamed) {
    try {
        ParseJsonFile("/nonexistent/tuning.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), "/nonexistent/tuning.json");
    }
}

TEST(JsonReader, NumbersOutOfRangeAreRefused) {
    // The first number is the largest unsigned 64-bit value, which a plain cast to int would turn
    // into -1. The second fits a double but not a float, whose limit is near 3.4e38. The third is
    // the largest 32-bit int and must still be accepted.
    json doc = json::parse(R"({"big": 18446744073709551615, "huge": 1e300, "ok": 2147483647})");
    JsonReader r(doc, "t.json");
    int n = 0;
    float f = 0;
    r.Read("ok", n);
    EXPECT_EQ(n, 2147483647);
    try {
        r.Read("big", n);
        ADD_FAILURE() << "read as " << n;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "t.json: /big: whole number out of range");
    }
    try {
        r.Read("huge", f);
        ADD_FAILURE() << "read as " << f;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "t.json: /huge: number out of range");
    }
}

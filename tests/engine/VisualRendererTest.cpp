/*
 * Checks named material values, their override blocks, and how renderers hold both. A property
 * block is a small table of floats and colours that keeps its storage when cleared, so the tests
 * look for entries left over from earlier use. A renderer shares its materials with other
 * renderers but takes a copy of each block, and looks up a block by material index first and
 * renderer-wide second. The last test follows these values through cloning.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/visual/Material.h"
#include "engine/visual/MaterialPropertyBlock.h"
#include "engine/visual/Renderer.h"
#include "engine/visual/SpriteRenderer.h"

using namespace engine;

TEST(VisualPropertyBlock, NamedFloatsAndColours) {
    MaterialPropertyBlock b;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.HasFloat("_VerticalFogThreshold"));
    // Reading an absent name gives zero and must not need a HasFloat check first.
    EXPECT_EQ(b.GetFloat("_VerticalFogThreshold"), 0.0f);
    EXPECT_EQ(b.GetColor("_Tint"), (Color{0, 0, 0, 0}));
    b.SetFloat("_VerticalFogThreshold", 0.4f);
    b.SetFloat("_Arc2", 360);
    b.SetColor("_Tint", {1, 0, 0, 1});
    EXPECT_TRUE(b.HasFloat("_Arc2"));
    EXPECT_FALSE(b.HasFloat("_Tint")); // a colour is not a float
    EXPECT_TRUE(b.HasColor("_Tint"));
    EXPECT_EQ(b.GetColor("_Tint"), (Color{1, 0, 0, 1}));

    // Setting a name again overwrites in place: same entry, same storage.
    const auto* entries = b.Floats().data();
    // Two addresses are kept: the entries' shows whether the list moved, the characters' whether
    // the name was allocated anew.
    const char* name = b.Floats()[0].name.data();
    for (int i = 0; i < 100; ++i)
        b.SetFloat("_VerticalFogThreshold", 0.01f * static_cast<float>(i));
    EXPECT_EQ(b.Floats().size(), 2u);
    EXPECT_EQ(b.Floats().data(), entries);
    EXPECT_EQ(b.Floats()[0].name.data(), name);
    // The last round has i = 99, so the value is 0.01 * 99.
    EXPECT_FLOAT_EQ(b.GetFloat("_VerticalFogThreshold"), 0.99f);

    b.Clear();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_FALSE(b.HasColor("_Tint"));
}

TEST(VisualPropertyBlock, AClearedBlockShowsOnlyWhatIsSetAfterAndACopyOnlyWhatItsSourceHolds) {
    MaterialPropertyBlock a;
    a.SetFloat("_One", 1);
    a.SetFloat("_Two", 2);
    a.SetColor("_Tint", {1, 1, 1, 1});
    MaterialPropertyBlock wider = a;
    wider.SetFloat("_Three", 3);
    a.Clear();
    a.SetFloat("_Two", 5); // reuses the first kept entry under another name
    // Storage kept by Clear must not show: one entry was set since, so one is counted, and lookups
    // may not find the old names behind it.
    EXPECT_EQ(a.Floats().size(), 1u);
    EXPECT_FALSE(a.HasFloat("_One"));
    EXPECT_FALSE(a.HasColor("_Tint"));
    EXPECT_EQ(a.GetFloat("_Two"), 5);
    a.SetFloat("_One", 4);
    EXPECT_EQ(a.Floats().size(), 2u);
    // Setting a second name after Clear must give the new 4, not the 1 it held before.
    EXPECT_EQ(a.GetFloat("_One"), 4);

    // A copy into a block that held more: exactly the source's entries.
    wider = a;
    EXPECT_EQ(wider.Floats().size(), 2u);
    EXPECT_FALSE(wider.HasFloat("_Three"));
    EXPECT_FALSE(wider.HasColor("_Tint"));
    EXPECT_EQ(wider.GetFloat("_Two"), 5);
    EXPECT_EQ(wider.GetFloat("_One"), 4);
    // Copy construction and copy assignment are separate paths, so both are tried, the latter with
    // an empty source.
    MaterialPropertyBlock copy(wider), empty;
    EXPECT_EQ(copy.GetFloat("_One"), 4);
    copy = empty;
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_FALSE(copy.HasFloat("_Two"));
}

TEST(VisualRenderer, SharedMaterialsAndPerRendererBlocks) {
    Scene scene;
    auto* skin = scene.CreateObject("Skin")->AddComponent<Renderer>();
    auto* other = scene.CreateObject("Other")->AddComponent<Renderer>();
    auto body = std::make_shared<Material>("Body", Color{0.9f, 0.8f, 0.7f, 1});
    auto fog = std::make_shared<Material>("Fog");
    std::vector<std::shared_ptr<Material>> set = {body, fog};
    skin->SetMaterials(set);
    other->SetMaterial(1, fog); // grows with an empty first slot
    ASSERT_EQ(other->Materials().size(), 2u);
    EXPECT_EQ(other->GetMaterial(0), nullptr);
    // An index past the list reads as null, just like the empty slot 0 above.
    EXPECT_EQ(skin->GetMaterial(5), nullptr);
    fog->SetFloat("_Arc2", 90);
    EXPECT_EQ(other->GetMaterial(1)->GetFloat("_Arc2"), 90); // one material, seen by both
    EXPECT_EQ(skin->GetMaterial(0)->GetColor(), (Color{0.9f, 0.8f, 0.7f, 1}));

    // Blocks are copied in: later changes to the caller's block do not show until set again.
    MaterialPropertyBlock block;
    block.SetFloat("_VerticalFogThreshold", 0.3f);
    skin->SetPropertyBlock(block, 1);
    // The renderer must still answer 0.3 after this change, which it could not if it kept a
    // reference to block.
    block.SetFloat("_VerticalFogThreshold", 0.8f);
    ASSERT_NE(skin->BlockFor(1), nullptr);
    EXPECT_FLOAT_EQ(skin->BlockFor(1)->GetFloat("_VerticalFogThreshold"), 0.3f);
    EXPECT_EQ(skin->BlockFor(0), nullptr);
    EXPECT_FALSE(other->HasPropertyBlock(1));

    MaterialPropertyBlock wide;
    wide.SetColor("_Tint", {0, 0, 1, 1});
    skin->SetPropertyBlock(wide);
    // BlockFor falls back from the index's own block to the renderer-wide one. Equal addresses
    // show that 0 and 7 get the same object, though the renderer has just two materials.
    EXPECT_EQ(skin->BlockFor(0), skin->BlockFor(7));                   // the renderer-wide block
    EXPECT_TRUE(skin->BlockFor(1)->HasFloat("_VerticalFogThreshold")); // its own block wins

    MaterialPropertyBlock read;
    read.SetFloat("stale", 1);
    skin->GetPropertyBlock(read, 1);
    EXPECT_FALSE(read.HasFloat("stale"));
    EXPECT_FLOAT_EQ(read.GetFloat("_VerticalFogThreshold"), 0.3f);
    // GetPropertyBlock does not fall back: index 4 has no block of its own, so read is emptied
    // although the renderer-wide block is set.
    skin->GetPropertyBlock(read, 4);
    EXPECT_TRUE(read.IsEmpty());
    skin->SetPropertyBlock(MaterialPropertyBlock{}, 1); // an empty block removes the override
    EXPECT_FALSE(skin->HasPropertyBlock(1));
    // With the override gone, index 1 sees the renderer-wide block again.
    EXPECT_TRUE(skin->BlockFor(1)->HasColor("_Tint"));
}

TEST(VisualRenderer, VisibilityLookAndClone) {
    Scene scene;
    GameObject* prefab = scene.CreateTemplate("Gauge");
    auto* sprite = prefab->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->GetLook().primitive, PrimitiveKind::Quad);
    EXPECT_EQ(sprite->Size(), (Vector2{1, 1}));
    sprite->SetSize({2, 0.5f});
    sprite->SetColor({0, 1, 0, 0.5f});
    sprite->SetMaterial(0, std::make_shared<Material>("Ring"));
    sprite->EditLook().label = "3";
    // A sprite's size is stored in the shared look structure, with a depth of 0.
    EXPECT_EQ(sprite->GetLook().size, (Vector3{2, 0.5f, 0}));

    GameObject* copy = scene.Instantiate(*prefab);
    auto* drawn = copy->GetComponent<SpriteRenderer>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Size(), (Vector2{2, 0.5f}));
    EXPECT_EQ(drawn->GetColor(), (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(drawn->GetLook().label, "3");
    // Equal pointers: the clone has its own size, colour and label, but a change to the material
    // would show on both renderers.
    EXPECT_EQ(drawn->GetMaterial(), sprite->GetMaterial()); // materials stay shared
    EXPECT_TRUE(drawn->IsVisible());
    drawn->SetEnabled(false);
    EXPECT_FALSE(drawn->IsVisible());
    // Switched on again so that the inactive object alone explains the next result.
    drawn->SetEnabled(true);
    copy->SetActive(false);
    EXPECT_FALSE(drawn->IsVisible());

    auto* box = scene.CreateObject("Crate")->AddComponent<Renderer>();
    // A plain renderer draws no primitive until it is given a look, unlike the sprite's quad
    // above.
    EXPECT_EQ(box->GetLook().primitive, PrimitiveKind::None);
    box->SetLook({PrimitiveKind::Box, {1, 2, 3}, {0.5f, 0.5f, 0.5f, 1}, ""});
    EXPECT_EQ(box->GetLook().size, (Vector3{1, 2, 3}));
}

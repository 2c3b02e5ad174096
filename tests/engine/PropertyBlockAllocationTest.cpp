// A skin tint set again on every journey allocates nothing: a cleared block keeps its entries' storage
// and a copy into a renderer reuses the renderer's. In the allocation test program (every heap
// allocation counted).

#include <gtest/gtest.h>

#include <cstdint>

#include "app/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/visual/MaterialPropertyBlock.h"
#include "engine/visual/Renderer.h"

using namespace engine;

namespace {

// Longer than a string keeps in place, so that a new name would allocate.
constexpr const char* kFog = "_VerticalFogThreshold";
constexpr const char* kTint = "_TintOfAVeryLongColourName";

} // namespace

TEST(PropertyBlockAllocation, ATintClearedAndSetAgainIntoItsRendererAllocatesNothing) {
    Scene scene;
    auto* skin = scene.CreateObject("Skin")->AddComponent<Renderer>();
    MaterialPropertyBlock block;
    // The first journey: the block and the renderer's copy get their storage.
    block.SetFloat(kFog, 0.2f);
    block.SetColor(kTint, {1, 0, 0, 1});
    skin->SetPropertyBlock(block, 1);
    skin->SetPropertyBlock(block);
    const std::uint64_t before = AllocationCounter::Count();
    for (int journey = 0; journey < 3; ++journey) {
        block.Clear(); // a new journey: no tint left over
        skin->SetPropertyBlock(block, 1);
        skin->SetPropertyBlock(block);
        block.SetFloat(kFog, 0.5f + 0.1f * static_cast<float>(journey));
        block.SetColor(kTint, {0, 1, 0, 1});
        skin->SetPropertyBlock(block, 1);
        skin->SetPropertyBlock(block);
    }
    const std::uint64_t made = AllocationCounter::Count() - before;
    EXPECT_EQ(made, 0u);
    // And the values are the last ones set, nothing of the cleared ones left.
    ASSERT_NE(skin->BlockFor(1), nullptr);
    EXPECT_FLOAT_EQ(skin->BlockFor(1)->GetFloat(kFog), 0.7f);
    EXPECT_EQ(skin->BlockFor(1)->Floats().size(), 1u);
    EXPECT_EQ(skin->BlockFor(0)->GetColor(kTint), (Color{0, 1, 0, 1}));
    block.Clear();
    skin->SetPropertyBlock(block, 1);
    EXPECT_FALSE(skin->HasPropertyBlock(1));
}

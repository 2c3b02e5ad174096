#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// The named bones of a character model that the game attaches things to or follows.
enum class HumanBone { Hips, Spine, Chest, Neck, Head, LeftHand, RightHand, LeftFoot, RightFoot };

inline constexpr std::size_t kHumanBoneCount = 9;

/// The name of the model's child object that is this bone ("Chest", "LeftHand", ...).
constexpr std::string_view HumanBoneName(HumanBone bone) {
    constexpr std::string_view names[kHumanBoneCount] = {
        "Hips", "Spine", "Chest", "Neck", "Head", "LeftHand", "RightHand", "LeftFoot", "RightFoot"};
    return names[static_cast<std::size_t>(bone)];
}

} // namespace engine

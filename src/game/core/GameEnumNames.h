#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/content/EnumNames.h"
#include "game/core/GameEnums.h"

// Lets content name the game's enumerations ("Emoji_WineSpa", "HappyWalk01", ...); numbers are
// accepted too (engine::ReadEnum).

#define BATHHOUSE_DECLARE_ENUM_NAMES(E)                                                                      \
    template <> struct EnumNames<::E> { static std::span<const std::pair<std::string_view, ::E>> Get(); }

namespace engine {
BATHHOUSE_DECLARE_ENUM_NAMES(Mode);
BATHHOUSE_DECLARE_ENUM_NAMES(GameStep);
BATHHOUSE_DECLARE_ENUM_NAMES(SendLogType);
BATHHOUSE_DECLARE_ENUM_NAMES(PopupType);
BATHHOUSE_DECLARE_ENUM_NAMES(EffectType);
BATHHOUSE_DECLARE_ENUM_NAMES(ObjectType);
BATHHOUSE_DECLARE_ENUM_NAMES(TemperatureType);
BATHHOUSE_DECLARE_ENUM_NAMES(NPCType);
BATHHOUSE_DECLARE_ENUM_NAMES(HumanState);
BATHHOUSE_DECLARE_ENUM_NAMES(FacilityType);
BATHHOUSE_DECLARE_ENUM_NAMES(CustomerState);
BATHHOUSE_DECLARE_ENUM_NAMES(PathType);
} // namespace engine

#undef BATHHOUSE_DECLARE_ENUM_NAMES

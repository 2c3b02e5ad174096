#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"
#include "game/core/GameEnums.h"

// The names of the game's enumerations ("Emoji_WineSpa", "HappyWalk01", ...), for content, analytics and
// log lines; content may give numbers too (engine::ReadEnum in engine/content/EnumNames.h).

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

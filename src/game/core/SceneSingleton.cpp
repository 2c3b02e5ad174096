/*
 * Keeps the failed-lookup message out of the template header, which thus needs no logging include.
 */
#include "game/core/SceneSingleton.h"

#include <string>

#include "engine/core/Log.h"

namespace detail {
void LogInstanceError(std::string_view typeName) {
    engine::Log::Error(std::string("SceneSingleton Instance Init ERROR - ") + std::string(typeName));
}
} // namespace detail

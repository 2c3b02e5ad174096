#include "engine/core/Random.h"

#include "engine/core/PresentationRng.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    s_seed = seed;
    s_stream.Seed(seed);
    // Always the first two draws after seeding, so that the presentation stream depends on the seed
    // alone and never on when a window starts drawing.
    const std::uint64_t high = s_stream.Next();
    const std::uint64_t low = s_stream.Next();
    PresentationRng::Seed((high << 32) | low);
}

} // namespace engine

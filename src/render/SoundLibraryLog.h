#pragma once

namespace render {

/// The sound library's own messages. SDL plays through ALSA on Linux, and ALSA writes its complaints
/// ("ALSA lib ... cannot find card '0'" on a machine without a sound card, as SDL tries its devices)
/// straight to the error stream. Install sends them to engine::Log as info lines instead: they land in
/// the run's log file, and on the console only with --verbose. What ALSA says on SDL's own sound thread
/// (an underrun while playing) is dropped: the log belongs to the main thread. A build without ALSA's
/// headers leaves ALSA as it is.
class SoundLibraryLog {
  public:
    /// Once, before the sound starts. ALSA keeps one handler for the process (its own state, not the
    /// game's); installing it again changes nothing.
    static void Install();
};

} // namespace render

#pragma once

#include <string>

namespace render {

/// Opens a web address in the system's browser without waiting for it, and finds out when that did
/// not work, so that the game can show the address instead.
///
/// On Linux and the other Unix desktops the address goes to `xdg-open` (looked up on PATH; the
/// address is its one argument, never read by a shell), whose end is watched by Poll: a missing
/// `xdg-open`, or one that ends with a failure (no browser set up), fails. Elsewhere SDL hands the
/// address to the system, and only its own refusal fails. An opener still running when this object
/// goes is left to run.
class AddressOpener {
  public:
    AddressOpener() = default;
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;
    ~AddressOpener();

    /// Starts opening `url`. False with `why` when it cannot even start (it failed at once).
    bool Open(const std::string& url, std::string& why);
    /// Once a frame: true (once) when the opening started last has failed since, with `url` and `why`.
    bool Poll(std::string& url, std::string& why);
    /// An opening is still under way.
    bool Running() const { return m_child > 0; }

  private:
    int m_child = -1; // the opener's process while it runs
    std::string m_url;
};

} // namespace render

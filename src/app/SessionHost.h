#pragma once

#include <memory>
#include <string>

#include "game/core/GameSession.h"

/// The game session of one run of the program, on one save folder. Start builds it; when the player
/// asks for a new game, StartNewGame ends it (it quits, which saves), sets its save aside under a
/// dated name (engine::SaveStore::SetAside, never deleted) and builds a new session on the same folder,
/// which starts as a new game. The folder's lock belongs to the program and stays held throughout: no
/// other copy of the game can slip in between.
class SessionHost {
  public:
    explicit SessionHost(GameSession::Settings settings) : m_settings(std::move(settings)) {}

    /// Loads and begins a session; false with one line in `error` on bad content.
    bool Start(std::string& error);
    /// Quits and releases the current session, sets its save aside and starts a new one. False with
    /// `error` when the save cannot be moved (the old session is gone then too) or the content fails.
    bool StartNewGame(std::string& error);

    GameSession& Session() { return *m_session; }
    bool HasSession() const { return m_session != nullptr; }
    /// The player confirmed "New game" in the running session.
    bool NewGameRequested();
    /// Where the last StartNewGame put the old save (empty when there was none).
    const std::string& SetAsideName() const { return m_setAside; }

  private:
    GameSession::Settings m_settings;
    std::unique_ptr<GameSession> m_session;
    std::string m_setAside;
};

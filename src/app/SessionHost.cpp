#include "app/SessionHost.h"

#include "game/data/UserDataManager.h"
#include "game/ui/RenderView.h"

bool SessionHost::Start(std::string& error) {
    m_session = std::make_unique<GameSession>(m_settings);
    if (!m_session->Load(error)) return false;
    m_session->Begin();
    return true;
}

bool SessionHost::StartNewGame(std::string& error) {
    // The old game saves as it quits, and lets go of its save file before the file moves.
    if (m_session) m_session->Quit();
    m_session.reset();
    m_setAside.clear();
    if (!UserDataManager::StartFresh(m_settings.saveDir, error, &m_setAside)) {
        error = "new game: " + error;
        return false;
    }
    return Start(error);
}

bool SessionHost::NewGameRequested() {
    return m_session && RenderView(m_session->GetScene()).NewGameRequested();
}

#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the content readers of the start-up, data, screen and service components.
///
/// Keys are the field names; unknown keys are refused. References name objects ("/UI/Loading").
/// - GameManager, InputManager, UserDataManager, UIResult: no keys.
/// - DataManager: "m_tableFacility", "m_tableFacilityUnlock", "m_tableCustomer", "m_tablePlayer", the
///   table files relative to the content file that names them (by default "tables/TableFacility.json"
///   and so on). The tables are read here: a missing or malformed one fails the load with one line
///   naming the file, the row and the field.
/// - UIManager: "uis" (screen roots in GameStep order), "popups" (in PopupType order), "uiCamera",
///   "uiCanvas", "uiGlobal", "joystick", "uiDebug".
/// - UILoading: "m_loadingGauge" (an Image). UIInGame: "m_interaction", "m_counterInteraction"
///   (UIInteraction), "m_counterCleaningUI" (UIFollow). UIPopup: "m_exitButton" (a Button).
/// - UIGlobal: "moneyTarget", "moneyText", "noticeText" (Text). UIFollow: "position" [x, y], "target".
///   UIInteraction: those and "m_gauge" (an Image).
/// - AppLovinManager, Analytics: "config", the settings file relative to the content file (by default
///   "config.json"); environment variables override it (ServiceConfig).
void RegisterSpineComponents(engine::ComponentRegistry& registry);

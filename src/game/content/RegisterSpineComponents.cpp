#include "game/content/RegisterSpineComponents.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/LoadContext.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/InputManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"
#include "game/services/Analytics.h"
#include "game/services/AppLovinManager.h"
#include "game/services/ServiceConfig.h"
#include "game/stage/Stage.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIResult.h"

using engine::JsonReader;
using engine::LoadContext;
using engine::OnlyKeys;

namespace {

/// A file named by member `key` (or `fallback`), relative to the content file being read.
std::string FileOf(const JsonReader& r, LoadContext& ctx, const char* key, const char* fallback) {
    std::string file = r.GetOr<std::string>(key, fallback);
    return (std::filesystem::path(ctx.File()).parent_path() / file).string();
}

template <class T> void NoKeys(engine::ComponentRegistry& registry, const char* type) {
    registry.Add<T>(type, [](T&, const JsonReader& r, LoadContext&) { OnlyKeys(r, {}); });
}

void ReadDataManager(DataManager& m, const JsonReader& r, LoadContext& ctx) {
    OnlyKeys(r, {"m_tableFacility", "m_tableFacilityUnlock", "m_tableCustomer", "m_tablePlayer"});
    m.ReadTables(FileOf(r, ctx, "m_tableFacility", DataManager::kFacilityTableFile),
                 FileOf(r, ctx, "m_tableFacilityUnlock", DataManager::kFacilityUnlockTableFile),
                 FileOf(r, ctx, "m_tableCustomer", DataManager::kCustomerTableFile),
                 FileOf(r, ctx, "m_tablePlayer", DataManager::kPlayerTableFile));
}

void ReadUIManager(UIManager& m, const JsonReader& r, LoadContext& ctx) {
    OnlyKeys(r, {"uis", "popups", "uiCamera", "uiCanvas", "uiGlobal", "joystick", "uiDebug"});
    if (r.Has("uis")) ctx.RefList(r, "uis", m.uis);
    if (r.Has("popups")) ctx.RefList(r, "popups", m.popups);
    ctx.Ref(r, "uiCamera", m.uiCamera);
    ctx.Ref(r, "uiCanvas", m.uiCanvas);
    ctx.Ref(r, "uiGlobal", m.uiGlobal);
    ctx.Ref(r, "joystick", m.joystick);
    ctx.Ref(r, "uiDebug", m.uiDebug);
}

void ReadUIFollow(UIFollow& f, const JsonReader& r, LoadContext& ctx) {
    r.Optional("position", f.position);
    ctx.RefTransform(r, "target", f.target);
}

} // namespace

void RegisterSpineComponents(engine::ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager", [](GameManager& g, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"CurrentStage"});
        if (r.Has("CurrentStage")) ctx.Ref(r, "CurrentStage", g.m_currentStage);
    });
    NoKeys<InputManager>(registry, "InputManager");
    NoKeys<UserDataManager>(registry, "UserDataManager");
    NoKeys<UIResult>(registry, "UIResult");
    registry.Add<DataManager>("DataManager", ReadDataManager);
    registry.Add<UIManager>("UIManager", ReadUIManager);
    registry.Add<UILoading>("UILoading", [](UILoading& l, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"m_loadingGauge"});
        ctx.Ref(r, "m_loadingGauge", l.m_loadingGauge);
    });
    registry.Add<UIInGame>("UIInGame", [](UIInGame& g, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"m_interaction", "m_counterInteraction", "m_counterCleaningUI", "m_optionButton"});
        ctx.Ref(r, "m_interaction", g.m_interaction);
        ctx.Ref(r, "m_counterInteraction", g.m_counterInteraction);
        ctx.Ref(r, "m_counterCleaningUI", g.m_counterCleaningUI);
        ctx.Ref(r, "m_optionButton", g.m_optionButton);
    });
    registry.Add<UIPopup>("UIPopup", [](UIPopup& p, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"m_exitButton"});
        ctx.Ref(r, "m_exitButton", p.m_exitButton);
    });
    registry.Add<UIGlobal>("UIGlobal", [](UIGlobal& g, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"moneyTarget", "moneyText", "noticeText"});
        ctx.RefTransform(r, "moneyTarget", g.moneyTarget);
        ctx.Ref(r, "moneyText", g.moneyText);
        ctx.Ref(r, "noticeText", g.noticeText);
    });
    registry.Add<UIFollow>("UIFollow", [](UIFollow& f, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"position", "target"});
        ReadUIFollow(f, r, ctx);
    });
    registry.Add<UIInteraction>("UIInteraction", [](UIInteraction& i, const JsonReader& r, LoadContext& ctx) {
        OnlyKeys(r, {"position", "target", "m_gauge"});
        ReadUIFollow(i, r, ctx);
        ctx.Ref(r, "m_gauge", i.m_gauge);
    });
    registry.Add<AppLovinManager>(
        "AppLovinManager", [](AppLovinManager& a, const JsonReader& r, LoadContext& ctx) {
            OnlyKeys(r, {"config"});
            a.Configure(ServiceConfig::Read(FileOf(r, ctx, "config", ServiceConfig::kFileName)));
        });
    registry.Add<Tarnwick::Analytics>(
        "Analytics", [](Tarnwick::Analytics& a, const JsonReader& r, LoadContext& ctx) {
            OnlyKeys(r, {"config"});
            a.Configure(ServiceConfig::Read(FileOf(r, ctx, "config", ServiceConfig::kFileName)));
        });
}

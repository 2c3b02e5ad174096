/*
 * Connects the game's managers, basic UI screens and outside services to their content files. Most
 * of the readers here just pass member names to the load context, which fills the references. Two
 * kinds do real work during the read: DataManager loads its tables, and the two services read a
 * settings file and are configured from it. File names are taken relative to the content file,
 * through one shared helper.
 */
#include "game/content/RegisterSpineComponents.h"

#include <algorithm>
#include <filesystem>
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

using engine::ContentKeys;
using engine::JsonReader;
using engine::LoadContext;

namespace {

/// A file named by member `key` (or `fallback`), relative to the content file being read.
std::string FileOf(const JsonReader& r, LoadContext& ctx, std::string_view key, const char* fallback) {
    // With content in "data/main.json", the name "tables/a.json" becomes "data/tables/a.json". An
    // absolute name replaces the folder, as std::filesystem joins paths that way. The fallback
    // goes through the same join.
    std::string file = r.GetOr<std::string>(key, fallback);
    return (std::filesystem::path(ctx.File()).parent_path() / file).string();
}

// For types with no members to read: the reader is left empty, and T has to be given explicitly,
// as it cannot be deduced from the arguments.
template <class T> void NoKeys(engine::ComponentRegistry& registry, const char* type) {
    registry.AddKeyed<T>(type, {});
}

// The tables are read at once, not in a deferred step, so component readers that look up the
// DataManager during the load can already use them.
void ReadDataManager(DataManager& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The four arguments are plain strings, so a swapped pair would still compile: the order is
    // facility, unlock, customer, player.
    m.ReadTables(FileOf(r, ctx, key("m_tableFacility"), DataManager::kFacilityTableFile),
                 FileOf(r, ctx, key("m_tableFacilityUnlock"), DataManager::kFacilityUnlockTableFile),
                 FileOf(r, ctx, key("m_tableCustomer"), DataManager::kCustomerTableFile),
                 FileOf(r, ctx, key("m_tablePlayer"), DataManager::kPlayerTableFile));
}

void ReadUIManager(UIManager& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // The two lists are requested only when present, so a manager without them keeps its own. The
    // five single references below are passed on without such a test.
    if (r.Has(key("uis"))) ctx.RefList(r, "uis", m.uis);
    if (r.Has(key("popups"))) ctx.RefList(r, "popups", m.popups);
    ctx.Ref(r, key("uiCamera"), m.uiCamera);
    ctx.Ref(r, key("uiCanvas"), m.uiCanvas);
    ctx.Ref(r, key("uiGlobal"), m.uiGlobal);
    ctx.Ref(r, key("joystick"), m.joystick);
    ctx.Ref(r, key("uiDebug"), m.uiDebug);
}

// Takes the base type, because UIInteraction reads the same two members through it before its own
// gauge.
void ReadUIFollow(UIFollow& f, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    r.Optional(key("position"), f.position);
    ctx.RefTransform(r, key("target"), f.target);
}

/// A service's settings file ("config", relative to the content file; by default config.json).
ServiceConfig ReadConfig(const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    // Reads the file anew on each call, so the two services may name different files; without
    // "config" both use the default name.
    return ServiceConfig::Read(FileOf(r, ctx, key("config"), ServiceConfig::kFileName));
}

} // namespace

// The strings are the type names content files use. They need not match the C++ side, but changing
// one breaks the files that contain it.
void RegisterSpineComponents(engine::ComponentRegistry& registry) {
    registry.AddKeyed<GameManager>(
        "GameManager", [](GameManager& g, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
            // The content name "CurrentStage" differs from the field it fills. It may be left out,
            // in which case the field is untouched.
            if (r.Has(key("CurrentStage"))) ctx.Ref(r, "CurrentStage", g.m_currentStage);
        });
    // These three are registered although they have nothing to read, so that content files can
    // still place them on objects.
    NoKeys<InputManager>(registry, "InputManager");
    NoKeys<UserDataManager>(registry, "UserDataManager");
    NoKeys<UIResult>(registry, "UIResult");
    registry.AddKeyed<DataManager>("DataManager", ReadDataManager);
    registry.AddKeyed<UIManager>("UIManager", ReadUIManager);
    registry.AddKeyed<UILoading>("UILoading",
                                 [](UILoading& l, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
                                     // The member name passes through `key` on its way to Ref, as
                                     // it does for the other screens below.
                                     ctx.Ref(r, key("m_loadingGauge"), l.m_loadingGauge);
                                 });
    registry.AddKeyed<UIInGame>("UIInGame",
                                [](UIInGame& g, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
                                    ctx.Ref(r, key("m_interaction"), g.m_interaction);
                                    ctx.Ref(r, key("m_counterInteraction"), g.m_counterInteraction);
                                    ctx.Ref(r, key("m_counterCleaningUI"), g.m_counterCleaningUI);
                                    ctx.Ref(r, key("m_optionButton"), g.m_optionButton);
                                });
    registry.AddKeyed<UIPopup>("UIPopup",
                               [](UIPopup& p, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
                                   // Covers the exit button alone; other members of a popup would
                                   // need a reader of their own.
                                   ctx.Ref(r, key("m_exitButton"), p.m_exitButton);
                               });
    registry.AddKeyed<UIGlobal>("UIGlobal",
                                [](UIGlobal& g, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
                                    // The target is wanted as a Transform and not as a component
                                    // of a given type, hence RefTransform, while the two texts use
                                    // Ref.
                                    ctx.RefTransform(r, key("moneyTarget"), g.moneyTarget);
                                    ctx.Ref(r, key("moneyText"), g.moneyText);
                                    ctx.Ref(r, key("noticeText"), g.noticeText);
                                });
    registry.AddKeyed<UIFollow>("UIFollow", ReadUIFollow);
    registry.AddKeyed<UIInteraction>(
        "UIInteraction", [](UIInteraction& i, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
            // The follow members come from the base reader, so a member added there becomes
            // available to both types.
            ReadUIFollow(i, r, ctx, key);
            ctx.Ref(r, key("m_gauge"), i.m_gauge);
        });
    // Configure runs while the component is being read, so the settings file is opened during the
    // load, and an error from reading it surfaces there.
    registry.AddKeyed<AppLovinManager>("AppLovinManager",
                                       [](AppLovinManager& a, const JsonReader& r, LoadContext& ctx,
                                          ContentKeys& key) { a.Configure(ReadConfig(r, ctx, key)); });
    // The class is namespaced, but content files use the bare name "Analytics".
    registry.AddKeyed<Tarnwick::Analytics>("Analytics",
                                           [](Tarnwick::Analytics& a, const JsonReader& r, LoadContext& ctx,
                                              ContentKeys& key) { a.Configure(ReadConfig(r, ctx, key)); });
}

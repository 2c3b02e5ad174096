/*
 * Registers the readers of the tuning values, the effects, the pooled templates and the emoji
 * settings. The two managers that hold template lists work in two phases: while reading they note
 * whether content lists the templates, and in a deferred step they look up unlisted ones by name
 * and check the result. The tuning reader layers its sources instead, first an optional file and
 * then the values written inline.
 */
#include "game/content/RegisterCoreComponents.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EnumNames.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Log.h"
#include "game/core/GameEnumNames.h"
#include "game/core/VariableManager.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/Effect_Emoji.h"
#include "game/presentation/GenerateEmoji.h"
#include "game/presentation/ObjectManager.h"

using engine::ContentError;
using engine::ContentKeys;
using engine::GameObject;
using engine::JsonReader;
using engine::LoadContext;

namespace {

// Shared by "Effect" and "Effect_Emoji", which passes itself as its base. Without the key, `time`
// keeps the value the component came with.
void ReadEffect(Effect& e, const JsonReader& r, LoadContext&, ContentKeys& key) {
    r.Optional(key("time"), e.time);
}

/// Where a template list is read from: named in the list `key`, or found by the naming convention.
struct TemplateSlots {
    // Copies kept for the deferred step, where a fault must still name its place. `path` is the
    // list's path if there is a list, otherwise the component's own.
    std::string file, path;
    bool listed = false;
};

// First phase, run while the component is read. The references of a listed set are requested here,
// but the entries are not looked at until FinishTemplates, so `slots` must live until then; both
// callers pass a member of the component.
TemplateSlots BeginTemplates(const JsonReader& r, std::string_view key, LoadContext& ctx,
                             std::vector<GameObject*>& slots) {
    TemplateSlots s{r.File(), r.Path(), r.Has(key)};
    if (s.listed) {
        ctx.RefObjectList(r, key, slots);
        s.path = r.PathOf(key);
    }
    return s;
}

/// Fills `slots[i]` from the template `prefix + name of value i` unless they were listed; checks each.
template <class E, class Check>
void FinishTemplates(const TemplateSlots& s, LoadContext& ctx, std::vector<GameObject*>& slots,
                     std::string_view prefix, int count, Check check) {
    // A list must cover the enum exactly, since an entry's position is its enum value. A short
    // list would leave kinds without a template.
    if (s.listed && static_cast<int>(slots.size()) != count)
        throw ContentError(s.file, s.path,
                           "expected " + std::to_string(count) + " templates, got " +
                               std::to_string(slots.size()));
    if (!s.listed) slots.assign(count, nullptr);
    for (int i = 0; i < count; ++i) {
        // The loop index is cast to the enum, so its values must run from 0 to count - 1 without
        // gaps.
        const std::string name = std::string(prefix) + std::string(engine::EnumName(static_cast<E>(i)));
        if (!s.listed) slots[i] = ctx.FindTemplate(name);
        // With a list the fault points at the entry, e.g. ".../effectObjects/3" for index 3.
        // Without one there is no entry to point at, so the component's path is used.
        std::string where = s.listed ? s.path + "/" + std::to_string(i) : s.path;
        if (!slots[i]) throw ContentError(s.file, where, "no template \"" + name + "\"");
        // `check` returns null for a good template, otherwise the end of the sentence that follows
        // the template's name.
        if (const char* problem = check(*slots[i], i))
            throw ContentError(s.file, where, "template \"" + slots[i]->Name() + "\" " + problem);
    }
}

void ReadEffectManager(EffectManager& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    TemplateSlots s = BeginTemplates(r, key("effectObjects"), ctx, m.effectObjects);
    // `s` is local and therefore copied, while `m` and `ctx` are held by reference and must still
    // exist when the deferred step runs.
    ctx.Defer([s, &m, &ctx] {
        FinishTemplates<EffectType>(s, ctx, m.effectObjects, "Effect_", EffectTypeCount,
                                    [](const GameObject& t, int i) -> const char* {
                                        if (!t.GetComponent<Effect>()) return "has no Effect on its root";
                                        // Relies on the emoji kinds forming the tail of
                                        // EffectType. A plain effect added behind Emoji_Common
                                        // would be required to carry an Effect_Emoji too.
                                        if (i >= static_cast<int>(EffectType::Emoji_Common) &&
                                            !t.GetComponent<Effect_Emoji>())
                                            return "is an emoji and needs an Effect_Emoji on its root";
                                        return nullptr;
                                    });
    });
}

void ReadObjectManager(ObjectManager& m, const JsonReader& r, LoadContext& ctx, ContentKeys& key) {
    TemplateSlots s = BeginTemplates(r, key("m_objects"), ctx, m.m_objects);
    ctx.Defer([s, &m, &ctx] {
        // The count of 1 covers just the ObjectType with value 0. Another kind needs a higher
        // count here, and a list in content must then grow with it.
        FinishTemplates<ObjectType>(s, ctx, m.m_objects, "Object_", 1,
                                    [](const GameObject&, int) -> const char* { return nullptr; });
    });
}

void ReadGenerateEmoji(GenerateEmoji& g, const JsonReader& r, LoadContext&, ContentKeys& key) {
    // The range is tested when the key is present; both ends, 0 and 1, are accepted.
    if (r.Optional(key("m_ratio"), g.m_ratio) && (g.m_ratio < 0 || g.m_ratio > 1))
        r.Fail("m_ratio", "must lie between 0 and 1");
    if (r.Has(key("m_customerState"))) engine::ReadEnum(r.Child("m_customerState"), g.m_customerState);
    if (r.Has(key("m_effectTypes"))) {
        JsonReader list = r.Child("m_effectTypes");
        list.ExpectArray();
        // Sized before the loop so that ReadEnum can write into each element in place. A given
        // list replaces the member's former contents, and an empty list leaves it empty.
        g.m_effectTypes.assign(list.Size(), EffectType::None);
        for (std::size_t i = 0; i < list.Size(); ++i) {
            engine::ReadEnum(list.At(i), g.m_effectTypes[i]);
            if (g.m_effectTypes[i] == EffectType::None)
                list.At(i).Fail("None is not an effect that can be shown");
        }
    }
}

// The file is applied before the inline fields, so a value given in both places ends up as the
// inline one. Swapping the two steps would turn that around.
void ReadVariableManager(VariableManager& v, const JsonReader& r, LoadContext& ctx) {
    std::string file;
    if (r.Optional("file", file)) {
        // Relative to the content file's folder: "tuning.json" named in "data/stage.json" becomes
        // "data/tuning.json".
        const std::string path = (std::filesystem::path(ctx.File()).parent_path() / file).string();
        if (!v.ReadTuningFile(path))
            engine::Log::Info("VariableManager: no " + path + ", using the built-in tuning");
    }
    // "type" and "file" are passed along because they sit in the same JSON object without being
    // tuning fields.
    v.ReadTuning(r, {"type", "file"});
}

} // namespace

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    // Uses Add and not AddKeyed: this reader has no ContentKeys, as the accepted names are left to
    // ReadTuning.
    registry.Add<VariableManager>("VariableManager", ReadVariableManager);
    registry.AddKeyed<Effect>("Effect", ReadEffect);
    registry.AddKeyed<Effect_Emoji>("Effect_Emoji", [](Effect_Emoji& e, const JsonReader& r, LoadContext& ctx,
                                                       ContentKeys& key) { ReadEffect(e, r, ctx, key); });
    registry.AddKeyed<EffectManager>("EffectManager", ReadEffectManager);
    registry.AddKeyed<ObjectManager>("ObjectManager", ReadObjectManager);
    registry.AddKeyed<GenerateEmoji>("GenerateEmoji", ReadGenerateEmoji);
}

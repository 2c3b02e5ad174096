/*
 * Reads the game's tuning values from JSON, checks them and applies them as a whole. The file and
 * text entry points both end in ReadTuning, which looks up each key in kFields and lets that row's
 * reader convert and check the value into a staged copy. Only when every key has passed does
 * CopyTuning move the result into the live object. Errors travel as engine::ContentError up to
 * LoadTuning, which turns them into a message. A field therefore needs both a row in kFields and a
 * line in CopyTuning.
 */
#include "game/core/VariableManager.h"

#include "engine/content/CurveContent.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/content/JsonParser.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GameEnumNames.h"
#include "game/presentation/EffectManager.h"

namespace {

using engine::JsonReader;

// Converts first and checks afterwards, so `out` already holds the refused value when Fail is
// called. That is harmless to the live tuning because the readers write into ReadTuning's staged
// copy.
void AtLeast(const JsonReader& r, float& out, float min) {
    JsonReader::Convert(r, out);
    if (out < min) r.Fail(min == 0 ? "must not be negative" : "must be at least " + std::to_string(min));
}

void Seconds(const JsonReader& r, float& out) {
    AtLeast(r, out, 0);
}

// Zero is refused here, unlike in Seconds. The negated test also refuses NaN, for which `out <= 0`
// would be false.
void Positive(const JsonReader& r, float& out) {
    JsonReader::Convert(r, out);
    if (!(out > 0)) r.Fail("must be greater than 0");
}

// Both ends are allowed: 0 and 1 pass, 1.01 fails.
void Ratio(const JsonReader& r, float& out) {
    JsonReader::Convert(r, out);
    if (out < 0 || out > 1) r.Fail("must lie between 0 and 1");
}

// The minimum comes from the field's row: StartMoney may be 0, while MoneyPerBundle and
// MoneyStackHeight start at 1.
void Count(const JsonReader& r, int& out, int min) {
    JsonReader::Convert(r, out);
    if (out < min) r.Fail("must be at least " + std::to_string(min));
}

// x is the minimum and y the maximum. [2, 4] and [3, 3] pass; [4, 2] is refused.
void Interval(const JsonReader& r, engine::Vector2& out) {
    JsonReader::Convert(r, out);
    if (out.x < 0 || out.y < 0) r.Fail("must not be negative");
    if (out.x > out.y) r.Fail("expected [min, max] with min <= max");
}

void Cloth(const JsonReader& r, ClothData& out) {
    r.ExpectObject();
    // The object replaces the whole outfit: a part left out of the JSON falls back to ClothData's
    // default, not to the value it had before.
    out = {};
    for (auto it = r.Json().begin(); it != r.Json().end(); ++it) {
        const std::string& key = it.key();
        JsonReader v = r.Child(key);
        if (key == "HeadTowelHat")
            JsonReader::Convert(v, out.HeadTowelHat);
        else if (key == "BodyGown")
            JsonReader::Convert(v, out.BodyGown);
        else if (key == "Cloth")
            JsonReader::Convert(v, out.Cloth);
        else
            r.Fail(key, "unknown key (expected HeadTowelHat, BodyGown or Cloth)");
    }
}

void EmojiList(const JsonReader& r, std::vector<EffectType>& out) {
    r.ExpectArray();
    // The array replaces the earlier list instead of adding to it, so an empty array leaves no
    // emoji to choose from.
    out.assign(r.Size(), EffectType::None);
    for (std::size_t i = 0; i < r.Size(); ++i) {
        engine::ReadEnum(r.At(i), out[i]);
        if (out[i] == EffectType::None) r.At(i).Fail("None is not an effect that can be shown");
    }
}

using FieldReader = void (*)(VariableManager&, const JsonReader&);
// Ties a JSON key to the reader of one member. The lambdas in the table capture nothing, which
// lets them convert to plain function pointers; the object to fill is passed in instead.
struct Field {
    std::string_view name;
    FieldReader read;
};

// Every tuning field, in declaration order.
constexpr Field kFields[] = {
    {"InteractionTime", [](VariableManager& v, const JsonReader& r) { Seconds(r, v.InteractionTime); }},
    {"PayTime", [](VariableManager& v, const JsonReader& r) { Positive(r, v.PayTime); }},
    {"PayCompleteTime", [](VariableManager& v, const JsonReader& r) { Positive(r, v.PayCompleteTime); }},
    {"WaitingLineDistance",
     [](VariableManager& v, const JsonReader& r) { Positive(r, v.WaitingLineDistance); }},
    {"CustomerGenerateTime",
     [](VariableManager& v, const JsonReader& r) { Interval(r, v.CustomerGenerateTime); }},
    {"StartMoney", [](VariableManager& v, const JsonReader& r) { Count(r, v.StartMoney, 0); }},
    {"MoneyPerBundle", [](VariableManager& v, const JsonReader& r) { Count(r, v.MoneyPerBundle, 1); }},
    {"MoneyStackHeight", [](VariableManager& v, const JsonReader& r) { Count(r, v.MoneyStackHeight, 1); }},
    {"CleanTime", [](VariableManager& v, const JsonReader& r) { Positive(r, v.CleanTime); }},
    {"ColdKilnFreezeTime", [](VariableManager& v, const JsonReader& r) { Seconds(r, v.ColdKilnFreezeTime); }},
    {"ReturnNormalTemperatureSpeed",
     [](VariableManager& v, const JsonReader& r) { Ratio(r, v.ReturnNormalTemperatureSpeed); }},
    {"DustRatio", [](VariableManager& v, const JsonReader& r) { Ratio(r, v.DustRatio); }},
    {"WaitingForCleaningEmojiRatio",
     [](VariableManager& v, const JsonReader& r) { Ratio(r, v.WaitingForCleaningEmojiRatio); }},
    {"WaitForCleaningEmojiList",
     [](VariableManager& v, const JsonReader& r) { EmojiList(r, v.WaitForCleaningEmojiList); }},
    {"OutdoorCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.OutdoorCloth); }},
    {"HallCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.HallCloth); }},
    {"SpaCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.SpaCloth); }},
    {"GamaCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.GamaCloth); }},
    {"ShowerCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.ShowerCloth); }},
    {"BathCloth", [](VariableManager& v, const JsonReader& r) { Cloth(r, v.BathCloth); }},
    {"Parabola", [](VariableManager& v, const JsonReader& r) { engine::ReadCurve(r, v.Parabola); }},
    {"Parabola_RotateSpeed",
     [](VariableManager& v, const JsonReader& r) { Seconds(r, v.Parabola_RotateSpeed); }},
};

} // namespace

// Hands the ratio and the list to EffectManager, which does the showing. With no parent, or no
// EffectManager in the scene, nothing is shown; in the latter case instance() has already logged
// an error.
void VariableManager::GenereateEffect(engine::Transform* parent) {
    if (!parent) return;
    if (EffectManager* manager = EffectManager::instance())
        manager->GenerateRandomEmoji(parent->GetGameObject(), WaitingForCleaningEmojiRatio,
                                     WaitForCleaningEmojiList);
}

// Keys absent from the object keep their current values, because the staged copy starts from this
// object. With {"PayTime": 0.1, "CleanTime": 0} the second field fails, so PayTime stays unchanged
// too.
void VariableManager::ReadTuning(const engine::JsonReader& r,
                                 std::initializer_list<std::string_view> ignoredKeys) {
    r.ExpectObject();
    VariableManager staged(*this); // all or nothing: a bad field leaves the values as they were
    for (auto it = r.Json().begin(); it != r.Json().end(); ++it) {
        const std::string& key = it.key();
        // Tested before the table look-up, so an ignored key is skipped unread even if it names a
        // tuning field.
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
        const Field* field = nullptr;
        for (const Field& f : kFields)
            if (f.name == key) field = &f;
        // Fail throws, so `field` is not null on the next line.
        if (!field) r.Fail(key, "unknown key");
        field->read(staged, r.Child(key));
    }
    // Copies only the tuning fields back, leaving the state this object has as a scene behaviour
    // alone.
    CopyTuning(staged);
}

// False means only that no file was found; bad content leaves as an exception from the parser or
// from ReadTuning.
bool VariableManager::ReadTuningFile(const std::string& path) {
    std::error_code ec;
    // With the error code overload a file system error does not throw but yields false, and so is
    // treated like a missing file.
    if (!std::filesystem::exists(path, ec)) return false;
    nlohmann::json doc = engine::ParseJsonFile(path);
    ReadTuning(engine::JsonReader(doc, path));
    return true;
}

void VariableManager::ReadTuningText(std::string_view text, const std::string& source) {
    nlohmann::json doc = engine::JsonParser::ParseOrThrow(text, source);
    ReadTuning(engine::JsonReader(doc, source));
}

// A missing file counts as success, since the current values remain usable. `error` is written
// only on failure, and exceptions other than ContentError pass through to the caller.
bool VariableManager::LoadTuning(const std::string& path, std::string& error) {
    try {
        if (!ReadTuningFile(path))
            engine::Log::Info("VariableManager: no " + path + ", using the built-in tuning");
        return true;
    } catch (const engine::ContentError& e) {
        error = e.what();
        return false;
    }
}

// Has to name every field that kFields can read. One left out would still be parsed and checked,
// but its new value would be lost with the staged copy, without any error.
void VariableManager::CopyTuning(const VariableManager& from) {
    InteractionTime = from.InteractionTime;
    PayTime = from.PayTime;
    PayCompleteTime = from.PayCompleteTime;
    WaitingLineDistance = from.WaitingLineDistance;
    CustomerGenerateTime = from.CustomerGenerateTime;
    StartMoney = from.StartMoney;
    MoneyPerBundle = from.MoneyPerBundle;
    MoneyStackHeight = from.MoneyStackHeight;
    CleanTime = from.CleanTime;
    ColdKilnFreezeTime = from.ColdKilnFreezeTime;
    ReturnNormalTemperatureSpeed = from.ReturnNormalTemperatureSpeed;
    DustRatio = from.DustRatio;
    WaitingForCleaningEmojiRatio = from.WaitingForCleaningEmojiRatio;
    WaitForCleaningEmojiList = from.WaitForCleaningEmojiList;
    OutdoorCloth = from.OutdoorCloth;
    HallCloth = from.HallCloth;
    SpaCloth = from.SpaCloth;
    GamaCloth = from.GamaCloth;
    ShowerCloth = from.ShowerCloth;
    BathCloth = from.BathCloth;
    Parabola = from.Parabola;
    Parabola_RotateSpeed = from.Parabola_RotateSpeed;
}

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/core/ClothData.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"

namespace engine {
class JsonReader;
class Transform;
} // namespace engine

/// The global tuning values of the game. The defaults are the class's; content/tuning.json (or the
/// scene's VariableManager component) overrides them field by field, by the field names below.
class VariableManager : public engine::Cloneable<VariableManager, SceneSingleton<VariableManager>> {
  public:
    float InteractionTime = 0.5f;                     // s standing still in a work seat before taking it
    float PayTime = 0.06f;                            // s between two payments at a payment zone
    float PayCompleteTime = 1.0f;                     // s to pay a whole price; sets the amount per payment
    float WaitingLineDistance = 1.0f;                 // spacing of the slots of a waiting line
    engine::Vector2 CustomerGenerateTime{2.0f, 4.0f}; // (min, max) s between customer spawns
    int StartMoney = 30;                              // money of a new player
    int MoneyPerBundle = 5;                           // coins per money bundle paid out as objects
    int MoneyStackHeight = 10;                        // places in each column of a money pile
    float CleanTime = 2.0f;                           // s of cleaning at one cleaning spot
    float ColdKilnFreezeTime = 1.0f;            // a cold-kiln customer freezes when this little time is left
    float ReturnNormalTemperatureSpeed = 0.01f; // per-frame smoothing of a temperature back to 0
    float DustRatio = 0.5f;                     // a new customer is dusty when a random value exceeds it
    float WaitingForCleaningEmojiRatio = 0.2f;  // chance of a waiting-for-cleaning emoji per check
    std::vector<EffectType> WaitForCleaningEmojiList;
    ClothData OutdoorCloth;
    ClothData HallCloth;
    ClothData SpaCloth;
    ClothData GamaCloth;
    ClothData ShowerCloth;
    ClothData BathCloth;
    engine::AnimationCurve Parabola; // flying money's climb: 0 at 0 to 1 at 1 (read back for the descent)
    float Parabola_RotateSpeed = 0;  // degrees per frame flying money turns toward its target

    /// Maybe shows a waiting-for-cleaning emoji over a customer (`parent`, its placement).
    void GenereateEffect(engine::Transform* parent);

    /// Reads the tuning file. A missing file keeps the current values (one info line); a malformed
    /// one (bad JSON, wrong type, unknown key or enum name, value out of range) changes nothing and
    /// fails with one line naming the file and the field in `error`.
    bool LoadTuning(const std::string& path, std::string& error);
    /// Applies the tuning fields of `r` (an object); throws engine::ContentError naming the field,
    /// and then changes nothing. Keys in `ignoredKeys` are skipped; any other unknown key is refused.
    void ReadTuning(const engine::JsonReader& r, std::initializer_list<std::string_view> ignoredKeys = {});
    /// Like LoadTuning, but throws engine::ContentError for a malformed file; false when it is missing.
    bool ReadTuningFile(const std::string& path);
    /// ReadTuningFile from the file's text; `source` names it in the error lines.
    void ReadTuningText(std::string_view text, const std::string& source);

  private:
    void CopyTuning(const VariableManager& from);
};

#pragma once

// The game's shared vocabulary. The numbers are fixed: several of them index editor-made arrays
// (effect templates, screens, popups), are written into animators (HumanState), key the design
// tables and the save data (FacilityType) or are navigation-graph tags (PathType).

/// Test-group letter saved with the player.
enum class Mode : int { A = 0, B = 1, C = 2, D = 3 };

/// Screen phase; index into the screen array.
enum class GameStep : int { Loading = 0, InGame = 1, Result = 2 };

/// Kinds of analytics events.
enum class SendLogType : int {
    GameStart = 0,
    GameResult_Fail = 1,
    GameResult_Success = 2,
    Interstitial = 3,
    RewardVideo = 4,
    FacilityProgress = 5,
};

/// Index into the popup array; None only hides popups.
enum class PopupType : int { None = -1, Option = 0, Statistics = 1 };

/// Pooled effects; 0 to 27 index the effect templates.
enum class EffectType : int {
    None = -1,
    ChangeCloth = 0,
    Shower = 1,
    Frost = 2,
    MassageHit = 3,
    BathHit = 4,
    AbilityUp = 5,
    EmojiHappy = 6,
    Homecomming = 7,
    Dust = 8,
    Emoji_Common = 9,
    Emoji_Enter1 = 10,
    Emoji_Enter2 = 11,
    Emoji_Enter3 = 12,
    Emoji_Exit1 = 13,
    Emoji_Exit2 = 14,
    Emoji_Exit3 = 15,
    Emoji_FootSpa = 16,
    Emoji_HotNKoreanSpa = 17,
    Emoji_IceSpa = 18,
    Emoji_Locker1 = 19,
    Emoji_Locker2 = 20,
    Emoji_Sauna = 21,
    Emoji_Shower1 = 22,
    Emoji_Shower2 = 23,
    Emoji_WaitingForCleaning1 = 24,
    Emoji_WaitingForCleaning2 = 25,
    Emoji_WaitingForCleaning3 = 26,
    Emoji_WineSpa = 27,
};
/// Number of effect templates (ChangeCloth .. Emoji_WineSpa).
inline constexpr int EffectTypeCount = 28;

/// Pooled plain objects.
enum class ObjectType : int { None = -1, Money = 0 };

/// A customer's body-temperature class.
enum class TemperatureType : int { None = 0, Ice = 1, Hot = 2 };

/// Roles of non-player characters; keys of the character pools.
enum class NPCType : int { None = -1, Cashier = 0, Massage = 1, Scrub = 2, Cleaner = 3, Customer = 4 };

/// What a character is doing; written into the animator's "State" parameter.
enum class HumanState : int {
    Idle = 0,
    Move = 1,
    ClothChange = 2,
    Shower = 3,
    Swimming = 4,
    SpaSeat01 = 5,
    SpaSeat02 = 6,
    GamaSeat = 7,
    Lie = 8,
    Bow = 9,
    Freeze = 10,
    Cold = 11,
    Counter = 12,
    Massage = 13,
    Bath = 14,
    Clean = 15,
    SaunaSeat = 16,
    HappyWalk01 = 17,
    HappyWalk02 = 18,
    HappyWalk03 = 19,
};

/// Facility numbers: keys of the design tables, the saved levels and the stage registry. The gaps
/// are part of the numbering.
enum class FacilityType : int {
    CustomerGenerate = 1,
    Counter = 1000,
    Locker = 1001,
    ShowerRoom01 = 2001,
    ShowerRoom02 = 2002,
    Spa_Hot = 2011,
    Spa_Ice = 2012,
    Event01 = 2013,
    Event02 = 2014,
    Event03 = 2015,
    Bulma = 3000,
    ColdKiln = 3001,
    MassageRoom = 3002,
    BathRoom = 3003,
    CounterAI = 4000,
    CleanAI01 = 4001,
    MassageAI = 4002,
    BathRoomAI = 4003,
    CleanAI02 = 4004,
};

/// Stage of a customer's visit.
enum class CustomerState : int {
    Enter = 0,
    UseFacility = 1,
    UseFacilityExit = 2,
    Spa = 3,
    SpaExit = 4,
    Gama = 5,
    GamaCold = 6,
    GamaExit = 7,
    Bed = 8,
    Exit = 9,
    Sauna = 10,
    FootBath = 11,
};

/// Names of the navigation-graph tag numbers.
enum class PathType : int {
    Ground = 0,
    Spa = 1,
    LockerExtension = 2,
    ShowerExtension = 3,
    SpaHotExtension = 4,
    SpaIceExtension = 5,
    MassageExtension = 6,
    BathExtension = 7,
    Hallway02 = 8,
    Hallway03 = 9,
};

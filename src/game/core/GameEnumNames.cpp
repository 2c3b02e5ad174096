/*
 * Gives the game's enums their text names, one table of name and value pairs for each enum. NAME
 * makes a single pair from an enumerator, and DEFINE_NAMES wraps a list of such pairs into the Get
 * function of that enum's EnumNames specialization. The tables are compile-time constants, so they
 * need no set-up call and hold no changing state. Content spells these names, so renaming an
 * enumerator here also changes the word that content files must use.
 */
#include "game/core/GameEnumNames.h"

// The # operator turns the enumerator's own spelling into the text, so name and value cannot drift
// apart: NAME(ObjectType, Money) gives the pair "Money", ObjectType::Money. E is unqualified here,
// so inside namespace engine a type of the same name there would be found before the global one,
// and its pairs would not fit the table's type.
#define NAME(E, v)                                                                                           \
    std::pair<std::string_view, E> {                                                                         \
#v, E::v                                                                                             \
    }
// The array is static because the returned span only points at it; a plain local array would be
// gone once Get returns. The variadic part takes the whole list of pairs, and the array's length
// follows from it. The leading :: picks the game's enums from the global namespace, although the
// definitions stand inside engine. There is no template<> in front because this defines a member
// of a specialization that must already be declared, so a new enum needs that declaration as well.
#define DEFINE_NAMES(E, ...)                                                                                 \
    std::span<const std::pair<std::string_view, ::E>> EnumNames<::E>::Get() {                                \
        static constexpr std::pair<std::string_view, ::E> names[] = {__VA_ARGS__};                           \
        return names;                                                                                        \
    }

namespace engine {

// Each table is written by hand: an enumerator left out still compiles, but its name is then
// absent from what Get returns. An entry's position is not its value. In EffectType, None comes
// first, so ChangeCloth sits at index 1 though its value is 0, and Emoji_WineSpa sits at index 28
// with value 27. Read the value from the pair, never from the index. The same word may appear in
// several tables, as Shower does in EffectType and HumanState, because each enum has its own.
DEFINE_NAMES(Mode, NAME(Mode, A), NAME(Mode, B), NAME(Mode, C), NAME(Mode, D))

DEFINE_NAMES(GameStep, NAME(GameStep, Loading), NAME(GameStep, InGame), NAME(GameStep, Result))

DEFINE_NAMES(SendLogType, NAME(SendLogType, GameStart), NAME(SendLogType, GameResult_Fail),
             NAME(SendLogType, GameResult_Success), NAME(SendLogType, Interstitial),
             NAME(SendLogType, RewardVideo), NAME(SendLogType, FacilityProgress))

DEFINE_NAMES(PopupType, NAME(PopupType, None), NAME(PopupType, Option), NAME(PopupType, Statistics))

DEFINE_NAMES(EffectType, NAME(EffectType, None), NAME(EffectType, ChangeCloth), NAME(EffectType, Shower),
             NAME(EffectType, Frost), NAME(EffectType, MassageHit), NAME(EffectType, BathHit),
             NAME(EffectType, AbilityUp), NAME(EffectType, EmojiHappy), NAME(EffectType, Homecomming),
             NAME(EffectType, Dust), NAME(EffectType, Emoji_Common), NAME(EffectType, Emoji_Enter1),
             NAME(EffectType, Emoji_Enter2), NAME(EffectType, Emoji_Enter3), NAME(EffectType, Emoji_Exit1),
             NAME(EffectType, Emoji_Exit2), NAME(EffectType, Emoji_Exit3), NAME(EffectType, Emoji_FootSpa),
             NAME(EffectType, Emoji_HotNKoreanSpa), NAME(EffectType, Emoji_IceSpa),
             NAME(EffectType, Emoji_Locker1), NAME(EffectType, Emoji_Locker2), NAME(EffectType, Emoji_Sauna),
             NAME(EffectType, Emoji_Shower1), NAME(EffectType, Emoji_Shower2),
             NAME(EffectType, Emoji_WaitingForCleaning1), NAME(EffectType, Emoji_WaitingForCleaning2),
             NAME(EffectType, Emoji_WaitingForCleaning3), NAME(EffectType, Emoji_WineSpa))

DEFINE_NAMES(ObjectType, NAME(ObjectType, None), NAME(ObjectType, Money))

DEFINE_NAMES(TemperatureType, NAME(TemperatureType, None), NAME(TemperatureType, Ice),
             NAME(TemperatureType, Hot))

DEFINE_NAMES(NPCType, NAME(NPCType, None), NAME(NPCType, Cashier), NAME(NPCType, Massage),
             NAME(NPCType, Scrub), NAME(NPCType, Cleaner), NAME(NPCType, Customer))

DEFINE_NAMES(HumanState, NAME(HumanState, Idle), NAME(HumanState, Move), NAME(HumanState, ClothChange),
             NAME(HumanState, Shower), NAME(HumanState, Swimming), NAME(HumanState, SpaSeat01),
             NAME(HumanState, SpaSeat02), NAME(HumanState, GamaSeat), NAME(HumanState, Lie),
             NAME(HumanState, Bow), NAME(HumanState, Freeze), NAME(HumanState, Cold),
             NAME(HumanState, Counter), NAME(HumanState, Massage), NAME(HumanState, Bath),
             NAME(HumanState, Clean), NAME(HumanState, SaunaSeat), NAME(HumanState, HappyWalk01),
             NAME(HumanState, HappyWalk02), NAME(HumanState, HappyWalk03))

DEFINE_NAMES(FacilityType, NAME(FacilityType, CustomerGenerate), NAME(FacilityType, Counter),
             NAME(FacilityType, Locker), NAME(FacilityType, ShowerRoom01), NAME(FacilityType, ShowerRoom02),
             NAME(FacilityType, Spa_Hot), NAME(FacilityType, Spa_Ice), NAME(FacilityType, Event01),
             NAME(FacilityType, Event02), NAME(FacilityType, Event03), NAME(FacilityType, Bulma),
             NAME(FacilityType, ColdKiln), NAME(FacilityType, MassageRoom), NAME(FacilityType, BathRoom),
             NAME(FacilityType, CounterAI), NAME(FacilityType, CleanAI01), NAME(FacilityType, MassageAI),
             NAME(FacilityType, BathRoomAI), NAME(FacilityType, CleanAI02))

DEFINE_NAMES(CustomerState, NAME(CustomerState, Enter), NAME(CustomerState, UseFacility),
             NAME(CustomerState, UseFacilityExit), NAME(CustomerState, Spa), NAME(CustomerState, SpaExit),
             NAME(CustomerState, Gama), NAME(CustomerState, GamaCold), NAME(CustomerState, GamaExit),
             NAME(CustomerState, Bed), NAME(CustomerState, Exit), NAME(CustomerState, Sauna),
             NAME(CustomerState, FootBath))

DEFINE_NAMES(PathType, NAME(PathType, Ground), NAME(PathType, Spa), NAME(PathType, LockerExtension),
             NAME(PathType, ShowerExtension), NAME(PathType, SpaHotExtension),
             NAME(PathType, SpaIceExtension), NAME(PathType, MassageExtension), NAME(PathType, BathExtension),
             NAME(PathType, Hallway02), NAME(PathType, Hallway03))

} // namespace engine

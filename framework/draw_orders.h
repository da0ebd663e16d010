// Every screen's place in the draw list, lowest drawn first (ties keep their
// order of creation). One table, so that a new screen's sprites can be
// checked against the ranges others rely on: the story's character search
// takes the first of its six orders that no sprite uses, so anything else
// drawn at one of them would silently take a character's place.
#pragma once

namespace draw_order {

// Story pictures.
constexpr int kStoryBackground = 5;
constexpr int kStoryCharacters[] = {168, 171, 174, 177, 180, 183};
constexpr int kStoryStill = 190;

// Story windows.
constexpr int kChoiceBox = 99;
constexpr int kChoiceLines = 101;  // one order per line, up to ten lines
constexpr int kChoiceCursor = 110;
constexpr int kMessageBox = 192;
constexpr int kMessageText = 194;  // the two lines, the name and the next icon

// The memory overlay and the settings screens.
constexpr int kMemoryOverlay = 100;
constexpr int kGameConfigBox = 200;
constexpr int kGameConfigText = 201;
constexpr int kButtonConfig = 210;

// The battle. The curtain's two blend switches bracket 50..59, so everything
// drawn between them fades with the battle layer.
constexpr int kRematchBox = 40;
constexpr int kRematchPictures = 41;
constexpr int kRematchText = 42;
constexpr int kRematchHighlight = 43;
constexpr int kCurtainFront = 49;
constexpr int kCockpitPanel = 50;
constexpr int kCockpitGround = 51;
constexpr int kFighters = 53;
constexpr int kBattleEffects = 54;  // the fight's effect pool, sheet effects and the result box
constexpr int kResultBox = 54;
constexpr int kResultText = 55;
constexpr int kShopBox = 55;
constexpr int kShopText = 56;
constexpr int kShopArrow = 56;
constexpr int kNotice = 58;
constexpr int kCurtainBack = 60;
constexpr int kStoryEffects = 187;  // effects that run in every battle state
constexpr int kShopHidden = 190;    // the shop's own sprite, which draws nothing
constexpr int kSaveScreen = 190;

}  // namespace draw_order

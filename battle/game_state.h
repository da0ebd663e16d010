// The battle state, the int "GameState": one cell shared by the battle and
// both fighters. It stays an int among the named values, since scripts set
// it by word and read it by name; only kGamePlay is ever tested.
#pragma once

enum GameState : int {
  kGameIdle = 0,     // no fight: any other word, a new game, the shop or rematch menu closed
  kGamePlay = 1,     // "play": the fight runs
  kGamePause = 2,    // "pose"
  kGameJudge = 3,    // "judge"
  kGameShop = 4,     // "shop"
  kGameResult = 5,   // the result screen is open
  kGameRematch = 6,  // the rematch menu is open
};

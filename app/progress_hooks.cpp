#include "app/progress_hooks.h"

#include "battle/sub_game.h"
#include "progress/load_game.h"
#include "progress/power_up.h"
#include "progress/save_file.h"
#include "progress/save_slot_values.h"

// The screens join the game's actors, which own them from here on.
constexpr ProgressHooks kProgressHooks = {
    EnsureSaveFile,
    RegisterSaveSlotValues,
    [](SubGame& battle) { new PowerUp(battle.game(), &battle); },
    [](SubGame& battle, bool save) { new LoadGame(battle.game(), &battle, save); },
    LoadGame::PrefetchFiles,
};

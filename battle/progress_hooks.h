// What the battle reaches in progress/ without naming it: the save file it
// makes sure of, the save slots it keeps among its named values, and the shop
// and the save screen its flow opens. The screens include the battle object;
// app/ fills these hooks and hands them to every battle it makes, so the
// include arrow between the two folders goes one way.
#pragma once

class Actor;
class SubGame;

struct ProgressHooks {
  // Run first when a battle is made: the save file, when there is none.
  void (*ensureSaveFile)();
  // Registers the save slots' records on the battle object.
  void (*registerSaveSlots)(Actor& battle);
  // "@@PowerUp"; "@@LoadGame", to save or to load.
  void (*openPowerUp)(SubGame& battle);
  void (*openLoadGame)(SubGame& battle, bool save);
  // Names to the kit what the save screen will read, for a script that
  // opens it.
  void (*prefetchLoadGame)();
};

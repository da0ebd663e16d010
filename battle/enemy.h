// The opponent of a battle: a fighter with a break gauge, resistance and
// charge states, and a move script that runs one line a frame.
#pragma once

#include <string_view>

#include "battle/mini_script.h"
#include "battle/unit_chara.h"
#include "framework/actor_link.h"

class Effect;
class Cockpit;

class Enemy : public UnitChara {
 public:
  Enemy(Game* game, SubGame* subGame);
  ~Enemy() override;

  void UpdateActor(float deltaTime) override;

  // The battle values back to the start of a round; the upgrade levels,
  // "HaveEXP", "clearTim" and the sheets stay. The script restarts at its
  // first line with its lines kept.
  void ResetStatus();
  // "AttackPow" and "MagicPow" from the round and the upgrade levels.
  void BuildReset();
  // Reads "<key>,<value>" lines into the named values, then resets.
  void LoadStatus(const char* path);
  // The body and shadow sheets of a character id; false, keeping the sheets
  // it has, for an id the table lacks.
  bool SetCharaImage(const char* id);
  // The look an enemy is built with, until a status file names another.
  static constexpr const char* kFirstLook = "yuzu";
  // Has the sheets of a character id decoded ahead of SetCharaImage.
  static void PrefetchCharaImage(const char* id);
  // The same for each "img" line of the text of the status file at `path`,
  // split into lines as LoadStatus splits the file (and saying the same
  // faults, naming `path`).
  static void PrefetchLooks(const char* path, std::string_view statusText);

  // The break gauge. A full gauge breaks only on a further gain when
  // `checkFull` is set.
  void AddBG(float amount, bool checkFull);
  void UpdateBG(float deltaTime);
  void BreakDown();
  void ChargeBreak();
  // Levels 1 to 3 show the charge mark; resist kinds 1 to 3 the resist
  // mark and a tinted shadow. Any value is stored.
  void SetCharge(int level);
  void SetResist(int kind);
  // Cuts the resist marks the loaded move script can show, so that showing
  // one in the fight reads no file.
  void KeepMarkSheets();

  // Runs the script's current line: 1 for a line it does not know, else 0.
  int RunMoveScript();
  // "@@Rand:a,b": "RandNum" drawn from [a, b].
  void Rand(const char* text);

  // What the move-script commands reach: the battle's notice, the battle
  // itself.
  void ShowNotice(const char* text);
  SubGame* battle() const;

  MiniScript moveScript;

 private:
  // One of the status panel's marks; null without a panel or a mark.
  Effect* PanelMark(ActorLink<Effect> Cockpit::*mark) const;
  void ShowMark(ActorLink<Effect> Cockpit::*mark, const char* sheet);
  void HideMark(ActorLink<Effect> Cockpit::*mark);
  // The strength of the battle's round, and "MaxHP" as the reset works it
  // out for an HP upgrade level in that round.
  float RoundRatio() const;
  float MaxHPAt(int hpLevel) const;
  void AnimateIdle(float deltaTime);
};

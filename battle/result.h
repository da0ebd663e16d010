// The screen after a won battle: the time taken and its rank, the HP left and
// its rank, then the gems earned, revealed one press at a time; the fourth
// press closes it. The story waits on "result" while it is open.
#pragma once

#include "framework/actor.h"
#include "framework/actor_link.h"

class SubGame;
class TextSpriteComponent;
class WindBox;

// A rank letter and the share of the reward it adds.
struct ResultRank {
  const char* letter;
  float bonus;
};

// The clear time against the enemy's target, in single precision. A target
// of 0 ranks as the slowest with no bonus.
ResultRank RankOfTime(int minutes, int seconds, int clearTime);
// The HP left as a fraction of the maximum.
ResultRank RankOfHp(float ratioHP);
// The HP left in whole percent, truncated.
int HpPercent(float ratioHP);
// The gems a win earns: the reward plus its rank bonuses, times 1.3 for each
// round after the first story round up to four, in single precision.
int AwardedGems(int reward, float hpBonus, float timeBonus, int roundCount);

class Result : public Actor {
 public:
  Result(Game* game, SubGame* battle);
  ~Result() override;

  void ProcessInput(const int* buttons) override;
  void UpdateActor(float deltaTime) override;

  // Presses taken in this cycle (0 to 3), and what the first two revealed.
  int step() const { return step_; }
  float timeBonus() const { return timeBonus_; }
  int hpPercent() const { return hpPercent_; }

 private:
  void NextStep();
  void RankTime();
  void RankHP();
  void AwardGems();
  void BobPrompt(float deltaTime);
  void Layout();

  ActorLink<SubGame> battle;
  ActorLink<WindBox> box;
  // Owned by the box: they die with it.
  TextSpriteComponent* titleText = nullptr;
  TextSpriteComponent* timeLabel = nullptr;
  TextSpriteComponent* hpLabel = nullptr;
  TextSpriteComponent* gemLabel = nullptr;
  TextSpriteComponent* timeText = nullptr;
  TextSpriteComponent* hpText = nullptr;
  TextSpriteComponent* timeRankText = nullptr;
  TextSpriteComponent* hpRankText = nullptr;
  TextSpriteComponent* gemText = nullptr;
  TextSpriteComponent* promptText = nullptr;

  int step_ = 0;
  float timeBonus_ = 0.0f;  // the share of the reward the time rank adds
  float hpBonus_ = 0.0f;    // the share the HP rank adds
  int hpPercent_ = 0;       // the HP left in whole percent
  // The prompt's bob: seconds into the step, steps since it was back at its
  // start, and its y offset now and at the start.
  float bobTimer_ = 0.0f;
  int bobSteps_ = 0;
  float promptY_ = 0.0f;
  float promptStartY_ = 0.0f;
};

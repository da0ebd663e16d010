/*
 * Runs the story script held in main_: while its state is kStoryRun each frame moves the line on
 * by one, and any other state holds it. Wait and OpenChoices set the wait states. ProcessInput
 * turns a push or select wait into its decided state on the decide input. UpdateActor then
 * releases write, timed, selected and pushed waits back to run before it advances, so a wait
 * released in a frame also advances in that frame. ChangeScript loads into staging_ and copies it
 * over main_ only when the load succeeded, so a failed change leaves the running script where it
 * was. The highlighted choice lives in nowSelect_, a cell shared with the SelectBox; ApplyChoice
 * reads it to jump.
 */
#include "story/script_object.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/game.h"
#include "files/split_fields.h"
#include "framework/message.h"
#include "framework/number_text.h"
#include "framework/virtual_buttons.h"
#include "framework/wind_box.h"
#include "platform/kit.h"
#include "story/select_box.h"

namespace {

// The script the constructor loads. The path is relative, so it resolves against the process's
// current folder; ReportMissingFirstScript opens the same path again.
constexpr const char* kFirstScript = "trial/script/firstreade.txt";

// Started from the wrong folder the game shows only a dark window; the
// terminal says where it looked and how it is meant to start. A script that
// is there but refused has said why on the debug text already.
void ReportMissingFirstScript() {
  // A nonzero handle is taken as an opened file: the script exists but Load refused it, that case
  // is already on the debug text, and the handle is released at once.
  if (const int file = OpenReadFile(kFirstScript, 0)) {
    ReleaseHandle(file);
    return;
  }
  // The error_code overload keeps a failing current_path from throwing; the message then names
  // "the current folder" instead of a path.
  std::error_code error;
  const std::string folder = std::filesystem::current_path(error).string();
  std::fprintf(stderr,
               "amberLanternMist: cannot load %s in %s; start the game from its data folder "
               "(cd data && ../build-play/app/amberLanternMist, or tools/play.sh)\n",
               kFirstScript, error ? "the current folder" : folder.c_str());
}

}  // namespace

// Both script buffers and the shared choice cell exist before the body runs, so Init, Load and the
// select box setup below can use them.
ScriptObject::ScriptObject(Game* game)
    : Actor(game),
      main_(std::make_unique<ScriptBuffer>()),
      staging_(std::make_unique<ScriptBuffer>()),
      nowSelect_(std::make_shared<int>(0)) {
  // Both buffers are initialised before any load, so staging_ is ready for the first ChangeScript.
  main_->Init();
  staging_->Init();
  // Load reports success as 1. Only a loaded script is handed to the prefetcher; otherwise the
  // missing-file report runs and the runner starts with an unloaded buffer.
  if (main_->Load(kFirstScript) == 1) {
    game->PrefetchScript(*main_);
  } else {
    ReportMissingFirstScript();
  }
  // The window is built, the name box parked at its hidden height and the window hidden, so
  // nothing shows until the script asks for a message.
  BuildMessageWindow();
  selectBox_.Reset(new SelectBox(game));
  PlaceNameBox(kHiddenNameBoxY);
  HideMessageWindow();
}

// Sprites registered with the game are removed one by one. The linked actors are each given state
// 1, and only while their link still resolves to an actor. The script buffers are freed last.
ScriptObject::~ScriptObject() {
  game()->RemoveSprite(messageWindow_.nameText);
  for (Message* line : messageWindow_.lines) game()->RemoveSprite(line);
  game()->RemoveSprite(messageWindow_.nextIcon);
  if (SelectBox* box = selectBox_.get()) box->SetState(1);
  if (WindBox* box = messageWindow_.nameBox.get()) box->SetState(1);
  if (WindBox* box = messageWindow_.messageBox.get()) box->SetState(1);
  main_->Free();
  staging_->Free();
}

// Reacts only while the "MainState" setting exists and is 0. Decide is button B or Enter, and only
// a push or select wait takes it; any other state ignores the press.
void ScriptObject::ProcessInput(const int*) {
  const int* mainState = game()->IntSetting("MainState");
  if (!mainState || *mainState != 0) return;
  game()->input->Poll(game()->keyMap, game()->buttons);
  if (!game()->ButtonOrKeyHit(IK_B, kKeyEnter)) return;
  if (main_->state == kStoryPush) {
    game()->PlaySound("se,Decision");
    main_->state = kStoryPushed;
  } else if (main_->state == kStorySelect) {
    game()->PlaySound("se,Decision");
    main_->state = kStorySelected;
    // The box is hidden at once, so it is already gone when ApplyChoice runs on the next update.
    if (SelectBox* box = selectBox_.get()) box->Hide();
  }
}

void ScriptObject::UpdateActor(float deltaTime) {
  ScriptBuffer& script = *main_;
  if (script.state == kStoryWrite && messageWindow_.layoutFlag == 0) script.state = kStoryRun;
  if (script.state == kStoryTimed) {
    script.waitCnt += deltaTime;
    if (script.waitCnt >= script.waitTime) {
      script.waitCnt = 0.0f;
      script.state = kStoryRun;
    }
  }
  if (script.state == kStorySelected) ApplyChoice();
  if (script.state == kStoryPushed) {
    // Scale 0 hides the next-line icon that the "push" wait raised to 2.
    messageWindow_.nextIcon->scale = 0.0f;
    script.state = kStoryRun;
  }
  BobNextIcon(deltaTime);
  if (script.state == kStoryRun) AdvanceLine();
}

// An index outside the offered choices changes no line, but the state still returns to run. The
// label "none" resumes at returnPoint; any other label is a jump.
void ScriptObject::ApplyChoice() {
  ScriptBuffer& script = *main_;
  const int chosen = *nowSelect_;
  // Only a choice that was offered can be taken.
  if (chosen >= 0 && chosen < choiceCount_) {
    if (std::strncmp(choiceLabels_[chosen], "none", 30) == 0) {
      script.line = script.returnPoint;
    } else {
      Goto_Line(script, choiceLabels_[chosen]);
    }
  }
  script.state = kStoryRun;
}

// Stops at kScriptLines, so the line never passes the end of the table however long the runner
// stays in run.
void ScriptObject::AdvanceLine() {
  if (main_->line < kScriptLines) ++main_->line;
}

// "none" releases any state, including a held one. Any other word acts only while running. A
// second wait word during a wait is ignored and still returns true.
bool ScriptObject::Wait(const char* word) {
  ScriptBuffer& script = *main_;
  if (std::strcmp(word, "none") == 0) {
    script.state = kStoryRun;
    return true;
  }
  if (script.state != kStoryRun) return true;

  // Only the timed form reads fields: "time,1.5" gives fields[0] "time" and fields[1] "1.5". The
  // other forms compare the whole word, so "push,x" is not a push.
  char fields[3][kFieldSize];
  SplitFields(word, fields, ',', 3);
  if (std::strcmp(word, "write") == 0) {
    script.state = kStoryWrite;
  } else if (std::strcmp(word, "push") == 0) {
    messageWindow_.nextIcon->scale = 2.0f;
    script.state = kStoryPush;
  } else if (std::strcmp(word, "select") == 0) {
    script.state = kStorySelect;
  } else if (std::strcmp(fields[0], "time") == 0) {
    script.state = kStoryTimed;
    script.waitCnt = 0.0f;
    // A time that is not a number reads 0: the wait passes at once.
    script.waitTime = ReadFloatPrefix(fields[1]);
  } else if (std::strcmp(word, "menu") == 0) {
    script.state = kStoryMenu;
  } else {
    // A word that is none of the runner's forms holds the story. UpdateActor never releases this
    // state; only "none" or a jump does.
    script.state = kStoryHeld;
    return false;
  }
  return true;
}

// The line and state are set on staging_ before the load result is checked. On failure staging_ is
// simply not copied, and main_ keeps its line and state.
bool ScriptObject::ChangeScript(const char* argument) {
  char fields[2][kFieldSize];
  const int count = SplitFields(argument, fields, ',', 2);
  const char* path = fields[0];
  const int loaded = staging_->Load(path);
  const int labelLine = count >= 2 ? FindLabel(*staging_, fields[1]) : -1;
  staging_->line = labelLine >= 0 ? labelLine : 0;
  staging_->state = kStoryRun;
  if (loaded != 1) {
    PrintDebugText("読み込めませんでした><\n");
    return false;
  }
  // The new script runs all the same; the author learns why it stands still
  // or starts at its top.
  if (staging_->lineCount == 0) {
    PrintDebugText("スクリプト %s には行がありません\n", path);
  } else if (count >= 2 && labelLine < 0) {
    PrintDebugText("スクリプト %s にラベル %s がありません（先頭から始めます）\n", path, fields[1]);
  }
  *main_ = *staging_;
  game()->PrefetchScript(*main_);
  return true;
}

// Labels, texts, count and the shared index are cleared first, so no earlier choice survives an
// empty or failed select.
void ScriptObject::OpenChoices(const char* argument) {
  std::memset(choiceLabels_, 0, sizeof choiceLabels_);
  std::memset(choiceTexts_, 0, sizeof choiceTexts_);
  choiceCount_ = 0;
  *nowSelect_ = 0;

  char expanded[kFieldSize];
  // Variables are expanded before splitting, so a [name,v] reference can appear in a text or a
  // label.
  game()->ExpandVariables(expanded, sizeof expanded, argument);
  char items[kMaxChoices][kFieldSize];
  const int count = SplitFields(expanded, items, ',', kMaxChoices);
  if (count == 0) {
    // Nothing to choose from: the box would divide by its count.
    PrintDebugText("ScriptError ScriptLine %d：@@select:%s\n", main_->line + 1, argument);
    return;
  }
  // Each item is "text>label". "Yes>go,No>none" gives texts "Yes" and "No" with labels "go" and
  // "none". An item without '>' keeps all its text and an empty label. The zeroed arrays supply
  // each terminator.
  for (int i = 0; i < count; ++i) {
    const char* arrow = std::strchr(items[i], '>');
    const size_t textLength = arrow ? static_cast<size_t>(arrow - items[i]) : std::strlen(items[i]);
    std::memcpy(choiceTexts_[i], items[i], textLength);
    if (arrow) std::strcpy(choiceLabels_[i], arrow + 1);
  }
  choiceCount_ = count;
  if (SelectBox* box = selectBox_.get()) {
    // The box is centred at (640, 380) and gets the shared cell, so its Up/Down moves are what
    // ApplyChoice reads.
    box->Setup(choiceTexts_, choiceCount_, nowSelect_, {640.0f, 380.0f});
  }
  // The select state is what lets ProcessInput take the decide press.
  main_->state = kStorySelect;
}

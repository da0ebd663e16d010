// The story command table: runs the story runner's current line. The words
// here are the story's own; the commands that reach other folders (the
// battle, the two settings screens, the end of the program) are added by
// app/, which runs each line through Game::RunStoryLine.
#pragma once

#include <cstddef>

class Game;
class ScriptObject;
struct ScriptBuffer;

// What a command gets: the game, the runner and its script, the argument,
// and the whole line for its messages.
struct StoryLine {
  Game& game;
  ScriptObject& runner;
  ScriptBuffer& script;
  const char* argument;
  const char* text;
};

struct StoryCommand {
  const char* word;
  void (*run)(const StoryLine& line);
};

// Runs the runner's current line when its word is one of the story's own or
// of `added`; any other word is reported as a script error with the line's
// number. An empty line, or an index past the table, runs nothing.
void RunStoryCommand(Game& game, ScriptObject& runner, const StoryCommand* added, size_t addedCount);

template <size_t N>
void RunStoryCommand(Game& game, ScriptObject& runner, const StoryCommand (&added)[N]) {
  RunStoryCommand(game, runner, added, N);
}

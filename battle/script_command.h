// The battle's interpreters (the flow, the fighters' move scripts, the
// effects) are tables of command words, so a line whose word is in no table
// is left alone, or handed on.
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

// A command word and what it does, given `Args`.
template <typename... Args>
struct ScriptCommand {
  const char* word;
  void (*run)(Args... args);
};

// Runs the first command of `table` whose word is exactly `word`; false
// when there is none.
template <typename... Args, size_t N, typename... Given>
bool RunScriptCommand(const ScriptCommand<Args...> (&table)[N], const char* word,
                      Given&&... given) {
  for (const ScriptCommand<Args...>& command : table) {
    if (std::strcmp(word, command.word) == 0) {
      command.run(std::forward<Given>(given)...);
      return true;
    }
  }
  return false;
}

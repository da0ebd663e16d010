#include "battle/mini_script.h"

void MiniScript::Init() { buffer.Init(); }
void MiniScript::Free() { buffer.Free(); }
int MiniScript::Load(const char*) { return -1; }
int MiniScript::GotoLabel(const char*, int) { return 0; }

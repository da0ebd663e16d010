// "@@img": the story's pictures. The argument is
//   add>file,name,x,y,fade,order,exRate,angle
//   change>name,seconds,type,file
//   reverse>name>flag
//   action>name>motion
//   clear>name,seconds    ("all_chara" clears every character)
#pragma once

class Game;

// The field of "add" and of "change" that names the picture file, and the
// fields to split to reach both.
constexpr int kImageAddFileField = 0;
constexpr int kImageChangeFileField = 3;
constexpr int kImageFileFieldCount = 4;

// False when the line cannot be carried out as written (an "add" without a
// name, which no later command could reach); nothing is changed then.
bool ExecImageCommand(Game& game, const char* argument);

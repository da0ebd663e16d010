// The battle object's named values: the play-through's progression (play
// time, story progress, gems, rounds), the battle's state and clocks and the
// two jump labels. The save slots' records, registered right after them,
// are progress/'s (ProgressHooks).
#pragma once

class Actor;

void RegisterProgressionValues(Actor& subGame);
// "@@NewGame": a fresh play-through; the pose label and the save slots stay.
void ResetProgressionValues(Actor& subGame);

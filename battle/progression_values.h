// The battle object's named values: the play-through's progression (play
// time, story progress, gems, rounds), the battle's state and clocks, the two
// jump labels and the save slots' records.
#pragma once

class Actor;

void RegisterProgressionValues(Actor& subGame);
// "@@NewGame": a fresh play-through; the pose label and the save slots stay.
void ResetProgressionValues(Actor& subGame);

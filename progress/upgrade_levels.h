// How many levels of each of the player's upgrades the shop sells: what a
// level may be, in the shop and in a loaded save.
#pragma once

constexpr int kUpgradeLevels = 10;         // HP, MP, SP, attack and magic
constexpr int kHealingUpgradeLevels = 5;   // heal count and heal power

/*
 * Gives the overlay actor its empty sprite, and takes that sprite off the game's list when the
 * overlay is destroyed.
 */
#include "app/draw_memory_usage.h"

#include "app/game.h"

DrawMemoryUsage::DrawMemoryUsage(Game* game) : Actor(game), draw_(new DrawMemoryUsageDraw(this)) {}

DrawMemoryUsage::~DrawMemoryUsage() { game()->RemoveSprite(draw_); }

// The racer's step.
#include "game/sprites.h"

void TMonoSprite::DoMove(int moveCount) {
  TImageSprite::DoMove(moveCount);
  // The racing rules (start hold, pace, frames, finish, view) come after the base step.
}

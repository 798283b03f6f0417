// The texts of the constant tables.
#include "game/tables.h"

namespace brimto {

// Each table is a function-local static, built on the first call and returned by reference, so
// later calls convert nothing; callers index with a number from 0 to 5.
const std::array<std::string_view, 6>& PanelCaptions() {
  static const std::array<std::string_view, 6> table = {
      "",
      CP1251(u8" Ставить на красного"),
      CP1251(u8" Ставить на синего"),
      CP1251(u8" Ставить на зелёного"),
      CP1251(u8" Ставить на фиолетового"),
      CP1251(u8" СТАРТ!"),
  };
  return table;
}

const std::array<std::string_view, 6>& RacerNames() {
  static const std::array<std::string_view, 6> table = {
      "", CP1251(u8"красный"), CP1251(u8"синий"), CP1251(u8"зелёный"), CP1251(u8"фиолетовый"), CP1251(u8" СТАРТ!"),
  };
  return table;
}

}  // namespace brimto

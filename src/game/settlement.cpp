// Settlement, in its exact order.
#include "game/settlement.h"

#include <string>

#include "game/money.h"
#include "game/tables.h"
#include "game/texts.h"

namespace brimto {

void SettleRace(GameState& s, SettlementActions& actions) {
  const std::int32_t stake = BetAmounts[static_cast<std::size_t>(s.BetIndex)];
  // Paid before any message, so the nested ticks' overlay shows the new money.
  if (s.Winner == s.ChosenRacer) s.Money = SaturatingAdd(s.Money, static_cast<std::int64_t>(PayoutFactor) * stake);
  // Cleared before the first box, so ticks nested in the boxes never settle this race again.
  s.FinishPending = false;
  // The winner, always; the gain, for a won bet.
  actions.ShowMessage(Tr(CP1251(u8"Выиграл: ")) + Tr(RacerNames()[static_cast<std::size_t>(s.Winner)]));
  if (s.Winner == s.ChosenRacer)
    actions.ShowMessage(Tr(CP1251(u8"Поздрвляем! Ваш выигрыш: ")) +
                        std::to_string(static_cast<std::int64_t>(PayoutFactor - 1) * stake));
  // Below the smallest stake the game ends.
  if (s.Money < MinimumStake) {
    actions.ShowMessage(Tr(CP1251(u8"У вас не осталось денег")));
    actions.ShowMessage(Tr(CP1251(u8"Вы проиграли")));
    actions.CloseMainWindow();
  }
  // A new record, also after the window was asked to close.
  if (s.Money > s.RecordMoney) {
    s.RecordMoney = s.Money;
    s.RecordName = s.PlayerName;
    actions.WriteRecord(s.RecordName, s.RecordMoney);
  }
}

}  // namespace brimto

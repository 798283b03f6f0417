// The frame key and the key of the frame on the screen.
#include "scene/frame_key.h"

#include "toolkit/gfx/sprites.h"

namespace brimto {

namespace {
// Going through 32 unsigned bits keeps distinct values distinct without sign extension: -1 becomes
// 0x00000000FFFFFFFF.
std::uint64_t Field(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::uint64_t Flag(bool v) { return v ? 1u : 0u; }
}  // namespace

void BuildFrameKey(FrameKey& key, const GameState& state, const ScreenState& screen, ClientSize client,
                   const TSprite& root, std::uint64_t outputGeneration) {
  key.clear();
  key.insert(key.end(),
             {outputGeneration, Field(client.Width), Field(client.Height), Flag(state.FieldBuilt), Flag(state.Racing),
              Flag(state.FinishPending), Flag(state.StartHold), Field(state.ChosenRacer), Field(state.BetIndex),
              Field(screen.PointerX), Field(screen.PointerY), Field(screen.PanelShift), Field(screen.HoverCode),
              Flag(screen.PointerShown),
              Field(state.Winner), Field(state.Money), Field(state.HoldTicks), Field(state.RecordMoney)});
  for (const std::int32_t v : state.StandingKeys) key.push_back(Field(v));
  for (const std::int32_t v : state.Standings) key.push_back(Field(v));
  // The name varies in length, so its size goes in first; without it, characters of a longer name
  // could be mistaken for the first words of the sprite tree.
  key.push_back(state.RecordName.size());
  for (const char c : state.RecordName) key.push_back(static_cast<unsigned char>(c));
  root.AppendDrawKey(key);
}

void ShownFrameKey::NextPresented() {
  // After the swap next_ holds the older key, so it must be rebuilt before NextIsShown is asked
  // again.
  shown_.swap(next_);
  // After Forget, the first presented frame still leaves the key unknown; the one after it makes
  // it known again.
  known_ = !forgetNext_;
  forgetNext_ = false;
}

void ShownFrameKey::Forget() {
  known_ = false;
  forgetNext_ = true;
}

}  // namespace brimto

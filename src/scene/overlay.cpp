// The overlay's steps.
#include "scene/overlay.h"

#include <string>

#include "game/tables.h"
#include "game/texts.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/text.h"

namespace brimto {

void SurfaceOverlaySink::Image(std::string_view name, int x, int y) {
  // Looked up by name at every draw.
  images_.Items.Find(name).Draw(surface_, x, y, 0);
}

void SurfaceOverlaySink::TakeCanvas() {
  canvas_.Brush.Style = TBrushStyle::Clear;
  canvas_.Font.Color = clBlack;
  canvas_.Font.Name = OverlayFontName;
}

void SurfaceOverlaySink::Text(int points, TColor color, int x, int y, const AnsiString& text) {
  canvas_.Font.Size = points;
  canvas_.Font.Color = color;
  canvas_.TextOut(x, y, text);
}

void SurfaceOverlaySink::ReleaseCanvas() { canvas_.Release(); }

namespace {
AnsiString Decimal(std::int32_t value) { return std::to_string(value); }
}  // namespace

void DrawOverlay(const GameState& s, const ScreenState& screen, ClientSize client, OverlaySink& sink) {
  const int PS = screen.PanelShift;
  const int CW = client.Width;
  const int CH = client.Height;
  const int halfCW = CW / 2;

  sink.Image("00", PS - 200, PS - 200);                                        // standings panel
  sink.Image("01", -PS, CH - 90 + PS);                                         // money panel
  sink.Image("02", CW - 200 + PS, CH - 90 + PS);                               // record panel
  sink.Image("00", -PS, -PS);                                                  // stake panel
  sink.Image("q", CW - 50 + PS, -PS);                                          // about panel
  sink.Image(screen.HoverCode == HoverStakeDown ? "d2" : "d1", 240, 40 - PS);  // stake-down arrow
  sink.Image(screen.HoverCode == HoverStakeUp ? "u2" : "u1", 210, 20 - PS);    // stake-up arrow, over the other
  sink.Image(screen.HoverCode == HoverStart ? "c0" : "c1", halfCW - 100, CH - 50 + PS);  // start panel
  for (int i = 1; i <= RacerCount; ++i)                                                  // racer panels
    sink.Image(i == screen.HoverCode || i == s.ChosenRacer ? "c0" : "c1", CW - 200 + PS, PanelRowTop(i));

  sink.TakeCanvas();                     // the texts, on the surface's canvas
  for (int i = 1; i <= RacerCount; ++i)  // racer panel captions
    sink.Text(13, clBlack, CW - 190 + PS, CaptionTop(i), Tr(PanelCaptions()[static_cast<std::size_t>(i)]));
  sink.Text(14, clBlack, 20 - PS, 5 - PS, Tr(CP1251(u8"Ставка:")));  // the stake's label
  sink.Text(30, clBlack, 40 - PS, 20 - PS, Decimal(BetAmounts[static_cast<std::size_t>(s.BetIndex)]));  // the stake
  sink.Text(20, clBlack, 50 - PS, CH - 55 + PS, Decimal(s.Money));                                      // the money
  sink.Text(14, clBlack, CW - 140 + PS, CH - 65 + PS, s.RecordName);            // the record holder
  sink.Text(18, clBlack, CW - 150 + PS, CH - 45 + PS, Decimal(s.RecordMoney));  // the record
  sink.Text(20, clBlack, halfCW - 50, CH - 40 + PS, Tr(CP1251(u8"СТАРТ!")));    // the start panel's label
  for (int n = 1; n <= RacerCount; ++n) {                                       // the standings list
    const int racer = s.Standings[static_cast<std::size_t>(n)];
    const TColor color = StandingsColor(racer);
    sink.Text(14, color, PS - 180, PS + 20 * n - 215, Decimal(n));
    sink.Text(14, color, PS - 160, PS + 20 * n - 215, Tr(RacerNames()[static_cast<std::size_t>(racer)]));
  }
  sink.ReleaseCanvas();
  if (!s.Racing && screen.PointerShown) sink.Image("mouse", screen.PointerX, screen.PointerY);  // the game's pointer
}

}  // namespace brimto

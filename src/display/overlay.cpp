// The overlay's steps.
#include "display/overlay.h"

#include <string>

#include "game/tables.h"
#include "game/texts.h"
#include "platform/gfx/dximagelist.h"
#include "platform/gfx/text.h"

// Draws the panels, captions, figures and pointer over the frame through a sink, in a fixed order
// where later items cover earlier ones. DrawOverlay derives each panel's place from PanelShift and
// the client size, and puts all text between TakeCanvas and ReleaseCanvas. RankStandings runs in
// the middle of the pass, because the standings rows read the order it writes into the state.
void SurfaceOverlaySink::Image(std::string_view name, int x, int y) {
  // Looked up by name at every draw.
  images_.Items.Find(name).Draw(surface_, x, y, 0);
}

// The clear brush lets the picture show between the letters. The size is left to Text, which sets
// it with the colour at each call.
void SurfaceOverlaySink::TakeCanvas() {
  canvas_.Brush.Style = bsClear;
  canvas_.Font.Color = clBlack;
  canvas_.Font.Name = OverlayFontName;
}

void SurfaceOverlaySink::Text(int points, TColor color, int x, int y, const AnsiString& text) {
  canvas_.Font.Size = points;
  canvas_.Font.Color = color;
  canvas_.TextOut(x, y, text);
}

void SurfaceOverlaySink::ReleaseCanvas() { canvas_.Release(); }

// Selection by repeated maximum: each place takes the best racer not yet placed. Keys 120, 150,
// 150, 90 give the order 2, 3, 1, 4. The keys are used up, so they must be filled again before the
// next call, or equal keys yield plain 1 to 4.
void RankStandings(GameState& state) {
  bool placed[RacerCount + 1] = {};
  for (int p = 1; p <= RacerCount; ++p) {
    int best = 0;
    for (int n = 1; n <= RacerCount; ++n) {
      if (placed[n]) continue;
      // The test for 0 takes the first unplaced racer whatever its key, so best is a valid index
      // after the loop. The strict comparison leaves a tie to the lower number.
      if (best == 0 || state.StandingKeys[n] > state.StandingKeys[best]) best = n;
    }
    placed[best] = true;
    state.Standings[p] = best;
    state.StandingKeys[best] = -100;
  }
}

namespace {
AnsiString Decimal(std::int32_t value) { return std::to_string(value); }
}  // namespace

void DrawOverlay(GameState& s, ClientSize client, OverlaySink& sink) {
  const int PS = s.PanelShift;
  const int CW = client.Width;
  const int CH = client.Height;
  const int halfCW = CW / 2;

  // At shift 0 this panel lies at -200, -200; at 200 it reaches the corner, while the panels
  // shifted the other way have left the screen.
  sink.Image("00", PS - 200, PS - 200);                                         // 1 standings panel
  sink.Image("01", -PS, CH - 90 + PS);                                          // 2 money panel
  sink.Image("02", CW - 200 + PS, CH - 90 + PS);                                // 3 record panel
  sink.Image("00", -PS, -PS);                                                   // 4 stake panel
  sink.Image("q", CW - 50 + PS, -PS);                                           // 5 about panel
  sink.Image(s.HoverCode == HoverStakeDown ? "d2" : "d1", 240, 40 - PS);        // 6 stake-down arrow
  sink.Image(s.HoverCode == HoverStakeUp ? "u2" : "u1", 210, 20 - PS);          // 7 stake-up arrow
  sink.Image(s.HoverCode == HoverStart ? "c0" : "c1", halfCW - 100, CH - 50 + PS);  // 8 start panel
  // Hover codes 1 to 4 are the racer numbers, so a panel is lit when pointed at or chosen.
  for (int i = 1; i <= RacerCount; ++i)                                         // 9 racer panels
    sink.Image(i == s.HoverCode || i == s.ChosenRacer ? "c0" : "c1", CW - 200 + PS, PanelRowTop(i));

  sink.TakeCanvas();  // 10
  for (int i = 1; i <= RacerCount; ++i)  // 11
    sink.Text(13, clBlack, CW - 190 + PS, CaptionTop(i), Tr(PanelCaptions()[static_cast<std::size_t>(i)]));
  sink.Text(14, clBlack, 20 - PS, 5 - PS, Tr(CP1251(u8"Ставка:")));                              // 12
  sink.Text(30, clBlack, 40 - PS, 20 - PS, Decimal(BetAmounts[static_cast<std::size_t>(s.BetIndex)]));  // 13
  sink.Text(20, clBlack, 50 - PS, CH - 55 + PS, Decimal(s.Money));                                       // 14
  sink.Text(14, clBlack, CW - 140 + PS, CH - 65 + PS, s.RecordName);                                    // 15
  sink.Text(18, clBlack, CW - 150 + PS, CH - 45 + PS, Decimal(s.RecordMoney));                          // 16
  // Has to precede the rows of step 19, and runs even while their panel is off screen.
  RankStandings(s);                                                                                      // 17
  sink.Text(20, clBlack, halfCW - 50, CH - 40 + PS, Tr(CP1251(u8"СТАРТ!")));                     // 18
  for (int n = 1; n <= RacerCount; ++n) {                                                                // 19
    const int racer = s.Standings[static_cast<std::size_t>(n)];
    const TColor color = StandingsColor(racer);
    // At shift 200 the rows stand at y 5, 25, 45 and 65.
    sink.Text(14, color, PS - 180, PS + 20 * n - 215, Decimal(n));
    sink.Text(14, color, PS - 160, PS + 20 * n - 215, Tr(RacerNames()[static_cast<std::size_t>(racer)]));
  }
  sink.ReleaseCanvas();  // 20
  // Drawn last to lie above everything, and only between races.
  if (!s.Racing) sink.Image("mouse", s.PointerX, s.PointerY);  // 21
}

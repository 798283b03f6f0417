// Drawing the overlay's texts onto the back surface: warm render cache against cold, beside a raw copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/gfx/surface.h"
#include "toolkit/gfx/text.h"
#include "platform/system/cp1251.h"

namespace brimto {

namespace {

// Measures the cost of drawing one frame's worth of texts through a TCanvas onto a 640x481
// surface. Both text benchmarks build the same list, draw it once before the clock starts and then
// time repeated draws; the cold one also empties the renderer's cache before each timed draw. Each
// reports glyph renders per iteration beside its speed, so a change in time can be told from a
// change in caching. The last benchmark copies the same size of surface as a yardstick.
struct OverlayText {
  int x, y, points;
  TColor color;
  AnsiString text;
};

// The texts of one overlay frame between races in the 640x480 window.
std::vector<OverlayText> OverlayTexts() {
  const char* captions[] = {" Ставить на красного", " Ставить на синего", " Ставить на зелёного",
                            " Ставить на фиолетового"};
  const char* names[] = {"красный", "синий", "зелёный", "фиолетовый"};
  const TColor colours[] = {clRed, clBlue, clGreen, clPurple};
  std::vector<OverlayText> texts;
  // Rows 70 apart: i = 1 to 4 gives y = 86, 156, 226 and 296. The captions are UTF-8 literals and
  // must be converted, while plain ASCII such as "1000" has the same bytes in CP1251 and goes in
  // as it is.
  for (int i = 1; i <= 4; ++i) texts.push_back({450, 70 * i + 16, 13, clBlack, Utf8ToCp1251(captions[i - 1])});
  texts.push_back({20, 5, 14, clBlack, Utf8ToCp1251("Ставка:")});
  texts.push_back({40, 20, 30, clBlack, "1000"});
  texts.push_back({50, 425, 20, clBlack, "1000"});
  texts.push_back({500, 415, 14, clBlack, "Player"});
  texts.push_back({490, 435, 18, clBlack, "1000"});
  texts.push_back({270, 440, 20, clBlack, Utf8ToCp1251("СТАРТ!")});
  for (int n = 1; n <= 4; ++n) {
    // Here y runs from -195 to -135 and x is negative too, so these eight texts start outside the
    // surface. They still count as items: with the ten above, a frame has 18.
    texts.push_back({-180, 20 * n - 215, 14, colours[n - 1], std::to_string(n)});
    texts.push_back({-160, 20 * n - 215, 14, colours[n - 1], Utf8ToCp1251(names[n - 1])});
  }
  return texts;
}

void DrawFrame(TCanvas& canvas, const std::vector<OverlayText>& texts) {
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Font.Name = "Times New Roman";
  for (const OverlayText& t : texts) {
    canvas.Font.Size = t.points;
    canvas.Font.Color = t.color;
    canvas.TextOut(t.x, t.y, t.text);
  }
  // Part of every frame, so its cost is inside the timed loops as well.
  canvas.Release();
}

void BM_OverlayTextsWarmCache(benchmark::State& state) {
  TextRenderer renderer;
  Surface back(640, 481);
  TCanvas canvas(&back, &renderer);
  const auto texts = OverlayTexts();
  // Fills the cache before the timing, so that the loop below finds the glyphs already rendered.
  DrawFrame(canvas, texts);
  // Read after the first draw, so the renders that filled the cache are left out of the counter.
  const auto rendersBefore = renderer.GlyphRenders();
  for (auto _ : state) {
    DrawFrame(canvas, texts);
    benchmark::DoNotOptimize(back.Pixels());
  }
  // kAvgIterations divides the difference by the number of iterations: 500 renders over 100
  // iterations would show as 5.
  state.counters["renders_per_frame"] = benchmark::Counter(static_cast<double>(renderer.GlyphRenders() - rendersBefore),
                                                           benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_OverlayTextsWarmCache);

void BM_OverlayTextsColdCache(benchmark::State& state) {
  TextRenderer renderer;
  Surface back(640, 481);
  TCanvas canvas(&back, &renderer);
  const auto texts = OverlayTexts();
  DrawFrame(canvas, texts);  // fonts opened outside the timing: only the rendering is cold
  const auto rendersBefore = renderer.GlyphRenders();
  for (auto _ : state) {
    // Inside the timed loop, so the figure includes the clearing itself along with the rendering
    // it forces.
    renderer.ClearCache();
    DrawFrame(canvas, texts);
    benchmark::DoNotOptimize(back.Pixels());
  }
  state.counters["renders_per_frame"] = benchmark::Counter(static_cast<double>(renderer.GlyphRenders() - rendersBefore),
                                                           benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_OverlayTextsColdCache);

// Baseline for ratios: one raw copy of the whole back surface.
void BM_BaselineBackSurfaceCopy(benchmark::State& state) {
  Surface back(640, 481), copy(640, 481);
  // Pitch rather than width, so the copy covers whole rows as they are stored, for all 481 of
  // them.
  const std::size_t bytes = static_cast<std::size_t>(back.Pitch()) * back.Height();
  for (auto _ : state) {
    std::memcpy(copy.Pixels(), back.Pixels(), bytes);
    benchmark::DoNotOptimize(copy.Pixels());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_BaselineBackSurfaceCopy);

}  // namespace

}  // namespace brimto

BENCHMARK_MAIN();

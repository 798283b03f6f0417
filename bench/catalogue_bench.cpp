// Image catalogue costs: lookup by name, and drawing opaque and colour-keyed entries onto the back surface.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "scene/image_catalogue.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"

namespace brimto {

namespace {

// Times name lookups and draws against one catalogue that both benchmarks share. Each benchmark
// fetches it through Shared() before its timed loop, so loading and display set-up stay out of the
// figures. The draws then write to that catalogue's back surface.
struct Catalogue {
  TDXDraw draw;
  // Takes `draw` by reference, so `draw` must stay declared above it: members are built in
  // declaration order.
  TDXImageList images{draw};
  Catalogue() {
    LoadImageCatalogue(images);
    draw.Initialize();
  }
};

Catalogue& Shared() {
  static Catalogue catalogue;
  return catalogue;
}

// The names one frame asks for (overlay and racers), spelled as the game spells them.
void BM_FindByName(benchmark::State& state) {
  // Repeats are kept as weights: "c1" takes 5 of the 19 lookups.
  const std::vector<std::string> names = {"00", "01", "02",    "00", "q",  "d1", "u1", "c1",  "c1",        "c1",
                                          "c1", "c1", "mouse", "11", "21", "31", "41", "fin", "Background"};
  TPictureCollection& items = Shared().images.Items;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&items.Find(names[i]));
    // One lookup per iteration, wrapping after index 18, so the reported time averages over the
    // names.
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByName);

void BM_Draw(benchmark::State& state, const char* name) {
  Catalogue& c = Shared();
  // Found before the loop, so only the draw is timed.
  TPictureCollectionItem& item = c.images.Items.Find(name);
  Surface& back = *c.draw.BackSurface();
  for (auto _ : state) {
    item.Draw(back, 100, 100, 0);
    benchmark::ClobberMemory();
  }
  // Counts the full rectangle at two bytes a pixel, keyed or not: a 40 x 20 item gives 1,600 bytes
  // a draw.
  state.SetBytesProcessed(state.iterations() * item.Width() * item.Height() * 2);
  state.SetLabel(item.Transparent ? "keyed" : "opaque");
}
// The second argument only names the case; the keyed or opaque label comes from the item itself.
BENCHMARK_CAPTURE(BM_Draw, opaque_background, "background");
BENCHMARK_CAPTURE(BM_Draw, opaque_asphalt, "asphalt");
BENCHMARK_CAPTURE(BM_Draw, opaque_u1, "u1");
BENCHMARK_CAPTURE(BM_Draw, keyed_racer, "11");
BENCHMARK_CAPTURE(BM_Draw, keyed_fin, "fin");
BENCHMARK_CAPTURE(BM_Draw, keyed_panel, "00");
BENCHMARK_CAPTURE(BM_Draw, keyed_mouse, "mouse");

}  // namespace

}  // namespace brimto

BENCHMARK_MAIN();

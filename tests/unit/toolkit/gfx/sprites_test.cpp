// The sprite layer: draw-list order, move and dead passes, culling, tile wrap, centring and the road grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

namespace {

// Builds small sprite trees by hand, runs the engine's move, draw and dead passes over them, and
// compares the result with fixed expectations. Recording sprites push their names into a shared
// journal, which the tests join into one string to check an order. Image and background sprites
// are judged by rectangles, draw counts or pixels read back from a surface. Sprites are made with
// plain new and belong to their parent, so tests keep raw pointers just to set fields. The journal
// is declared before the engine because locals die in reverse order and a recording sprite still
// writes to it from its destructor.
struct Journal {
  std::vector<std::string> moved, drawn, freed;
  std::vector<int> counts;
};

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  // The separator goes in front of a name once something is already there, so {"A", "B"} gives "A
  // B" with no stray space at either end, and an empty list gives an empty string.
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// A sprite that records its steps, draws and destruction.
class Probe : public TSprite {
 public:
  // Keeps a reference to the journal, which must therefore outlive the sprite.
  Probe(TSprite* parent, std::string name, Journal& journal)
      : TSprite(parent), Name(std::move(name)), journal_(journal) {}
  // A derived destructor body runs before the base class's, so a parent records its own name ahead
  // of the children that are freed with it.
  ~Probe() override { journal_.freed.push_back(Name); }
  std::string Name;
  std::function<void(Probe&)> OnMove;

 protected:
  // The name is recorded before the callback runs, so sprites created inside the callback can only
  // appear after their creator in the journal.
  void DoMove(int moveCount) override {
    journal_.moved.push_back(Name);
    journal_.counts.push_back(moveCount);
    // Calling an empty std::function throws, so sprites without a callback skip it.
    if (OnMove) OnMove(*this);
  }
  void DoDraw() override { journal_.drawn.push_back(Name); }

 private:
  Journal& journal_;
};

std::string DrawOrder(const TSprite& parent) {
  std::vector<std::string> names;
  // The cast is unchecked: use this only on a parent whose children were all created as Probe.
  for (int i = 0; i < parent.DrawListCount(); ++i) names.push_back(static_cast<Probe*>(parent.DrawListItems(i))->Name);
  return Join(names);
}

std::string ChildOrder(const TSprite& parent) {
  std::vector<std::string> names;
  // Reads the child list, not the draw list, so it shows creation order whatever the depths are.
  // The cast has the same precondition as in DrawOrder.
  for (int i = 0; i < parent.Count(); ++i) names.push_back(static_cast<Probe*>(parent.Items(i))->Name);
  return Join(names);
}

// An entry whose single pattern is `picture`, built on surfaces like `like`.
std::unique_ptr<TPictureCollectionItem> MakeItem(const Surface& picture, const Surface& like, bool transparent = false,
                                                 TColor key = clBlack) {
  // The picture, the transparency flag and the key are set before Restore, so that it has them
  // when it builds the pattern. Sprites merely borrow the returned item through a raw pointer, so
  // callers declare it before the engine and keep it until the engine is gone.
  auto item = std::make_unique<TPictureCollectionItem>("probe");
  item->Picture = TDIB::FromSurface(picture);
  item->Transparent = transparent;
  item->TransparentColor = key;
  item->Restore(like);
  return item;
}

// The bounding box of the pixels that are not `background`.
TRect InkBox(const Surface& s, std::uint32_t background) {
  // Starts inside out, with the left edge at the surface width and the right edge at -1, so the
  // first inked pixel replaces all four sides. With no ink the box stays inside out and its width
  // is negative, which cannot match an expected size.
  TRect box{s.Width(), s.Height(), -1, -1};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.GetPixel(x, y) != background) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and bottom are exclusive: a single pixel at (3, 2) gives the box 3, 2, 4, 3.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

// ---- draw list ---------------------------------------------------------------------------------

// "+A" creates A under the root, "A=5" sets A's depth.
struct DepthCase {
  const char* what;
  // Steps separated by spaces and run left to right. A sprite has to be created before its depth
  // is set.
  const char* ops;
  // Names in draw-list order, the first one drawn on the left.
  const char* drawOrder;
};

// GoogleTest finds PrintTo through the argument's namespace and uses it to describe a failing
// parameter, instead of dumping the bytes of the struct.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.what << ": " << c.ops; }

class DepthInsertion : public testing::TestWithParam<DepthCase> {};

// Runs the steps on a fresh engine and compares both lists. Take "+A A=-1 +B +C C=1 +D": A moves
// to -1, B enters at 0 behind it, C enters before B, then leaves for the end at depth 1. D at 0
// goes before B, the first entry whose depth is not less, which gives "A D B C".
TEST_P(DepthInsertion, EntersBeforeTheFirstEntryWhoseDepthIsNotLess) {
  const DepthCase& c = GetParam();
  Journal journal;
  TSpriteEngine root;
  std::map<std::string, Probe*> sprites;
  std::vector<std::string> created;
  std::istringstream ops(c.ops);
  // Extraction with >> never yields an empty token, so reading op[0] below is valid.
  for (std::string op; ops >> op;) {
    if (op[0] == '+') {
      // The root owns the sprite; the map just finds it again by name for later depth changes.
      sprites[op.substr(1)] = new Probe(&root, op.substr(1), journal);
      created.push_back(op.substr(1));
    } else {
      const auto eq = op.find('=');
      // A name that was not created makes at() throw, so a typing error in the table fails the
      // case. std::stoi accepts the minus sign in steps such as "road=-20".
      sprites.at(op.substr(0, eq))->SetZ(std::stoi(op.substr(eq + 1)));
    }
  }
  EXPECT_EQ(DrawOrder(root), c.drawOrder) << c.what;
  EXPECT_EQ(ChildOrder(root), Join(created)) << "children stay in creation order";
}

// The fourth and fifth rows differ by one step. After "+A +B A=5 B=5" the list is B, A. Going to 6
// and back to 5 makes A enter again, before B; setting 5 on a sprite already at 5 leaves the order
// alone. The lambda numbers the cases case0 to case6, because test names may not hold the spaces
// and punctuation of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, DepthInsertion,
    testing::Values(DepthCase{"new sprites enter at depth 0, the latest first", "+A +B +C", "C B A"},
                    DepthCase{"the same depth again changes nothing", "+A +B A=0", "B A"},
                    DepthCase{"a depth change re-enters before the equal depths", "+A +B A=5 B=5", "B A"},
                    DepthCase{"leaving and coming back moves it in front of its equals", "+A +B A=5 B=5 A=6 A=5",
                              "A B"},
                    DepthCase{"setting the same non-zero depth twice keeps the place", "+A +B A=5 B=5 A=5", "B A"},
                    DepthCase{"a new sprite lands between lower and higher depths", "+A A=-1 +B +C C=1 +D", "A D B C"},
                    DepthCase{"the race field's creations",
                              "+road road=-20 +r1 r1=2 +r2 r2=2 +r3 r3=2 +r4 r4=2 +m1 m1=2 +m2 m2=2 +m3 m3=2 +m4 m4=2 "
                              "+s1 s1=-2 +s2 s2=-2 +s3 s3=-2",
                              "road s3 s2 s1 m4 m3 m2 m1 r4 r3 r2 r1"}),
    [](const testing::TestParamInfo<DepthCase>& param) { return "case" + std::to_string(param.index); });

// The tree is A and B under the root, B1 and B2 under B, and B1a under B1. Each level has its own
// draw list with the latest sprite first, so B2 comes before B1, and B1a follows its parent before
// the pass returns to A.
TEST(DrawPass, WalksTheDrawListAndThenEachSpritesOwnList) {
  Journal journal;
  TSpriteEngine root;
  Surface surface(64, 48);
  root.SetSurface(&surface);
  auto* a = new Probe(&root, "A", journal);
  auto* b = new Probe(&root, "B", journal);
  auto* b1 = new Probe(b, "B1", journal);
  auto* b2 = new Probe(b, "B2", journal);
  new Probe(b1, "B1a", journal);
  // Boxes need a size here: at the origin, a sprite of zero width or height has its right or
  // bottom edge at 0 and fails the overlap test.
  for (TSprite* s : {static_cast<TSprite*>(a), static_cast<TSprite*>(b)}) s->Width = s->Height = 4;
  a->SetZ(1);  // draw list: B, A
  for (int i = 0; i < b->Count(); ++i) b->Items(i)->Width = b->Items(i)->Height = 4;
  b1->Items(0)->Width = b1->Items(0)->Height = 4;
  // B is culled, but its children are still drawn.
  b->X = -100;
  // Positions add up along the parents, so B1 and B2 land at -100 + 100 = 0, and B1a, placed
  // relative to B1, is on the surface too.
  b1->X = 100;
  b2->X = 100;
  root.Draw();
  EXPECT_EQ(Join(journal.drawn), "B2 B1 B1a A");
  // Counts the sprites really drawn: B2, B1, B1a and A, without the culled B.
  EXPECT_EQ(root.DrawCount(), 4);

  // Emptied before each further pass, so that the comparison covers that pass alone.
  journal.drawn.clear();
  b->Visible = false;  // an invisible sprite hides its children too
  root.Draw();
  EXPECT_EQ(Join(journal.drawn), "A");

  journal.drawn.clear();
  root.SetSurface(nullptr);
  root.Draw();
  EXPECT_TRUE(journal.drawn.empty()) << "nothing is drawn without a surface";
}

// ---- move pass ---------------------------------------------------------------------------------

struct MoveCase {
  const char* stopped;  // the sprite whose moving flag is clear, or ""
  // The expected visiting order, with parents before their children and siblings in creation
  // order.
  const char* moved;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << "stopped '" << c.stopped << "'"; }

class MovePass : public testing::TestWithParam<MoveCase> {};

// Clearing the flag on A2 removes A2 and A2a from the pass, while its sibling A1 and the root's
// other child B still get their step.
TEST_P(MovePass, PreOrderSkippingAStoppedSpriteWithItsChildren) {
  Journal journal;
  TSpriteEngine root;
  std::map<std::string, Probe*> s;
  s["A"] = new Probe(&root, "A", journal);
  s["A1"] = new Probe(s["A"], "A1", journal);
  s["A2"] = new Probe(s["A"], "A2", journal);
  s["A2a"] = new Probe(s["A2"], "A2a", journal);
  s["B"] = new Probe(&root, "B", journal);
  // At depth -5 B would lead the draw list, yet the expected order has it last, after the whole of
  // A's subtree.
  s["B"]->SetZ(-5);  // depth has no say in the move order
  // at() makes an unknown name fail, where operator[] would add a null pointer and then
  // dereference it.
  if (*GetParam().stopped) s.at(GetParam().stopped)->Moved = false;
  root.Move(17);
  EXPECT_EQ(Join(journal.moved), GetParam().moved);
  for (int c : journal.counts) EXPECT_EQ(c, 17) << "every step gets the pass's move count";
}

INSTANTIATE_TEST_SUITE_P(Table, MovePass,
                         testing::Values(MoveCase{"", "A A1 A2 A2a B"}, MoveCase{"A2", "A A1 B"}, MoveCase{"A", "B"},
                                         MoveCase{"A2a", "A A1 A2 B"}));

TEST(MovePass, TakesTheChildCountBeforeVisitingTheChildren) {
  Journal journal;
  TSpriteEngine root;
  auto* a = new Probe(&root, "A", journal);
  new Probe(&root, "B", journal);
  // A's step adds a child of its own (visited in this pass: A's children are counted after its step)
  // and a sibling (not visited: the root counted its children before visiting A).
  bool added = false;
  // The flag limits the additions to the first pass. Without it the second pass would create
  // another pair of sprites and the expected order would not hold.
  a->OnMove = [&](Probe& self) {
    if (added) return;
    added = true;
    new Probe(&self, "A-child", journal);
    new Probe(&root, "late", journal);
  };
  // The root starts with two children, A and B, so "late" at index 2 lies past the count already
  // taken.
  root.Move(1);
  EXPECT_EQ(Join(journal.moved), "A A-child B");
  journal.moved.clear();
  // Now the root counts three children at the start, so "late" gets its step, last as the newest
  // sibling.
  root.Move(1);
  EXPECT_EQ(Join(journal.moved), "A A-child B late");
}

// ---- dead pass ---------------------------------------------------------------------------------

TEST(DeadPass, FreesTheQueuedSpritesLastQueuedFirst) {
  Journal journal;
  TSpriteEngine root;
  auto* a = new Probe(&root, "A", journal);
  auto* b = new Probe(&root, "B", journal);
  auto* c = new Probe(&root, "C", journal);
  new Probe(&root, "D", journal);
  a->Dead();
  c->Dead();
  b->Dead();
  // If this moved A to the end of the queue it would be freed first; the expected order shows that
  // it keeps its first place.
  a->Dead();  // queued once only
  EXPECT_EQ(root.Count(), 4) << "queuing frees nothing yet";
  // Works from the end of the queue A, C, B. The pointers a, b and c dangle from here on and are
  // not used again.
  root.Dead();
  EXPECT_EQ(Join(journal.freed), "B C A");
  // A freed sprite has to leave both of its parent's lists, or a later pass would follow a
  // dangling pointer.
  EXPECT_EQ(ChildOrder(root), "D");
  EXPECT_EQ(DrawOrder(root), "D");
  root.Dead();  // an empty queue frees nothing
  EXPECT_EQ(Join(journal.freed), "B C A");
}

TEST(DeadPass, AQueuedParentTakesItsQueuedChildrenWithIt) {
  Journal journal;
  TSpriteEngine root;
  auto* parent = new Probe(&root, "P", journal);
  auto* child = new Probe(parent, "P1", journal);
  auto* other = new Probe(&root, "Q", journal);
  auto* otherChild = new Probe(other, "Q1", journal);
  // The queue becomes P1, P, Q, Q1 and is worked through from the end. P1's own entry has to go
  // when P frees it, otherwise the pass would reach a sprite that no longer exists.
  child->Dead();
  parent->Dead();  // freed first, with its child
  other->Dead();
  otherChild->Dead();  // freed first, then its parent
  root.Dead();
  // One entry per sprite shows that none was freed twice. P stands before P1 since a parent's
  // destructor body runs before its children are released.
  EXPECT_EQ(Join(journal.freed), "Q1 Q P P1");
  EXPECT_EQ(root.Count(), 0);
}

// ---- screen rectangles and culling ---------------------------------------------------------------

struct RectCase {
  // The root's X and the sprite's own position; the sprite's world position is their sum.
  double rootX, x, y;
  // Expected top left corner on the surface, after truncation.
  int left, top;
  bool drawn;
};

void PrintTo(const RectCase& c, std::ostream* os) {
  *os << "root X " << c.rootX << ", sprite at (" << c.x << ", " << c.y << ")";
}

class Culling : public testing::TestWithParam<RectCase> {};

// With a 78 x 41 sprite on a 640 x 481 surface, a sprite is drawn when left < 640, left + 78 > 0,
// top < 481 and top + 41 > 0. Touching an edge is not enough, because right and bottom are
// exclusive.
TEST_P(Culling, RectangleStartsAtTheTruncatedWorldPositionAndOverlapsStrictly) {
  const RectCase& c = GetParam();
  Journal journal;
  TSpriteEngine root;
  Surface surface(640, 481);
  root.SetSurface(&surface);
  root.X = c.rootX;
  auto* racer = new Probe(&root, "R", journal);
  racer->Width = 78;
  racer->Height = 41;
  racer->X = c.x;
  racer->Y = c.y;
  const TRect r = racer->BoundsRect();
  EXPECT_EQ(r.Left, c.left);
  EXPECT_EQ(r.Top, c.top);
  // The size is added to the truncated corner, not truncated separately, so a fractional position
  // never makes the box a pixel wider or narrower.
  EXPECT_EQ(r.Width(), 78);
  EXPECT_EQ(r.Height(), 41);
  root.Draw();
  EXPECT_EQ(journal.drawn.size(), c.drawn ? 1u : 0u);
}

// At X -77.9 truncation gives -77, so the right edge is 1 and one column shows; floor would give
// -78 and cull it. Root 0.6 plus sprite 0.6 is 1.2, hence 1, while truncating each part first
// would give 0. At 1e300 a plain conversion to int is undefined in C++; the expected 1 << 30
// leaves room to add the width without overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, Culling,
    testing::Values(RectCase{0, -78, 140, -78, 140, false},      // left + width = 0
                    RectCase{0, -77, 140, -77, 140, true},       //
                    RectCase{0, -77.9, 140, -77, 140, true},     // truncation toward zero, not floor
                    RectCase{0, 639.9, 140, 639, 140, true},     //
                    RectCase{0, 640, 140, 640, 140, false},      // left = SW
                    RectCase{0, 10, -41, 10, -41, false},        // top + height = 0
                    RectCase{0, 10, -40.5, 10, -40, true},       //
                    RectCase{0, 10, 480, 10, 480, true},         //
                    RectCase{0, 10, 481, 10, 481, false},        // top = SH
                    RectCase{-100, 22, 140, -78, 140, false},    // the root's X shifts the world position
                    RectCase{-100, 23, 140, -77, 140, true},     //
                    RectCase{0.6, 0.6, 0.6, 1, 0, true},         // the sum is truncated, not each part
                    RectCase{-4800, 4990, 140, 190, 140, true},  //
                    RectCase{1e300, 0, 0, 1 << 30, 0, false}));  // far away saturates instead of overflowing

struct WrapCase {
  // Position of the sprite under a root that stays at its default place.
  double worldX, worldY;
  int left, top;
  bool drawn;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << "world (" << c.worldX << ", " << c.worldY << ")"; }

class TileWrap : public testing::TestWithParam<WrapCase> {};

// The period is the surface size plus the sprite size, here 640 + 341 = 981 across and 481 + 150 =
// 631 down. The truncated position is reduced to a remainder from 0 up to the period, and a
// remainder beyond the surface edge has one period taken off, so the sprite slides in from the
// other side.
TEST_P(TileWrap, PlacesATiledSpriteBetweenMinusItsSizeAndTheSurfaceEdge) {
  const WrapCase& c = GetParam();
  Journal journal;
  TSpriteEngine root;
  Surface surface(640, 481);
  root.SetSurface(&surface);
  auto* layer = new TImageSprite(&root);  // no image: only the placement is under test
  layer->Tile = true;
  layer->Width = 341;
  layer->Height = 150;
  layer->X = c.worldX;
  layer->Y = c.worldY;
  const TRect r = layer->BoundsRect();
  EXPECT_EQ(r.Left, c.left);
  EXPECT_EQ(r.Top, c.top);
  root.Draw();
  // A sprite without an image still counts as drawn when its box overlaps the surface, so the
  // count alone tells whether it was culled.
  EXPECT_EQ(root.DrawCount(), c.drawn ? 1 : 0);
}

// World X 682 exceeds 640, so it becomes 682 - 981 = -299. X -1 has the remainder 980, which goes
// back to -1. X -4800.5 is cut to -4800, and adding five periods gives 105. A remainder of exactly
// 640 is not moved, which leaves the sprite just outside and culled.
INSTANTIATE_TEST_SUITE_P(Table, TileWrap,
                         testing::Values(WrapCase{341, 0, 341, 0, true},      // skyline layer 1 at offset 0
                                         WrapCase{682, 0, -299, 0, true},     // layer 2
                                         WrapCase{1023, 0, 42, 0, true},      // layer 3
                                         WrapCase{640, 0, 640, 0, false},     // exactly SW: stays, culled
                                         WrapCase{641, 0, -340, 0, true},     // SW + 1: moves to 1 - w
                                         WrapCase{0, 0, 0, 0, true},          //
                                         WrapCase{-1, 0, -1, 0, true},        // negative remainder made positive
                                         WrapCase{-341, 0, 640, 0, false},    //
                                         WrapCase{981, 0, 0, 0, true},        // one period
                                         WrapCase{1621, 0, 640, 0, false},    //
                                         WrapCase{-4800.5, 0, 105, 0, true},  // truncated, then wrapped
                                         WrapCase{0, 481, 0, 481, false},     // the top wraps with SH and the height
                                         WrapCase{0, 482, 0, -149, true},     //
                                         WrapCase{0, -150, 0, 481, false}));

TEST(TileWrap, AnUntiledSpriteIsNotWrapped) {
  TSpriteEngine root;
  Surface surface(640, 481);
  root.SetSurface(&surface);
  auto* marker = new TImageSprite(&root);
  marker->Width = 22;
  marker->Height = 82;
  // With tiling on, the period would be 662 and the marker would show up at 4990 - 7 * 662 = 356;
  // untiled it stays far to the right and is culled.
  marker->X = 4990;
  EXPECT_EQ(marker->BoundsRect().Left, 4990);
  root.Draw();
  EXPECT_EQ(root.DrawCount(), 0);
}

// ---- image sprites -----------------------------------------------------------------------------

struct CentreCase {
  int boxW, boxH;
  int dx, dy;  // expected shift of a 4 x 3 image inside its box
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << "box " << c.boxW << " x " << c.boxH; }

class ImageCentring : public testing::TestWithParam<CentreCase> {};

// The shift is (box - image) / 2 on each axis, added to the truncated position. The image is not
// scaled, so a box smaller than the image gives a shift of zero or less and the ink still measures
// 4 x 3.
TEST_P(ImageCentring, DrawsTheImageCentredInItsBoxWithTruncatingDivision) {
  const CentreCase& c = GetParam();
  Surface surface(100, 80);
  // A known background lets InkBox tell the drawn pixels from the rest.
  surface.Fill(0);
  Surface picture(4, 3);
  picture.Fill(surface.MapColor(clRed));
  auto item = MakeItem(picture, surface);
  TSpriteEngine root;
  root.SetSurface(&surface);
  auto* sprite = new TImageSprite(&root);
  sprite->Image = item.get();
  // The fractions check that 10.7 and 12.2 become 10 and 12 before the shift is added.
  sprite->X = 10.7;
  sprite->Y = 12.2;
  sprite->Width = c.boxW;
  sprite->Height = c.boxH;
  root.Draw();
  const TRect ink = InkBox(surface, 0);
  EXPECT_EQ(ink.Left, 10 + c.dx);
  EXPECT_EQ(ink.Top, 12 + c.dy);
  EXPECT_EQ(ink.Width(), 4);
  EXPECT_EQ(ink.Height(), 3);
}

// A box 11 wide gives (11 - 4) / 2 = 3 with the odd pixel left over on the right. A box 3 wide
// gives -1 / 2, which C++ truncates to 0 where floor would give -1.
INSTANTIATE_TEST_SUITE_P(Table, ImageCentring,
                         testing::Values(CentreCase{4, 3, 0, 0}, CentreCase{10, 9, 3, 3}, CentreCase{11, 4, 3, 0},
                                         CentreCase{3, 2, 0, 0},    // -1 div 2 = 0
                                         CentreCase{1, 1, -1, -1},  // -3 div 2 = -1, -2 div 2 = -1
                                         CentreCase{78, 41, 37, 19}));

TEST(ImageSprite, BaseStepLeavesAnUnanimatedSpriteOnPatternZeroAndAdvancesAnAnimation) {
  Surface like(8, 8);
  Surface strip(8, 2);  // two 4 x 2 patterns: red, then blue
  strip.FillRect({0, 0, 4, 2}, like.MapColor(clRed));
  strip.FillRect({4, 0, 8, 2}, like.MapColor(clBlue));
  TPictureCollectionItem item("strip");
  item.Picture = TDIB::FromSurface(strip);
  // An 8 pixel wide strip cut into patterns of 4 gives the two patterns that the next check
  // requires.
  item.PatternWidth = 4;
  item.Restore(like);
  ASSERT_EQ(item.PatternCount(), 2);

  TSpriteEngine root;
  root.SetSurface(&like);
  auto* still = new TImageSprite(&root);  // the field's settings: count 0, speed 0, not looped
  auto* running = new TImageSprite(&root);
  for (auto* s : {still, running}) {
    s->Image = &item;
    s->Width = 4;
    s->Height = 2;
  }
  // Puts the second sprite on rows 4 and 5, clear of the first one on rows 0 and 1, so each can be
  // read back separately.
  running->Y = 4;
  running->AnimCount = 2;
  // The position advances by speed times move count: 5 * 0.25 = 1.25, then 3 * 0.25 more makes
  // 2.0. A quarter is exact in binary, so the sum meets the animation count exactly and wraps.
  running->AnimSpeed = 0.25;
  running->AnimLooped = true;
  root.Move(5);  // 1.25 -> pattern 1
  EXPECT_EQ(still->AnimPos, 0);
  EXPECT_EQ(still->DrawPattern(), 0);
  EXPECT_EQ(running->DrawPattern(), 1);
  root.Move(3);  // 2.0 wraps to 0
  EXPECT_EQ(running->DrawPattern(), 0);

  like.Fill(0);
  // Sets the position directly, so the draw shows pattern 1 independently of the move steps above.
  running->AnimPos = 1;
  root.Draw();
  EXPECT_EQ(like.GetPixel(0, 0), like.MapColor(clRed));
  EXPECT_EQ(like.GetPixel(0, 4), like.MapColor(clBlue));
}

// ---- background sprite -------------------------------------------------------------------------

// A chip whose every pixel is distinct and non-zero, so a wrong placement or a gap shows.
Surface MakeChip(int w, int h) {
  Surface chip(w, h);
  // Values run from 1 to 65535 in row order and then start again, so they fit 16 bits and never
  // equal a zero background. A 341 x 231 chip has 78771 pixels, so the pixel at (63, 192), number
  // 65535, is 1 again like the one at (0, 0).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) chip.SetPixel(x, y, static_cast<std::uint32_t>(1 + (x + w * y) % 65535));
  return chip;
}

// A remainder from 0 to n - 1 for positive n. The % operator takes the sign of v, so -1 % 341 is
// -1; adding 341 and reducing again gives 340.
int Mod(int v, int n) { return ((v % n) + n) % n; }

struct GridCase {
  double viewX, viewY;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << "view (" << c.viewX << ", " << c.viewY << ")"; }

class RoadGrid : public testing::TestWithParam<GridCase> {};

// The road stays at its own origin and the root is moved instead, as a scrolling view does. A map
// of one chip is repeated over the whole surface.
TEST_P(RoadGrid, CoversTheSurfaceWithOffsetsOfThePositionsSign) {
  const GridCase& c = GetParam();
  constexpr int CW = 341, CH = 231;
  Surface surface(640, 481);
  surface.Fill(0);
  const Surface chip = MakeChip(CW, CH);
  auto item = MakeItem(chip, surface);
  TSpriteEngine root;
  root.SetSurface(&surface);
  root.X = c.viewX;
  root.Y = c.viewY;
  auto* road = new TBackgroundSprite(&root);
  road->SetMapSize(1, 1);
  road->Image = item.get();
  road->SetZ(-20);
  road->Tile = true;

  // Truncated toward zero as the sprite rectangles are: a view at -342.9 counts as -342, and the
  // offset is -342 % 341 = -1.
  const int x0 = static_cast<int>(c.viewX), y0 = static_cast<int>(c.viewY);
  EXPECT_EQ(road->OfsX(), x0 % CW);
  EXPECT_EQ(road->OfsY(), y0 % CH);
  if (x0 < 0) {
    EXPECT_LE(road->OfsX(), 0);
  } else {
    EXPECT_GE(road->OfsX(), 0);
  }
  // A tiled background reports the surface itself as its rectangle, wherever the view is.
  EXPECT_EQ(road->BoundsRect().Left, 0);
  EXPECT_EQ(road->BoundsRect().Right, 640) << "a tiled road is never culled";

  root.Draw();
  EXPECT_EQ(root.DrawCount(), 1);
  // Differences are counted and checked once, since a check per pixel could print up to 307840
  // failures.
  int wrong = 0;
  for (int y = 0; y < 481; ++y)
    for (int x = 0; x < 640; ++x)
      if (surface.GetPixel(x, y) != chip.GetPixel(Mod(x - x0, CW), Mod(y - y0, CH))) ++wrong;
  EXPECT_EQ(wrong, 0) << "every pixel shows the chip at world position (x - x0, y - y0)";
}

// The values 340, 341 and -341 lie around one full chip width, where an offset off by one would
// show. View X 1000 leaves the offset 318, and -4800 leaves -26.
INSTANTIATE_TEST_SUITE_P(Table, RoadGrid,
                         testing::Values(GridCase{0, 0}, GridCase{1, 0}, GridCase{-1, 0}, GridCase{340, 0},
                                         GridCase{341, 0}, GridCase{-341, 0}, GridCase{-342.9, 0}, GridCase{1000, 0},
                                         GridCase{-4800, 0}, GridCase{123, -57}, GridCase{-700, 230}));

// The frame's clear is left out only when the road is sure to set every pixel: each way it could leave one
// as it was makes the surface count as not covered, and when it counts as covered, no pixel of a surface
// full of another colour survives the draw.
TEST(RoadGrid, TheSurfaceCountsAsCoveredOnlyWhenTheRoadSetsEveryPixel) {
  // Each value stands for one departure from a road that covers everything; None is the unchanged
  // road.
  enum Change { None, Transparent, Hidden, HiddenRoot, EmptyChip, Untiled, NoImage, NoSurface, TwoChipsOneBeyond };
  struct Case {
    Change change;
    bool covered;
  } cases[] = {{None, true},        {Transparent, false}, {Hidden, false},
               {HiddenRoot, false}, {EmptyChip, false},   {Untiled, false},
               {NoImage, false},    {NoSurface, false},   {TwoChipsOneBeyond, false}};
  for (const Case& c : cases) {
    Surface surface(640, 481);
    surface.Fill(0xF81F);
    const Surface chip = MakeChip(341, 231);
    // The key is passed in each case, but keying is switched on for Transparent alone.
    auto item = MakeItem(chip, surface, c.change == Transparent, TColor{0x000008});
    TSpriteEngine root;
    root.SetSurface(c.change == NoSurface ? nullptr : &surface);
    // Truncates to -123, which is why the pixel check below adds 123 to x.
    root.X = -123.5;
    auto* road = new TBackgroundSprite(&root);
    // The two cases that alter a second chip need a map two chips wide; the others keep a single
    // chip.
    road->SetMapSize(c.change == EmptyChip || c.change == TwoChipsOneBeyond ? 2 : 1, 1);
    if (c.change == EmptyChip) road->SetChip(1, 0, -1);
    // Pattern 1 does not exist in this item, so nothing guarantees that the second chip's area
    // gets painted.
    if (c.change == TwoChipsOneBeyond) road->SetChip(1, 0, 1);  // the picture has one pattern
    road->Image = c.change == NoImage ? nullptr : item.get();
    road->Tile = c.change != Untiled;
    road->Visible = c.change != Hidden;
    root.Visible = c.change != HiddenRoot;
    new TSprite(&root);  // a plain sprite beside it changes nothing
    // Asked before drawing, since the answer is meant to decide whether the surface has to be
    // cleared first. A failure prints the case by its number in the enum, from 0.
    EXPECT_EQ(root.SurfaceCovered(), c.covered) << "case " << c.change;
    // The uncovered cases end here, as they make no promise about pixels.
    if (!c.covered) continue;
    root.Draw();
    int wrong = 0;
    for (int y = 0; y < 481; ++y)
      for (int x = 0; x < 640; ++x) wrong += surface.GetPixel(x, y) != chip.GetPixel(Mod(x + 123, 341), Mod(y, 231));
    EXPECT_EQ(wrong, 0) << "pixels the road did not set";
  }
}

TEST(RoadGrid, AnUntiledMapDrawsOnceAtItsPlaceAndSkipsEmptyChips) {
  Surface surface(40, 30);
  surface.Fill(0);
  Surface strip(8, 3);  // patterns: 0 red, 1 blue
  strip.FillRect({0, 0, 4, 3}, surface.MapColor(clRed));
  strip.FillRect({4, 0, 8, 3}, surface.MapColor(clBlue));
  TPictureCollectionItem item("strip");
  item.Picture = TDIB::FromSurface(strip);
  item.PatternWidth = 4;
  item.Restore(surface);
  TSpriteEngine root;
  root.SetSurface(&surface);
  auto* map = new TBackgroundSprite(&root);
  map->Image = &item;
  // The map gets its size before single chips are set. Chip 0 is not assigned and is expected to
  // show pattern 0, the red one.
  map->SetMapSize(3, 1);
  map->SetChip(1, 0, 1);
  map->SetChip(2, 0, -1);
  map->X = 5;
  map->Y = 6;
  // Three chips of 4 pixels make the map 12 wide, and the empty last chip counts toward that
  // width.
  EXPECT_EQ(map->BoundsRect().Right, 5 + 12);
  root.Draw();
  EXPECT_EQ(surface.GetPixel(5, 6), surface.MapColor(clRed));
  EXPECT_EQ(surface.GetPixel(9, 6), surface.MapColor(clBlue));
  EXPECT_EQ(surface.GetPixel(13, 6), 0u) << "an empty chip draws nothing";
  // Ink ends after the second chip, at 5 + 2 * 4 = 13, though the rectangle reaches 17.
  EXPECT_EQ(InkBox(surface, 0).Right, 13);
  map->X = -12;  // right edge at 0: culled
  surface.Fill(0);
  root.Draw();
  EXPECT_EQ(root.DrawCount(), 0);
}

// ---- the component bound to the display --------------------------------------------------------

TEST(DXSpriteEngine, DrawsOnTheBackSurfaceOnlyWhileTheDisplayIsUp) {
  Journal journal;
  TDXDraw draw;
  // Declared after the display it is bound to, so it is destroyed before it.
  TDXSpriteEngine engine(draw);
  auto* probe = new Probe(&engine.Engine(), "P", journal);
  probe->Width = probe->Height = 10;

  engine.Draw();
  EXPECT_EQ(engine.Engine().GetSurface(), nullptr);
  EXPECT_TRUE(journal.drawn.empty()) << "nothing is drawn before the display initialises";

  // Binding happens inside the initialisation; the test never hands a surface to the engine
  // itself.
  draw.Initialize();
  // Stops the test on a null surface, because the comparison after it would also hold for two null
  // pointers.
  ASSERT_NE(draw.BackSurface(), nullptr);
  EXPECT_EQ(engine.Engine().GetSurface(), draw.BackSurface());
  const TRect view = engine.Engine().SurfaceRect();
  EXPECT_EQ(view.Left, 0);
  EXPECT_EQ(view.Top, 0);
  EXPECT_EQ(view.Right, 640);
  EXPECT_EQ(view.Bottom, 481);
  // Move and Draw are passed on to the inner engine, as the probe's journal entries show.
  engine.Move(3);
  engine.Draw();
  EXPECT_EQ(Join(journal.moved), "P");
  EXPECT_EQ(Join(journal.drawn), "P");

  draw.Finalize();
  EXPECT_EQ(engine.Engine().GetSurface(), nullptr);
  engine.Draw();
  // The count stays at the one draw made while the display was up.
  EXPECT_EQ(journal.drawn.size(), 1u) << "nothing is drawn after the display finalises";

  // A second initialisation has to bind the engine again, this time to the display's current back
  // surface.
  draw.Initialize();
  EXPECT_EQ(engine.Engine().GetSurface(), draw.BackSurface());
  engine.Draw();
  EXPECT_EQ(journal.drawn.size(), 2u);
  probe->Dead();
  engine.Dead();
  EXPECT_EQ(engine.Engine().Count(), 0);
}

}  // namespace

}  // namespace brimto

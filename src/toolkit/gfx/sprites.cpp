// The sprite layer's passes: move in pre-order, dead last-queued-first, draw in depth order with culling.
#include "toolkit/gfx/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brimto {

// ---- helpers -----------------------------------------------------------------------------------

int TruncToInt(double v) {
  // Saturated well inside the int range so that adding a box size can never overflow.
  constexpr double limit = 1 << 30;
  // NaN has to be caught first: both comparisons below are false for it, and converting it to int
  // is undefined.
  if (std::isnan(v)) return 0;
  if (v >= limit) return 1 << 30;
  if (v <= -limit) return -(1 << 30);
  return static_cast<int>(v);  // truncates toward zero
}

// Right and Bottom are exclusive, so rectangles that merely share an edge do not overlap.
bool OverlapRect(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

namespace {
// The tile wrap: v mod (extent + size), made non-negative, then moved left by one period when it lies
// beyond the extent, so a tiled sprite is placed between -size and extent.
int Wrap(int v, int extent, int size) {
  // With extent 640 and size 32 the period is 672: 650 becomes -22, -10 goes through 662 back to
  // -10, and 640 stays, just out of view.
  const int period = extent + size;
  if (period <= 0) return v;
  v %= period;
  if (v < 0) v += period;
  if (v > extent) v -= period;
  return v;
}

int PositiveMod(int v, int n) {
  // The remainder takes the sign of v, so -1 with n = 10 gives -1 and then 9. n must be above
  // zero.
  const int r = v % n;
  return r < 0 ? r + n : r;
}
}  // namespace

// ---- TSprite -----------------------------------------------------------------------------------

TSprite::TSprite(TSprite* parent) : parent_(parent) {
  // A sprite joins two lists of its parent: children_ in order of creation, which Move follows,
  // and drawList_ in order of depth, which Draw follows.
  if (parent_) {
    engine_ = parent_->engine_;
    parent_->children_.push_back(this);
    parent_->EnterDrawList(this);
  }
}

TSprite::TSprite(RootTag, TSpriteEngine* root) : engine_(root) {}

// The children go first, while the lists they remove themselves from still exist.
TSprite::~TSprite() {
  Clear();
  if (parent_) {
    parent_->LeaveDrawList(this);
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  // Leaving the queue here keeps the engine's Dead from deleting this sprite a second time. The
  // engine itself is excluded because its dead list is already destroyed when this base destructor
  // runs.
  if (engine_ && engine_ != this) engine_->Unqueue(this);
}

void TSprite::Clear() {
  // Each child takes itself out of our lists as it goes.
  while (!children_.empty()) delete children_.back();
}

void TSprite::EnterDrawList(TSprite* child) {
  // Before the first entry whose depth is not less: among equal depths the latest entered comes first.
  const auto at = std::lower_bound(drawList_.begin(), drawList_.end(), child->z_,
                                   [](const TSprite* s, int z) { return s->z_ < z; });
  // Entering depth 3 into depths 1, 3, 5 puts it ahead of the old 3, so it is drawn before, and
  // thus beneath, that one. The search relies on the list being sorted already.
  drawList_.insert(at, child);
}

void TSprite::LeaveDrawList(TSprite* child) {
  const auto it = std::find(drawList_.begin(), drawList_.end(), child);
  if (it != drawList_.end()) drawList_.erase(it);
}

void TSprite::SetZ(int z) {
  // Re-entering at the same depth would move the sprite ahead of its equals, so an unchanged depth
  // leaves the order alone.
  if (z == z_) return;
  if (parent_) {
    // The sprite leaves before z_ changes, since the binary search on re-entry needs a list in
    // depth order.
    parent_->LeaveDrawList(this);
    z_ = z;
    parent_->EnterDrawList(this);
  } else {
    z_ = z;
  }
}

double TSprite::WorldX() const { return parent_ ? parent_->WorldX() + X : X; }
double TSprite::WorldY() const { return parent_ ? parent_->WorldY() + Y : Y; }

// Positions are summed up the parents as doubles and truncated once, so 0.6 within 0.6 lands on
// pixel 1, not 0.
TRect TSprite::BoundsRect() const {
  const int left = TruncToInt(WorldX());
  const int top = TruncToInt(WorldY());
  return {left, top, left + Width, top + Height};
}

void TSprite::Move(int moveCount) {
  // A sprite that is not Moved also holds back its whole subtree.
  if (!Moved) return;
  DoMove(moveCount);
  // Children created by a child's step wait for the next pass.
  const std::size_t count = children_.size();
  // The size is tested again on each turn because a step may delete sprites and shorten the list.
  for (std::size_t i = 0; i < count && i < children_.size(); ++i) children_[i]->Move(moveCount);
}

void TSprite::Draw() {
  if (!Visible) return;
  // Culling skips this sprite's own drawing only; its children are still visited, as they may lie
  // outside its box.
  if (engine_ && engine_->GetSurface() && OverlapRect(engine_->SurfaceRect(), BoundsRect())) {
    DoDraw();
    ++engine_->drawCount_;
  }
  for (std::size_t i = 0; i < drawList_.size(); ++i) drawList_[i]->Draw();
}

void TSprite::Dead() {
  // The sprite is only queued, not deleted, so it can call this during its own move step; the
  // engine's Dead deletes it later.
  if (engine_ && engine_ != this) engine_->Queue(this);
}

void TSprite::DoMove(int) {}
void TSprite::DoDraw() {}

namespace {
std::uint64_t KeyOf(double v) {
  // memcpy, not std::bit_cast, which the browser build's library lacks.
  std::uint64_t bits;
  // Keys hold the exact bits, so any change of position shows, even one too small to move a pixel.
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
std::uint64_t KeyOf(int v) { return static_cast<std::uint32_t>(v); }
std::uint64_t KeyOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

void TSprite::AppendDrawKey(std::vector<std::uint64_t>& key) const {
  AppendOwnDrawKey(key);
  if (!Visible) return;  // nothing below an invisible sprite is drawn
  // The number of children precedes their keys, so trees of different shape do not run together
  // into the same sequence.
  key.push_back(drawList_.size());
  for (const TSprite* child : drawList_) child->AppendDrawKey(key);
}

void TSprite::AppendOwnDrawKey(std::vector<std::uint64_t>& key) const {
  key.insert(key.end(), {KeyOf(this), KeyOf(X), KeyOf(Y), KeyOf(Width), KeyOf(Height), KeyOf(z_), Visible ? 1u : 0u});
}

// ---- TImageSprite ------------------------------------------------------------------------------

int TImageSprite::DrawPattern() const { return AnimStart + static_cast<int>(AnimPos); }

TRect TImageSprite::BoundsRect() const {
  int left = TruncToInt(WorldX());
  int top = TruncToInt(WorldY());
  // DoDraw places the image by this same rectangle, so culling and drawing agree on where a tiled
  // sprite is.
  if (Tile && Engine()) {
    const TRect view = Engine()->SurfaceRect();
    left = Wrap(left, view.Width(), Width);
    top = Wrap(top, view.Height(), Height);
  }
  return {left, top, left + Width, top + Height};
}

void TImageSprite::DoMove(int moveCount) {
  if (AnimCount <= 0 || AnimSpeed == 0) return;
  AnimPos += AnimSpeed * moveCount;
  if (AnimLooped) {
    // fmod keeps the sign, so running backwards needs the correction: with 4 frames, -0.5 becomes
    // 3.5.
    AnimPos = std::fmod(AnimPos, AnimCount);
    if (AnimPos < 0) AnimPos += AnimCount;
  } else if (AnimPos >= AnimCount) {
    AnimPos = AnimCount - 1;
    // A zero speed makes the test at the top return from now on, leaving the animation on its last
    // frame.
    AnimSpeed = 0;
  } else if (AnimPos < 0) {
    AnimPos = 0;
    AnimSpeed = 0;
  }
}

void TImageSprite::AppendOwnDrawKey(std::vector<std::uint64_t>& key) const {
  TSprite::AppendOwnDrawKey(key);
  // The pattern goes in rather than AnimPos, so progress within one frame does not change the key.
  key.insert(key.end(), {KeyOf(Image), KeyOf(DrawPattern()), Tile ? 1u : 0u});
}

void TImageSprite::DoDraw() {
  if (!Image) return;
  const TRect r = BoundsRect();
  // Centred in the box; the divisions truncate toward zero.
  const int x = r.Left + (Width - Image->Width()) / 2;
  // An image larger than its box overhangs it: 20 high in a box of 15 starts at Top - 2, as -5 / 2
  // is -2.
  const int y = r.Top + (Height - Image->Height()) / 2;
  Image->Draw(*Engine()->GetSurface(), x, y, DrawPattern());
}

// ---- TBackgroundSprite -------------------------------------------------------------------------

void TBackgroundSprite::SetMapSize(int width, int height) {
  mapWidth_ = std::max(width, 0);
  mapHeight_ = std::max(height, 0);
  // Resizing discards the old chips and sets each cell to pattern 0. The cast widens the product
  // before it could overflow an int.
  map_.assign(static_cast<std::size_t>(mapWidth_) * mapHeight_, 0);
  ++mapEdits_;
}

int TBackgroundSprite::Chips(int x, int y) const {
  // Outside the map the answer is -1, which DoDraw treats as a cell with nothing to draw.
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return -1;
  return map_[static_cast<std::size_t>(y) * mapWidth_ + x];
}

void TBackgroundSprite::SetChip(int x, int y, int pattern) {
  if (x < 0 || y < 0 || x >= mapWidth_ || y >= mapHeight_) return;
  map_[static_cast<std::size_t>(y) * mapWidth_ + x] = pattern;
  // The draw key carries this counter in place of the map's contents, so a change to map_ that
  // skips it would go unnoticed there.
  ++mapEdits_;
}

int TBackgroundSprite::OfsX() const {
  const int cw = Image ? Image->Width() : 0;
  return cw > 0 ? TruncToInt(WorldX()) % cw : 0;
}

int TBackgroundSprite::OfsY() const {
  const int ch = Image ? Image->Height() : 0;
  return ch > 0 ? TruncToInt(WorldY()) % ch : 0;
}

TRect TBackgroundSprite::BoundsRect() const {
  // A tiled map repeats across the whole surface, so its bounds are the surface and it is never
  // culled for its position.
  if (Tile && Engine()) return Engine()->SurfaceRect();
  const int left = TruncToInt(WorldX());
  const int top = TruncToInt(WorldY());
  const int cw = Image ? Image->Width() : 0;
  const int ch = Image ? Image->Height() : 0;
  return {left, top, left + cw * mapWidth_, top + ch * mapHeight_};
}

void TBackgroundSprite::AppendOwnDrawKey(std::vector<std::uint64_t>& key) const {
  TSprite::AppendOwnDrawKey(key);
  key.insert(key.end(), {KeyOf(Image), Tile ? 1u : 0u, mapEdits_});
}

void TBackgroundSprite::DoDraw() {
  if (!Image || mapWidth_ == 0 || mapHeight_ == 0) return;
  const int cw = Image->Width();
  const int ch = Image->Height();
  if (cw <= 0 || ch <= 0) return;
  Surface& surface = *Engine()->GetSurface();
  const int x0 = TruncToInt(WorldX());
  const int y0 = TruncToInt(WorldY());

  if (!Tile) {
    for (int my = 0; my < mapHeight_; ++my)
      for (int mx = 0; mx < mapWidth_; ++mx) {
        const int chip = Chips(mx, my);
        if (chip >= 0) Image->Draw(surface, x0 + mx * cw, y0 + my * ch, chip);
      }
    return;
  }

  const TRect view = Engine()->SurfaceRect();
  // The offset lies between -cw and cw, both excluded, so the loops start one column early and run
  // past the edge. A 640 wide view with 32 wide chips gives dW = 22, columns -1 to 22.
  const int dW = (view.Width() + cw) / cw + 1;
  const int dH = (view.Height() + ch) / ch + 1;
  const int ofsX = OfsX();  // remainders keep the sign of the position
  const int ofsY = OfsY();
  // Screen column cx shows map column cx - x0 / cw (wrapped into the map).
  const int baseCol = x0 / cw;
  const int baseRow = y0 / ch;
  for (int cy = -1; cy <= dH; ++cy)
    for (int cx = -1; cx <= dW; ++cx) {
      // With x0 = 70 and cw = 32, baseCol is 2 and ofsX is 6: screen column 2 is drawn at 70 and
      // shows map column 0, while column 0 shows map column -2, wrapped to 8 in a map of 10.
      const int chip = Chips(PositiveMod(cx - baseCol, mapWidth_), PositiveMod(cy - baseRow, mapHeight_));
      if (chip >= 0) Image->Draw(surface, cx * cw + ofsX, cy * ch + ofsY, chip);
    }
}

bool TBackgroundSprite::CoversSurface() const {
  if (!Tile || !Image || !Image->Built() || Image->Transparent || Image->Width() <= 0 || Image->Height() <= 0 ||
      map_.empty() || !Engine() || !Engine()->GetSurface())
    return false;
  // An invisible ancestor keeps this sprite from being drawn, so it covers nothing then.
  for (const TSprite* s = this; s; s = s->Parent())
    if (!s->Visible) return false;
  const int patterns = Image->PatternCount();
  // One empty cell or a pattern number outside the image is enough to deny cover.
  return std::all_of(map_.begin(), map_.end(), [patterns](int chip) { return chip >= 0 && chip < patterns; });
}

// ---- TSpriteEngine -----------------------------------------------------------------------------

TSpriteEngine::TSpriteEngine() : TSprite(RootTag{}, this) {}

TSpriteEngine::~TSpriteEngine() {
  // The children still reach this engine's dead list while they go.
  Clear();
}

void TSpriteEngine::SetSurface(Surface* surface) {
  surface_ = surface;
  surfaceRect_ = surface ? surface->ClientRect() : TRect{};
}

void TSpriteEngine::AppendOwnDrawKey(std::vector<std::uint64_t>& key) const {
  TSprite::AppendOwnDrawKey(key);
  key.insert(key.end(), {KeyOf(surface_), KeyOf(surfaceRect_.Right), KeyOf(surfaceRect_.Bottom)});
}

void TSpriteEngine::Draw() {
  // The count starts afresh with each drawing; TSprite::Draw raises it for sprites that pass
  // culling.
  drawCount_ = 0;
  if (!surface_ || !Visible) return;
  for (int i = 0; i < DrawListCount(); ++i) DrawListItems(i)->Draw();
}

bool TSpriteEngine::SurfaceCovered() const {
  // Only the engine's direct children are considered; a background nested deeper does not count as
  // cover.
  for (int i = 0; i < DrawListCount(); ++i)
    if (const auto* background = dynamic_cast<const TBackgroundSprite*>(DrawListItems(i)))
      if (background->CoversSurface()) return true;
  return false;
}

void TSpriteEngine::Dead() {
  // The list is read anew on each turn because a deletion can remove further entries from it.
  while (!deadList_.empty()) {
    TSprite* sprite = deadList_.back();
    deadList_.pop_back();
    delete sprite;  // also unqueues any of its descendants still waiting
  }
}

void TSpriteEngine::Queue(TSprite* sprite) {
  // A sprite queued twice is entered once and keeps its first place.
  if (std::find(deadList_.begin(), deadList_.end(), sprite) == deadList_.end()) deadList_.push_back(sprite);
}

void TSpriteEngine::Unqueue(TSprite* sprite) { std::erase(deadList_, sprite); }

// ---- TDXSpriteEngine ---------------------------------------------------------------------------

TDXSpriteEngine::TDXSpriteEngine(TDXDraw& draw) : draw_(draw), engine_(std::make_unique<TSpriteEngine>()) {
  notifyId_ = draw_.RegisterNotifyEvent([this](TDXDrawNotifyType type) { Notify(type); });
  // If the display is already initialised, its surface is taken at once instead of waiting for the
  // next notification.
  if (draw_.Initialized()) engine_->SetSurface(draw_.BackSurface());
}

// The registered callback holds this object's pointer, so it must be withdrawn before the object
// goes.
TDXSpriteEngine::~TDXSpriteEngine() { draw_.UnregisterNotifyEvent(notifyId_); }

void TDXSpriteEngine::Notify(TDXDrawNotifyType type) {
  // The back surface can be a new one after every initialisation or restore.
  engine_->SetSurface(type == TDXDrawNotifyType::Finalize ? nullptr : draw_.BackSurface());
}

void TDXSpriteEngine::Draw() {
  if (draw_.Initialized()) engine_->Draw();
}

}  // namespace brimto

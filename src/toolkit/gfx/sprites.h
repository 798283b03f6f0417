// The sprite layer: a tree of sprites with move, dead and draw passes, depth order, culling and tiling.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/surface.h"

namespace brimto {

class TSpriteEngine;

// A sprite owns its children; deleting one takes it out of its parent's lists.
class TSprite {
 public:
  // Appends the sprite to the parent's children and enters it in the parent's draw list with depth 0.
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  TSprite* Parent() const { return parent_; }
  TSpriteEngine* Engine() const { return engine_; }

  // Children in creation order.
  int Count() const { return static_cast<int>(children_.size()); }
  TSprite* Items(int index) const { return children_.at(index); }
  // Children in draw order (depth ascending).
  int DrawListCount() const { return static_cast<int>(drawList_.size()); }
  TSprite* DrawListItems(int index) const { return drawList_.at(index); }
  // Frees every child.
  void Clear();

  // Position relative to the parent, in world pixels.
  double X = 0;
  double Y = 0;
  // The box.
  int Width = 0;
  int Height = 0;
  bool Moved = true;
  bool Visible = true;

  int Z() const { return z_; }
  // A new depth takes the sprite out of the parent's draw list and enters it again; the same depth does nothing.
  void SetZ(int z);

  double WorldX() const;
  double WorldY() const;
  // The screen rectangle: world position truncated toward zero, box size.
  virtual TRect BoundsRect() const;

  // Runs this sprite's step, then its children's moves, when Moved is set.
  void Move(int moveCount);
  // Draws this sprite unless culled, then the sprites of its draw list; nothing when not Visible.
  virtual void Draw();
  // Queues the sprite for the engine's dead pass.
  void Dead();

  // Appends what the draw pass of this sprite and its draw list reads, as plain numbers: two trees with
  // equal keys draw the same pixels.
  void AppendDrawKey(std::vector<std::uint64_t>& key) const;

 protected:
  virtual void DoMove(int moveCount);
  virtual void DoDraw();
  // This sprite's own part of the key.
  virtual void AppendOwnDrawKey(std::vector<std::uint64_t>& key) const;

 private:
  friend class TSpriteEngine;
  struct RootTag {};
  TSprite(RootTag, TSpriteEngine* root);  // the root of a tree
  void EnterDrawList(TSprite* child);
  void LeaveDrawList(TSprite* child);

  TSprite* parent_ = nullptr;
  TSpriteEngine* engine_ = nullptr;
  std::vector<TSprite*> children_;
  std::vector<TSprite*> drawList_;
  int z_ = 0;
};

// Screen position of one axis: truncation toward zero, saturated to the int range.
int TruncToInt(double v);
// Rectangles overlap: all four comparisons strict.
bool OverlapRect(const TRect& a, const TRect& b);

// A sprite that draws one pattern of a catalogue entry, centred in its box; tiled ones wrap around the surface.
class TImageSprite : public TSprite {
 public:
  using TSprite::TSprite;

  TPictureCollectionItem* Image = nullptr;
  bool Tile = false;

  // Animation: the pattern drawn is AnimStart + the whole part of AnimPos.
  int AnimCount = 0;
  double AnimSpeed = 0;
  double AnimPos = 0;
  int AnimStart = 0;
  bool AnimLooped = false;

  int DrawPattern() const;
  TRect BoundsRect() const override;

 protected:
  // The base step: advances the animation.
  void DoMove(int moveCount) override;
  void DoDraw() override;
  void AppendOwnDrawKey(std::vector<std::uint64_t>& key) const override;
};

// A map of image chips repeated over the surface.
class TBackgroundSprite : public TSprite {
 public:
  using TSprite::TSprite;

  TPictureCollectionItem* Image = nullptr;
  bool Tile = false;

  // Resizes the map; every chip then holds pattern 0.
  void SetMapSize(int width, int height);
  int MapWidth() const { return mapWidth_; }
  int MapHeight() const { return mapHeight_; }
  // The pattern of a chip; negative: an empty chip. Outside the map: -1.
  int Chips(int x, int y) const;
  void SetChip(int x, int y, int pattern);

  // Grid offsets: the world position's remainders by the chip size, with the position's sign.
  int OfsX() const;
  int OfsY() const;
  // Tiled: the whole surface, so it is never culled.
  TRect BoundsRect() const override;
  // Its draw sets every pixel of the engine's surface: tiled, shown, every chip an opaque pattern.
  bool CoversSurface() const;

 protected:
  void DoDraw() override;
  void AppendOwnDrawKey(std::vector<std::uint64_t>& key) const override;

 private:
  int mapWidth_ = 0;
  int mapHeight_ = 0;
  std::vector<int> map_;
  std::uint64_t mapEdits_ = 0;  // counts changes to the map, for the draw key
};

// The root of the tree: its own position is the view offset. It draws onto its surface.
class TSpriteEngine : public TSprite {
 public:
  TSpriteEngine();
  ~TSpriteEngine() override;

  // The surface drawn on and its visible rectangle (the surface's own rectangle); none: nothing is drawn.
  void SetSurface(Surface* surface);
  Surface* GetSurface() const { return surface_; }
  TRect SurfaceRect() const { return surfaceRect_; }

  void Draw() override;
  // The dead pass: frees the queued sprites, last queued first.
  void Dead();

  // Sprites drawn by the last draw pass.
  int DrawCount() const { return drawCount_; }
  // Some background sprite of the top level draws over every pixel of the surface, so whatever the surface
  // held before the draw pass cannot show (a clear before it would change nothing).
  bool SurfaceCovered() const;

 protected:
  void AppendOwnDrawKey(std::vector<std::uint64_t>& key) const override;

 private:
  friend class TSprite;
  void Queue(TSprite* sprite);
  void Unqueue(TSprite* sprite);

  Surface* surface_ = nullptr;
  TRect surfaceRect_{};
  std::vector<TSprite*> deadList_;
  int drawCount_ = 0;
};

// The sprite engine component: its engine draws on the display's back surface while the display is up.
// The display must outlive it.
class TDXSpriteEngine {
 public:
  explicit TDXSpriteEngine(TDXDraw& draw);
  ~TDXSpriteEngine();
  TDXSpriteEngine(const TDXSpriteEngine&) = delete;
  TDXSpriteEngine& operator=(const TDXSpriteEngine&) = delete;

  TDXDraw& DXDraw() const { return draw_; }
  TSpriteEngine& Engine() { return *engine_; }

  void Move(int moveCount) { engine_->Move(moveCount); }
  void Dead() { engine_->Dead(); }
  // Nothing while the display is not initialised.
  void Draw();

 private:
  void Notify(TDXDrawNotifyType type);
  TDXDraw& draw_;
  std::unique_ptr<TSpriteEngine> engine_;
  int notifyId_ = 0;
};

}  // namespace brimto

// Vaulter UI — the draw list: the whole UI of a frame as triangles, grouped into batches.
//
// Building the list is plain CPU work (no GL), so it runs headless and in the benchmark; the UI renderer only
// uploads and draws it. A batch is a run of triangles with one sprite texture and one clip rectangle; glyphs and
// procedural shapes need no sprite texture, so they never break a batch. Colours are straight alpha here; the
// shader premultiplies, and sprite textures are uploaded premultiplied, so blending is (1, 1 − srcAlpha) throughout.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class Sprite;

/// How the fragment shader colours a vertex's triangles.
enum class DrawMode : uint8_t {
  Textured = 0,  // sprite texture (or white) × colour
  Glyph = 1,     // glyph atlas coverage × colour; uv in atlas pixels
  Shape = 2,     // sprite texture × colour × rounded-box coverage (corner radius, soft edge for shadows)
  Solid = 3,       // colour only (no texture, so it never needs a batch of its own)
  ShapeSolid = 4,  // colour × rounded-box coverage
};

struct UIVertex {
  float x, y;        // screen pixels
  float u, v;        // texture coordinates (atlas pixels for glyphs)
  uint8_t r, g, b, a;
  float mode;
  float lx, ly;      // Shape: position relative to the shape's centre, in its own units
  float hw, hh;      // Shape: half size
  float radius;      // Shape: corner radius
  float softness;    // Shape: 0 for a crisp anti-aliased edge, >0 for a blur of that width (shadows)
};

struct UIBatch {
  const Sprite* sprite = nullptr;  // null: white
  bool clipped = false;
  Rect clipRect;                   // screen pixels
  uint32_t firstIndex = 0, indexCount = 0;
};

class UIDrawList {
 public:
  void Clear();
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }
  const Sprite* currentSprite() const { return sprite_; }

  /// Sets the texture and clip for the geometry that follows (starts a new batch when they change).
  void SetState(const Sprite* sprite, bool clipped, const Rect& clip);
  /// Adds a vertex and returns its index (for AddTriangle).
  uint32_t AddVertex(const UIVertex& v);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  /// A quad from four vertices in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
  const Sprite* sprite_ = nullptr;
  bool clipped_ = false;
  Rect clip_;
};

/// What a Graphic gets to add its geometry: its node (transform, alpha, clip) and the list.
class UIMeshContext {
 public:
  UIMeshContext(const UINode& node, UIDrawList& list) : node_(node), list_(list) {}
  const UINode& node() const { return node_; }
  UIDrawList& list() { return list_; }
  Vector2 ToScreen(Vector2 local) const { return node_.toScreen.Apply(local); }
  /// Colour with the group alpha applied.
  Color Final(Color c) const { return {c.r, c.g, c.b, c.a * node_.alpha}; }

  /// Selects the texture for what follows, with the node's clip. Null draws plain colour, which keeps whatever
  /// texture the batch has (so plain panels between sprites of one atlas do not split the batch).
  void Use(const Sprite* sprite);
  /// A local rectangle with texture coordinates uv (x, y, width, height in 0…1).
  void Rectangle(const Rect& local, const Rect& uv, Color color);
  /// A polygon, drawn as a fan around its first point, with per-point texture coordinates. With `shapeBox` the
  /// polygon is also cut to that rounded box (a radial fill of a round button).
  void Polygon(const Vector2* local, const Vector2* uv, int count, Color color, const Rect* shapeBox = nullptr,
               float radius = 0);
  /// A rounded box centred in `local` (radius clamped to half the smaller side; the circle is radius = half size),
  /// textured with the current sprite over uv. softness > 0 blurs the edge over that many units (drop shadows).
  void RoundedBox(const Rect& local, float radius, float softness, const Rect& uv, Color color);
  /// One glyph quad: `local` in the element's units, `atlasPx` the glyph's rectangle in atlas pixels (top-left
  /// origin), snapped to whole screen pixels when the element is not rotated.
  void Glyph(const Rect& local, const Rect& atlasPx, Color color);

 private:
  UIVertex Vertex(Vector2 local, Vector2 uv, Color c, DrawMode mode) const;
  const UINode& node_;
  UIDrawList& list_;
  bool textured_ = true;
};

/// Fills `out` with the UI of `tree` (every visible graphic in draw order), from node `firstNode` on: what comes
/// before a full-screen opaque picture is hidden by it (covers_screen.h).
void BuildDrawList(const UITree& tree, UIDrawList& out, size_t firstNode = 0);

}  // namespace engine::ui

// Vaulter UI — the draw list: the whole UI of a frame as triangles, grouped into batches.
//
// Building the list is plain CPU work (no GL), so it runs headless and in the benchmark; the UI renderer only
// uploads and draws it. A batch is a run of triangles drawn the same way (one DrawMode, so one shader), with one
// sprite texture (modes that sample one) and one clip rectangle. Each mode has a shader of its own because a
// software renderer runs both sides of every branch: one shader for everything made every glyph pay for a sprite
// lookup and every picture for the rounded-box maths. Glyphs and plain colour need no sprite, so runs of text and
// panels of different pictures' widgets still join up. A triangle joins the first batch drawn its way that comes
// after everything it overlaps, so widgets side by side share their draws even when each is a shadow, a panel and a
// text on it (a draw costs the software renderer's calling thread as much as thousands of pixels do); what
// overlaps keeps its order. Colours are straight alpha here; the shaders premultiply, and sprite textures
// are uploaded premultiplied, so blending is (1, 1 − srcAlpha) throughout.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

class Sprite;

/// How a batch's triangles are coloured; each mode is a shader of its own.
enum class DrawMode : uint8_t {
  Textured = 0,    // sprite texture × colour
  Glyph = 1,       // glyph atlas coverage × colour; uv in atlas pixels
  Shape = 2,       // sprite texture × colour × rounded-box coverage (corner radius, soft edge for shadows)
  Solid = 3,       // colour only
  ShapeSolid = 4,  // colour × rounded-box coverage
};
constexpr int kDrawModeCount = 5;
/// True for the modes that read the batch's sprite texture.
constexpr bool SamplesSprite(DrawMode m) { return m == DrawMode::Textured || m == DrawMode::Shape; }

struct UIVertex {
  float x, y;        // screen pixels
  float u, v;        // texture coordinates (atlas pixels for glyphs)
  uint8_t r, g, b, a;
  float mode;        // the DrawMode of its batch (kept for inspection; the shader is chosen per batch)
  float lx, ly;      // Shape: position relative to the shape's centre, in its own units
  float hw, hh;      // Shape: half size
  float radius;      // Shape: corner radius
  float softness;    // Shape: 0 for a crisp anti-aliased edge, >0 for a blur of that width (shadows)
};

struct UIBatch {
  DrawMode mode = DrawMode::Solid;
  const Sprite* sprite = nullptr;  // the texture of Textured and Shape batches; null for the other modes
  bool clipped = false;
  Rect clipRect;                   // screen pixels
  uint32_t firstIndex = 0, indexCount = 0;
  bool opaqueColours = true;       // every vertex at full alpha (with an opaque picture it needs no blending)
  // Each texel of its texture covers exactly one pixel (glyphs snapped to whole pixels, a picture at its own size
  // on whole pixels): sampling the nearest texel gives what filtering would, for less work.
  bool texelAligned = false;
};

class UIDrawList {
 public:
  void Clear();
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  /// The triangles batch by batch (each batch's run of them at its firstIndex), once Finish has run.
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }

  /// Sets how the geometry that follows is drawn. The sprite counts only for the modes that sample it, and
  /// `texelAligned` only for the ones that sample a texture.
  void SetState(DrawMode mode, const Sprite* sprite, bool clipped, Rect clip, bool texelAligned = false);
  /// Adds a vertex and returns its index (for AddTriangle).
  uint32_t AddVertex(const UIVertex& v);
  /// Adds a triangle to the first batch drawn the current way that nothing it overlaps is drawn after (a new batch
  /// when there is none).
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  /// Lays the batches' triangles out one batch after another in indices() (BuildDrawList does it).
  void Finish();
  /// A quad from four vertices in order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);

  /// Texts bake at most this many glyph outlines into the atlas while one list is built (a fading text needs new
  /// ones every frame); past that they draw the outline's copies one by one, which looks the same.
  static constexpr int kOutlineBakesPerList = 64;
  /// Takes one bake from what is left for this list; false when none is.
  bool TakeOutlineBake();

 private:
  int outlineBakesLeft_ = kOutlineBakesPerList;
  // Which batches a triangle would overlap is read from a grid of screen cells, each holding the latest batch that
  // reaches it (by its triangles' bounds).
  static constexpr int kCellPixels = 32, kGridCells = 80;
  /// The batch for what lies within these screen bounds, drawn the current way (see AddTriangle).
  int Place(float minX, float minY, float maxX, float maxY);
  void Append(int batch, uint32_t a, uint32_t b, uint32_t c);
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UIBatch> batches_;
  std::vector<std::vector<uint32_t>> batchIndices_;  // while building, each batch's triangles (kept for their room)
  std::vector<std::pair<UIBatch, std::vector<int>>> batchesOfState_;  // each way of drawing and its batches, in order
  std::vector<int> reached_ = std::vector<int>(kGridCells * kGridCells, -1);
  UIBatch state_;                                    // what SetState chose, for the triangles that follow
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

  /// Selects the texture for what follows; null draws plain colour.
  void Use(const Sprite* sprite);
  /// A local rectangle with texture coordinates uv (x, y, width, height in 0…1).
  void Rectangle(const Rect& local, const Rect& uv, Color color);
  /// A polygon, drawn as a fan around its first point, with per-point texture coordinates. With `shapeBox` the
  /// polygon is also cut to that rounded box (a radial fill of a round button).
  void Polygon(const Vector2* local, const Vector2* uv, int count, Color color, const Rect* shapeBox = nullptr,
               float radius = 0);
  /// A rounded box centred in `local` (radius clamped to half the smaller side; the circle is radius = half size),
  /// textured with the current sprite over uv. softness > 0 blurs the edge over that many units (drop shadows).
  /// Only its rim runs the shape shader; the inside is drawn flat, after the rim or, with `interiorFirst`, before
  /// it (a shadow: its rim then joins the batch of the box's rim drawn over it).
  void RoundedBox(const Rect& local, float radius, float softness, const Rect& uv, Color color,
                  bool interiorFirst = false);
  /// One glyph quad: `local` in the element's units, `atlasPx` the glyph's rectangle in atlas pixels (top-left
  /// origin), snapped to whole screen pixels when the element is not rotated.
  void Glyph(const Rect& local, const Rect& atlasPx, Color color);
  /// The screen pixel a glyph quad whose bottom-left corner lies at `local` starts at when snapped (see Glyph).
  Vector2 SnappedCorner(Vector2 local) const;
  /// A glyph quad already in whole screen pixels (`screen`), in `color` as given: the element's alpha is not applied
  /// again (a baked outline holds it).
  void GlyphInPixels(const Rect& screen, const Rect& atlasPx, Color color);

 private:
  /// The mode a primitive of `mode` is drawn in with the current texture (plain colour without one); starts its
  /// batch.
  DrawMode Begin(DrawMode mode);
  UIVertex Vertex(Vector2 local, Vector2 uv, Color c, DrawMode mode) const;
  const UINode& node_;
  UIDrawList& list_;
  const Sprite* sprite_ = nullptr;
};

/// Fills `out` with the UI of `tree` (every visible graphic in draw order), from node `firstNode` on: what comes
/// before a full-screen opaque picture is hidden by it (covers_screen.h).
void BuildDrawList(const UITree& tree, UIDrawList& out, size_t firstNode = 0);

}  // namespace engine::ui

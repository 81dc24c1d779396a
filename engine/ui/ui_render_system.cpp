/*
 * Draws the UI once per frame: it builds the tree, turns it into batches, uploads the geometry,
 * the glyph atlas and any new or changed sprite textures, then issues one draw call per non-empty
 * batch. Buffers and programs are created by the first OnRender that has something to draw; if
 * that fails, the failure is remembered and no UI is drawn from then on. HidesScreen may run
 * earlier in the frame, and OnRender then reuses the tree and covering node it found.
 */
#include "engine/ui/ui_render_system.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/core/input.h"
#include "engine/ui/covers_screen.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_programs.h"

namespace engine::ui {

// The GL objects behind the system. Sprite textures are cached by uid, together with the version
// last uploaded and a weak reference to the sprite, so the cache never keeps a sprite alive.
struct UIRenderSystem::Gpu {
  bool ready = false, failed = false;
  UIPrograms programs;
  GLuint vao = 0, vbo = 0, ebo = 0, white = 0, atlas = 0;
  GLuint nearest = 0;  // sampler for batches whose texels each cover one pixel
  uint64_t atlasVersion = 0;
  int atlasW = 0, atlasH = 0;
  struct Tex {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const Sprite> owner;
  };
  std::unordered_map<uint64_t, Tex> sprites;
  int framesSincePurge = 0;

  bool Init() {
    std::string error;
    if (!programs.Build(&error)) {
      // Build may have linked some programs before it failed; this frees them.
      programs.Release();
      Debug::LogError("UI renderer: " + error + "; the UI will not be drawn");
      return false;
    }

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    const GLsizei stride = sizeof(UIVertex);
    // The attribute numbers must match the layout locations in the UI vertex shader.
    // UIVertex::mode is not passed on, and attribute 5 reads four floats in a row from hw: hw, hh,
    // radius and softness, so those fields must stay adjacent.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UIVertex, r)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, lx)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, hw)));
    glBindVertexArray(0);

    // One white texel stands in for a null or empty sprite: multiplying by it leaves the vertex
    // colour as it is.
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &atlas);
    // A bound sampler object overrides the texture's own filtering, so the same texture can be
    // read nearest in one batch and linear in another.
    glGenSamplers(1, &nearest);
    glSamplerParameteri(nearest, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearest, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearest, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
  }

  void UploadAtlas(GlyphAtlas& a) {
    if (a.version() == atlasVersion) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Atlas rows are one byte per texel with no padding; the default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is needed only when the size changes; otherwise the texels are overwritten in
    // place.
    if (a.width() != atlasW || a.height() != atlasH) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width(), a.height(), 0, GL_RED, GL_UNSIGNED_BYTE, a.pixels().data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlasW = a.width();
      atlasH = a.height();
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, a.width(), a.height(), GL_RED, GL_UNSIGNED_BYTE, a.pixels().data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    atlasVersion = a.version();
  }

  GLuint SpriteTexture(const Sprite* s) {
    if (!s || s->textureWidth() == 0) return white;
    Tex& t = sprites[s->uid()];
    if (t.id == 0 || t.version != s->version()) {
      if (t.id == 0) glGenTextures(1, &t.id);
      // Premultiply once on upload so filtering never bleeds dark fringes from transparent texels.
      const auto& src = s->pixels();
      std::vector<uint8_t> pm(src.size());
      for (size_t i = 0; i + 3 < src.size(); i += 4) {
        unsigned a = src[i + 3];
        // Adding 127 rounds to the nearest value: 100 at alpha 99 is 38.8 and gives 10027 / 255 =
        // 39, where plain division would give 38.
        pm[i] = static_cast<uint8_t>((src[i] * a + 127) / 255);
        pm[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
        pm[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
        pm[i + 3] = static_cast<uint8_t>(a);
      }
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s->textureWidth(), s->textureHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pm.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      t.version = s->version();
      t.owner = s->weak_from_this();
      s->ReleasePixels();  // the GPU has them now; a 1280×720 background is 3.5 MB of memory otherwise
    }
    return t.id;
  }

  void PurgeDeadSprites() {
    // Counts calls, one per frame drawn, and sweeps on every 300th. It runs after the batches are
    // drawn, so no texture is deleted while the frame still needs it.
    if (++framesSincePurge < 300) return;
    framesSincePurge = 0;
    for (auto it = sprites.begin(); it != sprites.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = sprites.erase(it);
      } else {
        ++it;
      }
    }
  }

  void Release() {
    if (!ready) return;
    for (auto& [uid, t] : sprites) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white);
    glDeleteTextures(1, &atlas);
    glDeleteSamplers(1, &nearest);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
    programs.Release();
  }
};

UIRenderSystem::UIRenderSystem() : gpu_(std::make_unique<Gpu>()) {}
// Deletes GL objects, so the context must still be current.
UIRenderSystem::~UIRenderSystem() { gpu_->Release(); }

// Uploads the sprite's texture now if it is absent or out of date, so the frame that first shows
// it need not. Returns false once the renderer has failed to start.
bool UIRenderSystem::Prepare(const Sprite& sprite) {
  // Like OnRender, this runs only where the system exists: in a window, with its GL context current.
  Gpu& g = *gpu_;
  if (g.failed) return false;
  g.SpriteTexture(&sprite);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

bool UIRenderSystem::HidesScreen() {
  if (gpu_->failed) return false;  // nothing of the UI reaches the screen
  tree_.Build();
  // Tells OnRender that the tree and coverNode_ are fresh, so neither is worked out twice in a
  // frame.
  treeReady_ = true;
  coverNode_ = LastNodeCoveringScreen(tree_, Input::screenSize());
  return coverNode_ >= 0;
}

void UIRenderSystem::OnRender() {
  drawCalls_ = 0;
  if (!treeReady_) {
    tree_.Build();
    coverNode_ = LastNodeCoveringScreen(tree_, Input::screenSize());
  }
  // Used up here, so the next frame builds its own tree even if HidesScreen is not called.
  treeReady_ = false;
  Font& font = Font::Default();
  uint64_t generation = font.atlas().generation();
  // Nothing drawn before a full-screen opaque picture shows: a software renderer would fill those pixels anyway.
  const size_t first = static_cast<size_t>(std::max(0, coverNode_));
  BuildDrawList(tree_, list_, first);
  // The atlas started over while the list was built: glyphs placed before that point to old spots.
  if (font.atlas().generation() != generation) BuildDrawList(tree_, list_, first);
  // Leaves before any GL call, so an empty UI changes no state and creates nothing.
  if (list_.indices().empty()) return;

  Gpu& g = *gpu_;
  if (g.failed) return;
  if (!g.ready) {
    if (!g.Init()) {
      g.failed = true;
      return;
    }
    g.ready = true;
  }

  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  Vector2 screen = Input::screenSize();
  if (screen.x <= 0 || screen.y <= 0) screen = {static_cast<float>(vp[2]), static_cast<float>(vp[3])};
  // A 2560-pixel-wide viewport over a 1280-pixel-wide UI gives sx = 2. With the fallback to the
  // viewport size above, both factors are 1.
  const float sx = vp[2] / screen.x, sy = vp[3] / screen.y;  // UI pixels → framebuffer pixels (HiDPI)

  // Comes after the list is built, which can add glyphs to the atlas, and before SetFrame, which
  // needs the atlas size it records.
  g.UploadAtlas(font.atlas());
  g.programs.SetFrame(screen.x, screen.y, g.atlasW, g.atlasH);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g.atlas);

  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.vertices().size() * sizeof(UIVertex)),
               list_.vertices().data(), GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.indices().size() * sizeof(uint32_t)),
               list_.indices().data(), GL_STREAM_DRAW);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  // These mirror the GL state so that the loop changes only what differs between batches. Blending
  // was just enabled, matching `blending`, and mode -1 equals no DrawMode, so the first batch
  // drawn always picks its program.
  int mode = -1;
  const Sprite* bound = nullptr;
  bool blending = true;
  GLuint samplers[2] = {0, 0};  // on the sprite's unit and the atlas's
  for (const UIBatch& b : list_.batches()) {
    if (b.indexCount == 0) continue;
    if (static_cast<int>(b.mode) != mode) {
      mode = static_cast<int>(b.mode);
      g.programs.Use(b.mode);
    }
    if (SamplesSprite(b.mode) && b.sprite != bound) {
      GLuint tex = g.SpriteTexture(b.sprite);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, tex);
      bound = b.sprite;
    }
    if (b.mode == DrawMode::Glyph || SamplesSprite(b.mode)) {
      const int unit = b.mode == DrawMode::Glyph ? 1 : 0;
      const GLuint sampler = b.texelAligned ? g.nearest : 0;
      if (samplers[unit] != sampler) {
        glBindSampler(unit, sampler);
        samplers[unit] = sampler;
      }
    }
    // An opaque picture at full alpha covers what is under it: no need to read and blend it.
    const bool blend = !(b.mode == DrawMode::Textured && b.opaqueColours && b.sprite && b.sprite->opaque());
    // A Shape batch keeps blending even with an opaque picture, because its coverage drops below 1
    // at the edge.
    if (blend != blending) {
      blending = blend;
      if (blend) {
        glEnable(GL_BLEND);
      } else {
        glDisable(GL_BLEND);
      }
    }
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounding outwards keeps pixels the clip only partly covers: x = 10, width 5 at sx = 1.5
      // spans 15 to 22.5 and becomes 15 to 23. The viewport origin is added because scissor boxes
      // are in window coordinates, and the size is held at 0 or more because glScissor rejects
      // negative ones.
      GLint x = vp[0] + static_cast<GLint>(std::floor(b.clipRect.x * sx));
      GLint y = vp[1] + static_cast<GLint>(std::floor(b.clipRect.y * sy));
      GLint x1 = vp[0] + static_cast<GLint>(std::ceil(b.clipRect.xMax() * sx));
      GLint y1 = vp[1] + static_cast<GLint>(std::ceil(b.clipRect.yMax() * sy));
      glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an element buffer bound, the last argument is a byte offset: firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++drawCalls_;
  }

  // Leave the state the 3D pass hands over (scissor off, blending off with straight-alpha factors, depth test
  // off, depth writes on), so whatever draws next finds what it expects.
  glBindSampler(0, 0);
  // A sampler left bound would override the filtering of whatever texture is used on that unit
  // next.
  glBindSampler(1, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The element buffer binding belongs to the vertex array, so it needs no unbinding of its own.
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  g.PurgeDeadSprites();
}

}  // namespace engine::ui

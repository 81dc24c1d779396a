// Vaulter render — batching the mesh passes share: runs of one mesh and material, merged on the CPU or instanced.
#include "engine/render/render_system_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

using namespace render_detail;

void RenderSystem::Impl::BindInstanceAttributes(GLuint buffer, GLintptr offsetBytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  for (int k = 0; k < 6; ++k)
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<void*>(offsetBytes + static_cast<GLintptr>(k * 4 * sizeof(float))));
}

namespace {
/// Draws that may share one call: the same texture and shading switches, and the same mesh (instanced) or small
/// meshes (merged on the CPU: a software renderer pays more for each draw of a few dozen triangles than for the
/// triangles themselves).
bool SameBatch(const Visible& va, const Drawable& a, const Visible& vb, const Drawable& b) {
  const Material& x = *a.material;
  const Material& y = *b.material;
  const bool sameMesh = va.uid == vb.uid || (Mergeable(va) && Mergeable(vb));
  return sameMesh && a.texture == b.texture && x.vertexColors == y.vertexColors &&
         x.unlit == y.unlit && x.receiveShadows == y.receiveShadows && x.doubleSided == y.doubleSided &&
         x.textureScale == y.textureScale;
}
}  // namespace

void RenderSystem::Impl::AppendInstances(const std::vector<Visible>& order, size_t begin, size_t end) {
  size_t at = instances.size();
  instances.resize(at + (end - begin) * kInstanceFloats);
  float* out = instances.data() + at;
  for (size_t k = begin; k < end; ++k) {
    const Drawable& d = drawables[static_cast<size_t>(order[k].index)];
    std::memcpy(out, d.model.data(), 16 * sizeof(float));
    std::memcpy(out + 16, d.color, 4 * sizeof(float));
    std::memcpy(out + 20, d.emission, 4 * sizeof(float));
    out += kInstanceFloats;
  }
}

void RenderSystem::Impl::AppendMerged(const std::vector<Visible>& order, size_t begin, size_t end,
                                      bool positionsOnly) {
  for (size_t k = begin; k < end; ++k) {
    const Visible& v = order[k];
    const Drawable& d = drawables[static_cast<size_t>(v.index)];
    const Mesh& mesh = *v.mesh;
    const auto& pos = mesh.vertices();
    const float(*m)[4] = d.model.m;
    size_t base = positionsOnly ? mergedShadowVerts.size() / 3 : mergedVerts.size();
    if (positionsOnly) {
      size_t at = mergedShadowVerts.size();
      mergedShadowVerts.resize(at + pos.size() * 3);
      float* out = mergedShadowVerts.data() + at;
      for (const Vector3& p : pos) {
        *out++ = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        *out++ = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        *out++ = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
      }
    } else {
      const auto& nrm = mesh.normals();
      const auto& uv = mesh.uv();
      const auto& col = mesh.colors();
      // Normals go through the inverse transpose of the upper 3×3 (its cofactor matrix; the scale drops out when
      // they are normalised).
      float c[3][3];
      c[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
      c[0][1] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
      c[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
      c[1][0] = m[2][1] * m[0][2] - m[2][2] * m[0][1];
      c[1][1] = m[2][2] * m[0][0] - m[2][0] * m[0][2];
      c[1][2] = m[2][0] * m[0][1] - m[2][1] * m[0][0];
      c[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
      c[2][1] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
      c[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
      size_t at = mergedVerts.size();
      mergedVerts.resize(at + pos.size());
      MergedVertex* out = mergedVerts.data() + at;
      for (size_t i = 0; i < pos.size(); ++i, ++out) {
        const Vector3& p = pos[i];
        out->pos[0] = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        out->pos[1] = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        out->pos[2] = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
        Vector3 n = nrm.empty() ? Vector3::up() : nrm[i];
        float nx = c[0][0] * n.x + c[1][0] * n.y + c[2][0] * n.z;
        float ny = c[0][1] * n.x + c[1][1] * n.y + c[2][1] * n.z;
        float nz = c[0][2] * n.x + c[1][2] * n.y + c[2][2] * n.z;
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        float inv = len > 1e-20f ? 1.0f / len : 0.0f;
        out->normal[0] = nx * inv;
        out->normal[1] = ny * inv;
        out->normal[2] = nz * inv;
        Vector2 t = uv.empty() ? Vector2{} : uv[i];
        out->uv[0] = t.x;
        out->uv[1] = t.y;
        Color vc = col.empty() ? Color::white() : col[i];
        out->color[0] = ToByte(vc.r); out->color[1] = ToByte(vc.g); out->color[2] = ToByte(vc.b);
        out->color[3] = ToByte(vc.a);
        std::memcpy(out->tint, d.color, sizeof(out->tint));
        std::memcpy(out->emission, d.emission, sizeof(out->emission));
      }
    }
    for (int idx : mesh.triangles()) mergedIdx.push_back(static_cast<uint32_t>(base + static_cast<size_t>(idx)));
  }
}

void RenderSystem::Impl::UploadStreams(PassKind pass) {
  StreamSet& set = streams[pass];
  glBindVertexArray(0);
  if (!instances.empty()) set.instances.Fill(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(float));
  if (!mergedIdx.empty()) {
    if (pass == kShadowPass)
      set.vertices.Fill(GL_ARRAY_BUFFER, mergedShadowVerts.data(), mergedShadowVerts.size() * sizeof(float));
    else
      set.vertices.Fill(GL_ARRAY_BUFFER, mergedVerts.data(), mergedVerts.size() * sizeof(MergedVertex));
    set.indices.Fill(GL_ELEMENT_ARRAY_BUFFER, mergedIdx.data(), mergedIdx.size() * sizeof(uint32_t));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderSystem::Impl::UseIdentityModel() {
  // Attributes 4–7 (the model matrix columns) are not arrays in the merged layouts: their constant value applies.
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);
}

void RenderSystem::Impl::DrawBatches(const std::vector<Visible>& order, PassKind pass) {
  const bool transparentPass = pass == kTransparentPass;
  if (order.empty()) return;
  // Plan the pass: runs of the same mesh and material, merged when their mesh is small and they are several.
  batches.clear();
  instances.clear();
  mergedVerts.clear();
  mergedIdx.clear();
  // Each mesh's own shading features: a batch joins only meshes that need the same ones, so that merging a piece
  // far from the car with one beside it does not make the far one pay for the car's shadow map too.
  auto features = [&](const Drawable& d) {
    return LitFeaturesFor(*d.material, d.texture != whiteTex, d.bounds, shadowCoverage);
  };
  for (size_t i = 0; i < order.size();) {
    const Drawable& first = drawables[static_cast<size_t>(order[i].index)];
    const unsigned firstFeatures = features(first);
    size_t j = i + 1;
    while (j < order.size()) {
      const Drawable& next = drawables[static_cast<size_t>(order[j].index)];
      if (!SameBatch(order[i], first, order[j], next) || features(next) != firstFeatures) break;
      ++j;
    }
    bool merge = j - i >= 2 && Mergeable(order[i]);
    Batch b{i, j, merge, 0, 0, {}, 0, firstFeatures};
    if (merge) {
      b.first = mergedIdx.size();
      AppendMerged(order, i, j, false);
      b.count = mergedIdx.size() - b.first;
    } else {
      b.first = instances.size() / kInstanceFloats;
      AppendInstances(order, i, j);
    }
    b.bounds = first.bounds;
    for (size_t k = i + 1; k < j; ++k) {
      const Bounds& more = drawables[static_cast<size_t>(order[k].index)].bounds;
      b.bounds.Encapsulate(more.min());
      b.bounds.Encapsulate(more.max());
    }
    Vector3 d = b.bounds.center - shadowCoverage.eye;
    Vector3 gap{std::max(std::fabs(d.x) - b.bounds.extents.x, 0.0f), std::max(std::fabs(d.y) - b.bounds.extents.y, 0.0f),
                std::max(std::fabs(d.z) - b.bounds.extents.z, 0.0f)};
    b.nearest2 = gap.sqrMagnitude();
    batches.push_back(b);
    i = j;
  }
  UploadStreams(pass);
  // Opaque batches go nearest first: what they cover fails the depth test before it is shaded, which spares a
  // software renderer most of the pixels hidden behind the road and the car. (Transparent ones keep their far to
  // near order.)
  if (pass == kOpaquePass)
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.nearest2 < b.nearest2; });

  bool cullOn = true;
  glEnable(GL_CULL_FACE);
  for (const Batch& b : batches) {
    const Visible& head = order[b.begin];
    const Drawable& first = drawables[static_cast<size_t>(head.index)];
    const Material& m = *first.material;
    gl::Program* prog = litPrograms.Use(b.merged, b.features);
    if (!prog) continue;
    if (m.doubleSided == cullOn) {
      cullOn = !m.doubleSided;
      if (cullOn) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
    }
    prog->Set("u_texScale", m.textureScale);
    prog->Set("u_vertexColors", m.vertexColors ? 1 : 0);
    prog->Set("u_transparent", transparentPass ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    if (b.merged) {
      glBindVertexArray(streams[pass].mergedVao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(b.first * sizeof(uint32_t)));
    } else {
      glBindVertexArray(head.gpu->vao);
      BindInstanceAttributes(streams[pass].instances.id, static_cast<GLintptr>(b.first * kInstanceStride));
      glDrawElementsInstanced(GL_TRIANGLES, head.gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.end - b.begin));
    }
    const int triangles = b.merged ? static_cast<int>(b.count / 3)
                                   : head.gpu->indexCount / 3 * static_cast<int>(b.end - b.begin);
    ++stats.drawCalls;
    stats.meshesDrawn += static_cast<int>(b.end - b.begin);
    stats.triangles += triangles;
    handOff.Queued(triangles);
  }
}

}  // namespace engine

/*
 * Turns the bytes of a glTF file into drawable parts. Load finds and reads the file, FromBytes
 * parses it and goes through its nodes, and ReadPrimitive builds each part, with vertices and
 * indices checked against the file's buffers before a mesh is made. Errors travel upward as false
 * or nullptr plus a message, and each level puts its own context in front. One bad primitive
 * rejects the whole model. The cache inside Load is the only state that outlives a call.
 */
#include "engine/render/gltf_model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <map>

#include "engine/core/file_util.h"
#include "engine/core/prefab.h"

namespace engine {

namespace {

// The sRGB curve is a straight line near black and a power above it, so linear 0.5 becomes about
// 0.735. Clamping comes last, so a factor above 1 ends at 1.
float ToSrgb(double linear) {
  double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
  return static_cast<float>(std::clamp(c, 0.0, 1.0));
}

// Reads element i of a float accessor with `n` components.
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int n, std::vector<float>* out, std::string* error) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) {
    *error = "accessor " + std::to_string(accessorIndex) + " does not exist";
    return false;
  }
  const auto& a = m.accessors[accessorIndex];
  // Integer attributes are refused, not converted, because the copy below takes the bytes as they
  // are.
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != n) {
    *error = "accessor " + std::to_string(accessorIndex) + " is not " + std::to_string(n) + " floats per vertex";
    return false;
  }
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    *error = "accessor " + std::to_string(accessorIndex) + " has no buffer view";
    return false;
  }
  const auto& v = m.bufferViews[a.bufferView];
  const auto& b = m.buffers.at(v.buffer);
  // A byteStride of 0 means the elements are packed. With positions and normals interleaved the
  // stride is 24, so vertex 2 starts 48 bytes after the first.
  size_t stride = v.byteStride ? v.byteStride : sizeof(float) * n;
  size_t start = v.byteOffset + a.byteOffset;
  // The last element needs its own bytes but not a full stride: 3 positions at stride 24 need 24 *
  // 2 + 12 = 60 bytes. Testing count first keeps count - 1 from wrapping around at zero.
  if (a.count > 0 && start + stride * (a.count - 1) + sizeof(float) * n > b.data.size()) {
    *error = "accessor " + std::to_string(accessorIndex) + " runs past the end of its buffer";
    return false;
  }
  out->resize(a.count * n);
  // Copying through memcpy avoids reading floats at an unaligned address, and it closes the stride
  // gaps, so out is tightly packed.
  for (size_t i = 0; i < a.count; ++i) std::memcpy(out->data() + i * n, b.data.data() + start + i * stride, sizeof(float) * n);
  return true;
}

// Widens indices of 1, 2 or 4 bytes to int. It checks that they lie inside the buffer, while
// ReadPrimitive checks that they point at existing vertices.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, std::vector<int>* out, std::string* error) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) {
    *error = "index accessor " + std::to_string(accessorIndex) + " does not exist";
    return false;
  }
  const auto& a = m.accessors[accessorIndex];
  // Size 0 marks any other component type and is refused just below.
  int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
             : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
             : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                         : 0;
  if (!size || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
    *error = "index accessor " + std::to_string(accessorIndex) + " is not unsigned integers in a buffer view";
    return false;
  }
  const auto& v = m.bufferViews[a.bufferView];
  const auto& b = m.buffers.at(v.buffer);
  size_t stride = v.byteStride ? v.byteStride : size;
  size_t start = v.byteOffset + a.byteOffset;
  if (a.count > 0 && start + stride * (a.count - 1) + size > b.data.size()) {
    *error = "index accessor " + std::to_string(accessorIndex) + " runs past the end of its buffer";
    return false;
  }
  out->resize(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = b.data.data() + start + i * stride;
    // glTF stores numbers little-endian, so bytes 0x34 0x12 give 0x1234, or 4660. The top byte is
    // made unsigned before its shift, since 128 or more would not fit a signed int. A value past
    // the int range turns negative in the cast below, and ReadPrimitive then refuses it.
    uint32_t x = size == 1 ? p[0] : size == 2 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
    (*out)[i] = static_cast<int>(x);
  }
  return true;
}

// An index out of range, such as the -1 of a primitive without a material, gives a default
// Material and is not an error.
Material ToMaterial(const tinygltf::Model& m, int index) {
  Material out;
  if (index < 0 || index >= static_cast<int>(m.materials.size())) return out;
  const auto& g = m.materials[index];
  out.name = g.name;
  const auto& base = g.pbrMetallicRoughness.baseColorFactor;
  // Alpha is a coverage and not a light value, so it skips the sRGB curve.
  if (base.size() == 4) out.color = Color(ToSrgb(base[0]), ToSrgb(base[1]), ToSrgb(base[2]), static_cast<float>(base[3]));
  if (g.emissiveFactor.size() == 3)
    out.emission = Color(ToSrgb(g.emissiveFactor[0]), ToSrgb(g.emissiveFactor[1]), ToSrgb(g.emissiveFactor[2]), 1.0f);
  // Both other glTF modes, OPAQUE and MASK, come out as not transparent.
  out.transparent = g.alphaMode == "BLEND";
  out.doubleSided = g.doubleSided;
  return out;
}

// The node's own transform as a function on points (translation, rotation, scale, or a matrix).
struct NodePose {
  double mat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major, as glTF writes it

  // A full matrix wins over separate parts. Otherwise scale, rotation and translation are
  // combined, and a missing one keeps its neutral value.
  explicit NodePose(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
      for (int i = 0; i < 16; ++i) mat[i] = n.matrix[i];
      return;
    }
    double s[3] = {1, 1, 1}, t[3] = {0, 0, 0}, q[4] = {0, 0, 0, 1};
    for (int i = 0; i < 3 && i < static_cast<int>(n.scale.size()); ++i) s[i] = n.scale[i];
    for (int i = 0; i < 3 && i < static_cast<int>(n.translation.size()); ++i) t[i] = n.translation[i];
    for (int i = 0; i < 4 && i < static_cast<int>(n.rotation.size()); ++i) q[i] = n.rotation[i];
    double x = q[0], y = q[1], z = q[2], w = q[3];
    // Each row of this initializer is one column of the rotation, and the quaternion is taken to
    // be of unit length. A quarter turn about y, (0, 0.707, 0, 0.707), gives the first column (0,
    // 0, -1), so +X turns to -Z.
    double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                   2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                   2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
    // Multiplying whole columns by s[c] makes the scale act before the rotation.
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) mat[c * 4 + row] = r[c * 3 + row] * s[c];
    mat[12] = t[0], mat[13] = t[1], mat[14] = t[2];
  }
  Vector3 Point(const float* p) const {
    return {float(mat[0] * p[0] + mat[4] * p[1] + mat[8] * p[2] + mat[12]),
            float(mat[1] * p[0] + mat[5] * p[1] + mat[9] * p[2] + mat[13]),
            float(mat[2] * p[0] + mat[6] * p[1] + mat[10] * p[2] + mat[14])};
  }
  // Leaves out the translation, which must not move a direction, and normalizes because the matrix
  // may carry scale.
  Vector3 Direction(const float* p) const {
    return Vector3{float(mat[0] * p[0] + mat[4] * p[1] + mat[8] * p[2]),
                   float(mat[1] * p[0] + mat[5] * p[1] + mat[9] * p[2]),
                   float(mat[2] * p[0] + mat[6] * p[1] + mat[10] * p[2])}
        .normalized();
  }
};

// Fills part at the very end, so a failure leaves it untouched. Normals and texture coordinates
// are optional, but one that is present and unreadable fails the primitive.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Node& node, const tinygltf::Primitive& prim,
                   ModelPart* part, std::string* error) {
  auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) {
    *error = "a primitive has no POSITION";
    return false;
  }
  std::vector<float> p, n, t;
  if (!ReadFloats(m, pos->second, 3, &p, error)) return false;
  auto nit = prim.attributes.find("NORMAL");
  if (nit != prim.attributes.end() && !ReadFloats(m, nit->second, 3, &n, error)) return false;
  auto tit = prim.attributes.find("TEXCOORD_0");
  if (tit != prim.attributes.end() && !ReadFloats(m, tit->second, 2, &t, error)) return false;
  size_t count = p.size() / 3;
  std::vector<int> idx;
  if (prim.indices >= 0) {
    if (!ReadIndices(m, prim.indices, &idx, error)) return false;
  } else {
    // Without an index accessor, the vertices form triangles in stored order: 0 1 2, then 3 4 5.
    for (size_t i = 0; i < count; ++i) idx.push_back(static_cast<int>(i));
  }
  if (idx.size() % 3) {
    *error = "a triangle list has " + std::to_string(idx.size()) + " indices (not a multiple of 3)";
    return false;
  }
  // Must pass before the mesh gets the indices. With 8 vertices, 7 is the highest index accepted.
  for (int i : idx)
    if (i < 0 || static_cast<size_t>(i) >= count) {
      *error = "an index points past the " + std::to_string(count) + " vertices";
      return false;
    }
  NodePose pose(node);
  std::vector<Vector3> verts(count), normals;
  for (size_t i = 0; i < count; ++i) {
    Vector3 v = pose.Point(&p[i * 3]);
    // The mirroring comes after the pose, because the node's transform is written in glTF's own
    // frame.
    verts[i] = {-v.x, v.y, v.z};
  }
  // When normals are absent or their number differs from the vertices, the list stays empty and
  // they are recalculated below.
  if (n.size() == count * 3) {
    normals.resize(count);
    for (size_t i = 0; i < count; ++i) {
      Vector3 v = pose.Direction(&n[i * 3]);
      normals[i] = {-v.x, v.y, v.z};
    }
  }
  // Triangle 0 1 2 becomes 0 2 1; otherwise the mirrored faces would point inward.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);  // mirrored: turn the winding
  auto mesh = std::make_shared<Mesh>(node.name);
  mesh->vertices(std::move(verts));
  if (!t.empty() && t.size() == count * 2) {
    std::vector<Vector2> uv(count);
    for (size_t i = 0; i < count; ++i) uv[i] = {t[i * 2], 1.0f - t[i * 2 + 1]};  // glTF's v runs down the picture
    mesh->uv(std::move(uv));
  }
  mesh->triangles(std::move(idx));
  // Comes after the vertices and triangles are set, since the normals are derived from them.
  if (normals.empty()) mesh->RecalculateNormals();
  else mesh->normals(std::move(normals));
  part->node = node.name;
  part->mesh = std::move(mesh);
  part->material = ToMaterial(m, prim.material);
  return true;
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::FromBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                                                std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  // Pictures are not read: the game's materials are colours (textures come from the game's own folders).
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                           void*) { return true; },
                        nullptr);
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // The text form may name buffers in separate files, so it also gets the folder part of name:
  // "a/b/car.gltf" gives "a/b/". Without a slash, npos + 1 wraps to 0 and the folder is empty.
  bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))
                   : loader.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<unsigned>(bytes.size()),
                                                name.substr(0, name.find_last_of('/') + 1));
  if (!ok) {
    *error = name + ": " + (err.empty() ? "not a glTF 2.0 file" : err);
    return nullptr;
  }
  auto model = std::make_shared<GltfModel>();
  std::vector<int> roots;
  // A file without a valid default scene has all of its nodes read instead.
  if (m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())) roots = m.scenes[m.defaultScene].nodes;
  else
    for (int i = 0; i < static_cast<int>(m.nodes.size()); ++i) roots.push_back(i);
  for (int ni : roots) {
    if (ni < 0 || ni >= static_cast<int>(m.nodes.size())) continue;
    const auto& node = m.nodes[ni];
    // A node without a mesh carries -1 and is passed over without an error.
    if (node.mesh < 0 || node.mesh >= static_cast<int>(m.meshes.size())) continue;
    for (const auto& prim : m.meshes[node.mesh].primitives) {
      // -1 is a mode left unset, which glTF defines as triangles.
      if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;  // lines and points are not drawn
      ModelPart part;
      std::string why;
      if (!ReadPrimitive(m, node, prim, &part, &why)) {
        *error = name + ": node \"" + node.name + "\": " + why;
        return nullptr;
      }
      model->parts.push_back(std::move(part));
    }
  }
  return model;
}

// A failed load is not cached, so the next call looks at the disk again.
std::shared_ptr<const GltfModel> GltfModel::Load(const std::string& resourcePath, std::string* error) {
  static std::map<std::string, std::shared_ptr<const GltfModel>> cache;
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  std::string full;
  // The order decides: when both files exist, .glb is taken.
  for (const char* ext : {".glb", ".gltf"})
    if (Resources::Exists(resourcePath, ext)) {
      full = Resources::FullPath(resourcePath, ext);
      break;
    }
  if (full.empty()) {
    *error = "model \"" + resourcePath + "\" not found (looked for " + resourcePath + ".glb and .gltf under " +
             Resources::AssetRoot() + ")";
    return nullptr;
  }
  // Read in one go: a car is a quarter of a megabyte, and a byte-by-byte stream iterator costs more than the parse.
  const std::optional<std::string> file = files::Read(full);
  if (!file) {
    *error = "model \"" + full + "\" could not be read";
    return nullptr;
  }
  const std::vector<unsigned char> bytes(file->begin(), file->end());
  // Passing the full path as name puts it into the messages and lets a .gltf find buffers stored
  // beside it.
  auto model = FromBytes(full, bytes, error);
  if (!model) return nullptr;
  cache[resourcePath] = model;
  return model;
}

// Compares names exactly, and finds only nodes that produced at least one part.
bool GltfModel::HasNode(const std::string& node) const {
  for (const auto& p : parts)
    if (p.node == node) return true;
  return false;
}

}  // namespace engine

/*
 * Chooses the mesh an object shows and registers the fields through which that choice is loaded,
 * saved and copied. A mesh set from code wins over the primitive named by `mesh`, and the resolved
 * primitive is cached in mutable members so that repeated calls skip the lookup. The table is
 * registered during static initialization.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/reflect.h"
#include "engine/render/live_link.h"

namespace engine {

const MeshPtr& MeshFilter::sharedMesh() const {
  if (codeMesh_) return codeMesh_;
  // Looks the name up again when it has changed, and also while a non-empty name has no mesh, so a
  // name that finds nothing is retried on each call.
  if (resolvedName_ != mesh || (!primitive_ && !mesh.empty())) {
    resolvedName_ = mesh;
    primitive_ = Mesh::Primitive(mesh);
  }
  return primitive_;
}

void MeshFilter::SetMesh(MeshPtr m) { codeMesh_ = std::move(m); }

namespace {

// The field table is written by hand: "mesh" is checked against the primitive names, and a mesh built in code
// travels through in-memory copies as a live link ("sharedMesh"), which files never need.
const bool registered = [] {
  std::vector<FieldInfo> fields;

  FieldInfo mesh;
  mesh.name = "mesh";
  mesh.check = [](const Json& j) -> std::string {
    if (!j.is_string()) return "expected a mesh name (string), got " + detail::JsonTypeName(j);
    std::string n = j.get<std::string>();
    // An empty name passes, because it means that no primitive is wanted.
    if (n.empty() || Mesh::IsPrimitiveName(n)) return {};
    std::string known;
    for (const auto& p : Mesh::PrimitiveNames()) known += (known.empty() ? "" : ", ") + p;
    return "unknown mesh \"" + n + "\" (known: " + known + ")";
  };
  mesh.read = [](void* obj, const Json& j, LoadContext&) { static_cast<MeshFilter*>(obj)->mesh = j.get<std::string>(); };
  mesh.write = [](const void* obj, SaveContext&) -> Json { return static_cast<const MeshFilter*>(obj)->mesh; };
  fields.push_back(std::move(mesh));

  FieldInfo shared;
  shared.name = "sharedMesh";
  shared.check = [](const Json& j) -> std::string {
    if (j.is_null()) return {};
    if (j.is_string() && render_detail::IsLiveLink(j.get<std::string>(), "mesh")) return {};
    return "expected null (meshes built in code cannot be written to a file), got " + detail::JsonTypeName(j);
  };
  shared.read = [](void* obj, const Json& j, LoadContext& ctx) {
    auto* f = static_cast<MeshFilter*>(obj);
    if (j.is_null()) return;
    // The cast is unchecked; the "mesh" tag, the same one the check and the writer use, is what
    // makes it valid.
    auto value = std::static_pointer_cast<Mesh>(render_detail::ResolveLiveLink(j.get<std::string>(), "mesh"));
    if (!value) ctx.Fail("the mesh " + j.get<std::string>() + " no longer exists");
    f->SetMesh(std::move(value));
  };
  shared.write = [](const void* obj, SaveContext&) -> Json {
    auto* f = static_cast<const MeshFilter*>(obj);
    // Asked first because sharedMesh would also return a primitive, which the "mesh" field already
    // describes.
    if (!f->hasCodeMesh()) return nullptr;
    return render_detail::LiveLink(f->sharedMesh(), "mesh");
  };
  fields.push_back(std::move(shared));

  return TypeRegistry::Register<MeshFilter>("MeshFilter", "", std::move(fields));
}();

}  // namespace
}  // namespace engine

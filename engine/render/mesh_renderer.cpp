/*
 * Connects a renderer to the render world, to the MeshFilter on its object and to the field
 * registry. Awake adds the renderer to the list in RenderWorld; bounds goes through filter to the
 * current mesh, so a mesh swapped on the filter shows up at the next call. The material's members
 * are registered as if they were fields of the renderer itself, with the shared material as one
 * extra field.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/reflect.h"
#include "engine/render/live_link.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_world.h"

namespace engine {

void MeshRenderer::Awake() { RenderWorld::Get().renderers.Add(this); }

MeshFilter* MeshRenderer::filter() const {
  // Only a found filter ends the search: while the object has none, each call looks again, so a
  // filter added later is picked up.
  if (MeshFilter* f = filter_.get()) return f;
  MeshFilter* f = GetComponent<MeshFilter>();
  filter_ = Ref<MeshFilter>(f);
  return f;
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = filter();
  // Points at the filter's own pointer to avoid copying a shared_ptr. The test below therefore
  // covers two cases: no filter, and a filter without a mesh.
  const MeshPtr* m = f ? &f->sharedMesh() : nullptr;
  if (!m || !*m) {
    Bounds b;
    b.center = transform().position();
    return b;
  }
  return (*m)->bounds().Transformed(transform().localToWorldMatrix());
}

namespace {

// The material's fields are the renderer's fields in a file; a shared material travels through in-memory copies
// as a live link.
template <class M>
FieldInfo MaterialField(const char* name, M Material::*member) {
  FieldInfo f;
  f.name = name;
  // Reads into the renderer's own `material`, not activeMaterial, so loading these fields leaves a
  // material shared with other renderers unchanged. The member pointer is captured by value
  // because the lambda outlives this call.
  f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
    FieldCodec<M>::Read(j, static_cast<MeshRenderer*>(obj)->material.*member, ctx);
  };
  f.write = [member](const void* obj, SaveContext& ctx) -> Json {
    return FieldCodec<M>::Write(static_cast<const MeshRenderer*>(obj)->material.*member, ctx);
  };
  f.check = [](const Json& j) { return FieldCodec<M>::Check(j); };
  return f;
}

const bool registered = [] {
  std::vector<FieldInfo> fields{
      MaterialField("materialName", &Material::name),
      MaterialField("color", &Material::color),
      MaterialField("texture", &Material::texture),
      MaterialField("textureScale", &Material::textureScale),
      MaterialField("emission", &Material::emission),
      MaterialField("vertexColors", &Material::vertexColors),
      MaterialField("transparent", &Material::transparent),
      MaterialField("castShadows", &Material::castShadows),
      MaterialField("receiveShadows", &Material::receiveShadows),
      MaterialField("unlit", &Material::unlit),
      MaterialField("doubleSided", &Material::doubleSided),
  };
  FieldInfo shared;
  shared.name = "sharedMaterial";
  shared.check = [](const Json& j) -> std::string {
    if (j.is_null()) return {};
    if (j.is_string() && render_detail::IsLiveLink(j.get<std::string>(), "material")) return {};
    return "expected null (write the material's fields on the renderer instead), got " + detail::JsonTypeName(j);
  };
  shared.read = [](void* obj, const Json& j, LoadContext& ctx) {
    auto* r = static_cast<MeshRenderer*>(obj);
    // Cleared before the null test, so that reading null returns the renderer to its own material.
    r->sharedMaterial.reset();
    if (j.is_null()) return;
    r->sharedMaterial =
        std::static_pointer_cast<Material>(render_detail::ResolveLiveLink(j.get<std::string>(), "material"));
    if (!r->sharedMaterial) ctx.Fail("the material " + j.get<std::string>() + " no longer exists");
  };
  shared.write = [](const void* obj, SaveContext&) -> Json {
    auto* r = static_cast<const MeshRenderer*>(obj);
    if (!r->sharedMaterial) return nullptr;
    return render_detail::LiveLink(r->sharedMaterial, "material");
  };
  fields.push_back(std::move(shared));
  return TypeRegistry::Register<MeshRenderer>("MeshRenderer", "", std::move(fields));
}();

}  // namespace
}  // namespace engine

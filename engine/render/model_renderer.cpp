/*
 * Turns the parts of a loaded glTF model into child objects, each with a MeshFilter and a
 * MeshRenderer. Awake calls Build once, so the fields must be set by then; if `model` was still
 * empty, Build can be called again later.
 */
#include "engine/render/model_renderer.h"

#include "engine/core/debug.h"
#include "engine/core/reflect.h"
#include "engine/render/gltf_model.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void ModelRenderer::Awake() { Build(); }

int ModelRenderer::Build() {
  Transform& self = transform();
  // The rfind call tests whether the name starts with the prefix. One such child is enough to skip
  // the build, so changing `model` afterwards needs the old parts removed first.
  for (int i = 0; i < self.childCount(); ++i)
    if (self.GetChild(i)->gameObject().name().rfind(kPartPrefix, 0) == 0) return 0;  // built (or cloned) already
  if (model.empty()) return 0;
  std::string error;
  auto m = GltfModel::Load(model, &error);
  if (!m) {
    Debug::LogError("ModelRenderer on \"" + gameObject().name() + "\": " + error);
    return 0;
  }
  if (!node.empty() && !m->HasNode(node)) {
    Debug::LogError("ModelRenderer on \"" + gameObject().name() + "\": model \"" + model + "\" has no node \"" +
                    node + "\"");
    return 0;
  }
  int shown = 0;
  for (const ModelPart& part : m->parts) {
    if (!node.empty() && part.node != node) continue;
    GameObject* g = GameObject::Create(std::string(kPartPrefix) + part.material.name);
    g->layer(gameObject().layer());
    g->transform().SetParent(&self, false);
    g->AddComponent<MeshFilter>()->SetMesh(part.mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->material = part.material;
    // Transparent parts cast no shadow, even when castShadows is true.
    r->material.castShadows = castShadows && !part.material.transparent;
    ++shown;
  }
  return shown;
}

REFLECT(ModelRenderer, model, node, castShadows);

}  // namespace engine

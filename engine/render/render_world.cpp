#include "engine/render/render_world.h"

#include "engine/render/dynamic_mesh.h"

namespace engine {

RenderWorld& RenderWorld::Get() { return Runtime::Current().System<RenderWorld>(); }

RenderWorld* RenderWorld::Find() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->FindSystem<RenderWorld>() : nullptr;
}

void RenderWorld::OnEndOfFrame() {
  // An inactive dynamic mesh keeps its pending change and rebuilds in the first frame it is active again.
  dynamicMeshes.ForEachActive([](DynamicMesh& d) { d.RebuildIfChanged(); });
}

}  // namespace engine

// Vaulter render — coarse stand-ins for detailed meshes in the shadow maps.
//
// A car model carries thousands of small triangles for its rounded body, tyres and rims; in the shadow map round
// the moving casters most of them cover a texel or less, yet each costs the software renderer vertex work and
// triangle set-up on every frame. Welding the mesh's vertices on a grid a few centimetres wide keeps its outline
// to within the grid (about the still scenery's shadow texel) with a fraction of the triangles.
#pragma once

#include "engine/render/mesh.h"

namespace engine::render_detail {

/// `mesh` with its vertices welded on a grid of `cell` units (in the mesh's own frame; each weld sits at the mean of
/// the vertices it joins) and the triangles that collapse or repeat dropped: positions and triangles only. Null when
/// it would keep more than `keep` of the triangles, so that a mesh that is coarse already is drawn as it is.
MeshPtr MakeShadowProxy(const Mesh& mesh, float cell, float keep = 0.7f);

}  // namespace engine::render_detail

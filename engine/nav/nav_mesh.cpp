/*
 * Turns a list of triangles into a single Detour navigation tile and answers nearest-point and
 * path queries on it. Build feeds the triangles through Recast's stages, each reading what the one
 * before produced, and packs the result into one block of bytes. Those bytes go through Init, the
 * same way in that FromData uses for saved ones, so a fresh mesh and a cached one pass the same
 * checks. Init must succeed before a mesh is handed out; the queries then work through query_,
 * which refers to mesh_, which in turn points into data_.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Size of the node pool a path search works with. A search that runs out of nodes gives a partial
// path instead of a complete one.
constexpr int kMaxNodes = 2048;
// Longest run of polygons FindPath keeps. A longer way is cut to its first 256 polygons and then
// treated like any other partial path.
constexpr int kMaxPathPolys = 256;

// Recast's working data, freed however the build ends.
struct BuildScratch {
  // Each pointer stays null until its stage allocates it. Recast's free functions accept null, so
  // an early return at any stage frees just what exists.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~BuildScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Lets callers pass a null error when they don't want the reason.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

}  // namespace

NavMesh::NavMesh() = default;

// The query goes before the mesh it refers to. Both go before data_, because members are destroyed
// after this body has run, so the tile's bytes are still there while Detour lets go of them.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                        const NavMeshSettings& s, std::string* error) {
  const int nverts = static_cast<int>(vertices.size());
  // Indices left over after the last full triple are not used: 7 indices make 2 triangles.
  const int ntris = static_cast<int>(triangles.size() / 3);
  if (ntris == 0) {
    Fail(error, "no triangles to build a navigation mesh from");
    return nullptr;
  }
  // Recast uses the indices without checking them, so a bad one would read outside the vertex
  // array. Passing this loop with at least one triangle also proves there is a vertex for
  // rcCalcBounds to start from.
  for (int i : triangles)
    if (i < 0 || i >= nverts) {
      Fail(error, "a triangle index is out of range");
      return nullptr;
    }
  // Recast wants packed x, y, z floats. Copying them one by one keeps this independent of how
  // Vector3 is laid out.
  std::vector<float> verts(static_cast<size_t>(nverts) * 3);
  for (int i = 0; i < nverts; ++i) {
    verts[3 * i] = vertices[i].x;
    verts[3 * i + 1] = vertices[i].y;
    verts[3 * i + 2] = vertices[i].z;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Recast counts these limits in voxels, so each is rounded to the strict side: height and radius
  // up, climb down. With the default settings a height of 1.0 / 0.3 = 3.33 becomes 4 voxels, a
  // radius of 1.0 / 0.6 = 1.67 becomes 2, and a climb of 0.6 / 0.3 stays 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // 24 metres expressed in cells; longer outline edges are split.
  cfg.maxEdgeLen = static_cast<int>(24.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells, so their real size follows cellSize. At 0.6 m a cell covers 0.36
  // m², which makes 64 cells about 23 m² and 400 cells 144 m². Isolated regions below the first
  // are dropped; those below the second are merged into a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's polygons hold at most 6 vertices, so a larger value would make dtCreateNavMeshData
  // fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  // A margin of a cell all round: ground that is flat in one direction (a wall) still gets a grid to fall in.
  for (int k = 0; k < 3; ++k) {
    cfg.bmin[k] -= cfg.cs;
    cfg.bmax[k] += cfg.cs;
  }
  // Here height is the number of cells along z, not upwards; vertical voxels are measured by
  // cfg.ch.
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Detour keeps vertices as 16-bit cell counts.
  if (cfg.width >= 65535 || cfg.height >= 65535) {
    // With the default 0.6 m cells this limit lies at about 39 km along one side.
    Fail(error, "the area is too large for one navigation tile");
    return nullptr;
  }

  // False switches off Recast's logging and timers; failures are reported through the return
  // values below.
  rcContext ctx(false);
  BuildScratch b;
  b.solid = rcAllocHeightfield();
  if (!b.solid || !rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    Fail(error, "out of memory for the height field");
    return nullptr;
  }
  // Zero is Recast's unwalkable area. rcMarkWalkableTriangles only sets the entries that pass and
  // leaves the others alone, so they have to start at zero. It takes the normal from the winding:
  // at 40 degrees its y part must exceed cos 40° = 0.77, which a downward-facing triangle never
  // reaches.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, triangles.data(), ntris, areas.data());
  // Steep triangles are rasterised too, as unwalkable spans, so walls and ceilings still block the
  // way and limit the headroom.
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, triangles.data(), areas.data(), ntris, *b.solid,
                            cfg.walkableClimb)) {
    Fail(error, "the triangles could not be rasterised");
    return nullptr;
  }
  // The first filter can make spans walkable (a low kerb beside walkable ground), while the next
  // two only take walkability away at ledges and under low ceilings. It therefore runs first, so
  // that what it adds is still tested by them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

  // Switches from solid spans to the open space above them. The order inside the condition
  // matters: erosion pulls the area back from its edges before regions are formed, and
  // rcBuildRegions needs the distance field. The border size is 0 because this lone tile has no
  // neighbours to match.
  b.compact = rcAllocCompactHeightfield();
  if (!b.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact) || !rcBuildDistanceField(&ctx, *b.compact) ||
      !rcBuildRegions(&ctx, *b.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    Fail(error, "the drivable area could not be split into regions");
    return nullptr;
  }
  // The simplification error is in cells: 1.3 allows an outline to stray about 0.78 m at the
  // default cell size.
  b.contours = rcAllocContourSet();
  if (!b.contours ||
      !rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) {
    Fail(error, "the outlines of the drivable area could not be traced");
    return nullptr;
  }
  // The polygon mesh gives the flat convex shapes; the detail mesh samples the compact field again
  // to follow the ground's height within them.
  b.polys = rcAllocPolyMesh();
  b.detail = rcAllocPolyMeshDetail();
  if (!b.polys || !b.detail || !rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *b.detail)) {
    Fail(error, "the drivable area could not be turned into polygons");
    return nullptr;
  }
  // Caught here so that the caller gets a useful reason; dtCreateNavMeshData would refuse an empty
  // mesh as well, but without saying why.
  if (b.polys->npolys == 0) {
    Fail(error, "nothing is drivable (too steep, too narrow or no room above)");
    return nullptr;
  }
  // A default dtQueryFilter accepts a polygon only if it shares a flag bit with the filter's mask.
  // With flags left at 0, the queries below would find nothing.
  for (int i = 0; i < b.polys->npolys; ++i) b.polys->flags[i] = 1;

  // Zeroed first, so whatever is not set below, such as off-mesh connections and the tile's grid
  // position, stays empty or 0.
  dtNavMeshCreateParams p{};
  p.verts = b.polys->verts;
  p.vertCount = b.polys->nverts;
  p.polys = b.polys->polys;
  p.polyAreas = b.polys->areas;
  p.polyFlags = b.polys->flags;
  p.polyCount = b.polys->npolys;
  p.nvp = b.polys->nvp;
  p.detailMeshes = b.detail->meshes;
  p.detailVerts = b.detail->verts;
  p.detailVertsCount = b.detail->nverts;
  p.detailTris = b.detail->tris;
  p.detailTriCount = b.detail->ntris;
  // Detour takes the agent's size in metres, so the settings go in directly, not the voxel counts
  // in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  rcVcopy(p.bmin, b.polys->bmin);
  rcVcopy(p.bmax, b.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  // The bounding volume tree lets findNearestPoly skip most of the tile instead of testing polygon
  // after polygon.
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    Fail(error, "the navigation tile could not be written");
    return nullptr;
  }
  // Copied into our own vector so that Data() can hand it to a cache. The original came from
  // Detour's allocator and has to go back through dtFree.
  std::vector<uint8_t> bytes(data, data + size);
  dtFree(data);
  auto mesh = std::make_unique<NavMesh>();
  if (!mesh->Init(std::move(bytes))) {
    Fail(error, "the navigation tile could not be read back");
    return nullptr;
  }
  return mesh;
}

// Init copies a whole header out of the bytes before it looks at anything, so shorter input is
// turned away here. The caller's bytes are copied, because the mesh keeps its own.
std::unique_ptr<NavMesh> NavMesh::FromData(const std::vector<uint8_t>& data) {
  auto mesh = std::make_unique<NavMesh>();
  if (data.size() < sizeof(dtMeshHeader)) return nullptr;
  if (!mesh->Init(data)) return nullptr;
  return mesh;
}

namespace {
/// The bytes a tile with `h`'s counts takes, laid out as Detour lays it out; -1 when a count is negative. Detour reads
/// a tile in place and trusts its counts, so a shorter (truncated, damaged) cache file must be refused before.
long long TileBytes(const dtMeshHeader& h) {
  // Checked before the sum, since a negative count could cancel out a large one and make a short
  // file seem long enough.
  const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  for (int c : counts)
    if (c < 0) return -1;
  // Detour pads each section to a multiple of 4 bytes: 13 becomes 16, and 16 stays 16. The
  // products are 64-bit so that large counts from a damaged file can't wrap round to a small size.
  auto part = [](long long bytes) { return (bytes + 3) & ~3LL; };
  return part(sizeof(dtMeshHeader)) + part(12LL * h.vertCount) + part(sizeof(dtPoly) * 1LL * h.polyCount) +
         part(sizeof(dtLink) * 1LL * h.maxLinkCount) + part(sizeof(dtPolyDetail) * 1LL * h.detailMeshCount) +
         part(12LL * h.detailVertCount) + part(4LL * h.detailTriCount) + part(sizeof(dtBVNode) * 1LL * h.bvNodeCount) +
         part(sizeof(dtOffMeshConnection) * 1LL * h.offMeshConCount);
}
}  // namespace

// Takes ownership of the tile's bytes and sets up Detour on them. data_ must not be changed or
// resized afterwards, as mesh_ keeps pointers into it. On failure the object may be half set up;
// both callers then discard it, and the destructor frees what was allocated.
bool NavMesh::Init(std::vector<uint8_t> data) {
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof header);
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) return false;
  const long long need = TileBytes(header);
  // Extra bytes at the end are accepted; only too few are refused.
  if (need < 0 || static_cast<long long>(data.size()) < need) return false;
  data_ = std::move(data);
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!mesh_ || !query_) return false;
  // Detour reads the tile in place; data_ owns the bytes and outlives mesh_.
  if (dtStatusFailed(mesh_->init(data_.data(), static_cast<int>(data_.size()), 0))) return false;
  return !dtStatusFailed(query_->init(mesh_, kMaxNodes));
}

int NavMesh::polygonCount() const {
  if (!mesh_) return 0;
  // The const pointer selects Detour's public getTile; the non-const overload is private.
  const dtNavMesh* m = mesh_;
  const dtMeshTile* tile = m->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

// The reaches are half-sizes of a box around the point, not a radius. onMesh is left untouched
// when the result is false.
bool NavMesh::Nearest(Vector3 point, Vector3& onMesh, float reach, float reachUp) const {
  if (!query_) return false;
  dtQueryFilter filter;
  const float p[3] = {point.x, point.y, point.z}, ext[3] = {reach, reachUp, reach};
  float nearest[3];
  dtPolyRef ref = 0;
  // Finding nothing is not an error to Detour: the call succeeds with a ref of 0, so both have to
  // be tested.
  if (dtStatusFailed(query_->findNearestPoly(p, ext, &filter, &ref, nearest)) || !ref) return false;
  onMesh = {nearest[0], nearest[1], nearest[2]};
  return true;
}

// Works in three steps: snap both ends to the mesh, find the run of polygons between them, then
// pull a straight line tight through that run to get the corners. The first corner is the snapped
// start, not `from` itself.
std::vector<Vector3> NavMesh::FindPath(Vector3 from, Vector3 to, int maxCorners) const {
  std::vector<Vector3> corners;
  if (!query_ || maxCorners <= 0) return corners;
  dtQueryFilter filter;
  const float ext[3] = {4.0f, 4.0f, 4.0f};
  const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
  float sa[3], sb[3];
  dtPolyRef ra = 0, rb = 0;
  if (dtStatusFailed(query_->findNearestPoly(a, ext, &filter, &ra, sa)) || !ra) return corners;
  // The far end may be well off the mesh (a target over a gap): look for it wider.
  const float farExt[3] = {12.0f, 12.0f, 12.0f};
  if (dtStatusFailed(query_->findNearestPoly(b, farExt, &filter, &rb, sb)) || !rb) return corners;
  dtPolyRef path[kMaxPathPolys];
  int npath = 0;
  query_->findPath(ra, rb, sa, sb, &filter, path, &npath, kMaxPathPolys);
  // A failed search leaves no polygons, so this covers it without looking at the status.
  if (npath == 0) return corners;
  float end[3];
  // For a complete path the snapped target is already inside the last polygon and stays the end.
  rcVcopy(end, sb);
  // A partial path ends at the polygon nearest the target: aim for the closest point of that polygon.
  if (path[npath - 1] != rb) query_->closestPointOnPoly(path[npath - 1], b, end, nullptr);
  std::vector<float> out(static_cast<size_t>(maxCorners) * 3);
  int n = 0;
  // Stops once maxCorners corners are written, so a long way returns only its beginning. n is the
  // number written, which may be 0.
  query_->findStraightPath(sa, end, path, npath, out.data(), nullptr, nullptr, &n, maxCorners);
  corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) corners.push_back({out[3 * i], out[3 * i + 1], out[3 * i + 2]});
  return corners;
}

}  // namespace engine

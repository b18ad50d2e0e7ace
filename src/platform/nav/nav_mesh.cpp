/*
 * Turns triangles into a walkable polygon mesh and answers path and height queries on it. The
 * build runs Recast's stages in order, from voxels to regions, contours and polygons, then packs
 * the result into a single Detour tile held by Impl together with its query object. Queries first
 * snap their points to a nearby polygon, so a point slightly off the surface still works. They
 * share that one query object, which keeps search state inside, so const methods must not run at
 * the same time.
 */
#include "platform/nav/nav_mesh.h"

#include <cmath>
#include <cstring>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace pq {

namespace {

constexpr int kMaxPath = 256;
constexpr unsigned short kWalkFlag = 1;
// How far off the mesh an end point may be and still count as on it.
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};

// Owns Recast's intermediate results for one build.
struct RecastScratch {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* poly = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

}  // namespace

struct NavMesh::Impl {
  dtNavMesh* mesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtQueryFilter filter;
  int polygons = 0;
  ~Impl() {
    // The query keeps a pointer to the mesh, so it is freed first.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

int NavMesh::polygon_count() const { return impl_->polygons; }

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& g, const NavSettings& s, std::string& error) {
  if (g.empty()) {
    error = "no static colliders to walk on";
    return nullptr;
  }
  const int nverts = static_cast<int>(g.verts.size() / 3);
  const int ntris = static_cast<int>(g.tris.size() / 3);
  rcContext ctx(false);
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Sizes become whole cells, rounded so that the agent never gets more room than it has: height
  // and radius go up, climb goes down. With the defaults, height 1.0 is 10 cells, climb 0.4 is 4,
  // and radius 0.3 is 1.5 cells, taken as 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are counted in cells: at the default cell size of 0.2, 64 cells are 2.56 square units,
  // and 400 cells are 16. Smaller islands than the first are dropped; regions below the second are
  // merged into neighbours where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits because two large int sizes could overflow before the
  // comparison. At a cell size of 0.2 the limit equals a square of about 819 units a side.
  if (static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL) {
    error = "the walkable area is too large for one nav-mesh tile at this cell size";
    return nullptr;
  }

  RecastScratch r;
  std::vector<unsigned char> areas(ntris, 0);
  bool ok = rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris, areas.data());
    ok = rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *r.solid,
                              cfg.walkableClimb);
  }
  if (ok) {
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    // Each stage reads what the one before it wrote, so the chain stops at the first failure.
    // Eroding by the radius comes before the regions are cut: the polygons then bound where the
    // agent's centre may go, and a path can hug their edges without the body entering a wall.
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) && rcBuildDistanceField(&ctx, *r.chf) &&
         rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
         rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours) &&
         rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.poly) &&
         rcBuildPolyMeshDetail(&ctx, *r.poly, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.detail);
  }
  if (!ok) {
    error = "Recast could not build the nav mesh";
    return nullptr;
  }
  if (r.poly->npolys == 0) {
    error = "no walkable surface is large enough for an agent";
    return nullptr;
  }
  for (int i = 0; i < r.poly->npolys; ++i)
    r.poly->flags[i] = r.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams p;
  std::memset(&p, 0, sizeof(p));
  p.verts = r.poly->verts;
  p.vertCount = r.poly->nverts;
  p.polys = r.poly->polys;
  p.polyAreas = r.poly->areas;
  p.polyFlags = r.poly->flags;
  p.polyCount = r.poly->npolys;
  p.nvp = r.poly->nvp;
  p.detailMeshes = r.detail->meshes;
  p.detailVerts = r.detail->verts;
  p.detailVertsCount = r.detail->nverts;
  p.detailTris = r.detail->tris;
  p.detailTriCount = r.detail->ntris;
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_max_climb;
  rcVcopy(p.bmin, r.poly->bmin);
  rcVcopy(p.bmax, r.poly->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    error = "Detour could not make nav-mesh data";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // On success the mesh owns data and frees it with the tile, so it must not be freed here again.
  // On failure it is still ours, hence the dtFree in this branch.
  if (dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "Detour could not load the nav mesh";
    return nullptr;
  }
  if (dtStatusFailed(impl->query->init(impl->mesh, 2048))) {
    error = "Detour could not start a nav-mesh query";
    return nullptr;
  }
  impl->filter.setIncludeFlags(kWalkFlag);
  impl->polygons = r.poly->npolys;
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::find_path(vec3 from, vec3 to, std::vector<vec3>& corners) const {
  corners.clear();
  const Impl& m = *impl_;
  dtPolyRef start = 0, end = 0;
  float start_pt[3], end_pt[3];
  m.query->findNearestPoly(&from.x, kSearchExtents, &m.filter, &start, start_pt);
  m.query->findNearestPoly(&to.x, kSearchExtents, &m.filter, &end, end_pt);
  if (!start || !end) return false;
  dtPolyRef path[kMaxPath];
  int count = 0;
  // If the end cannot be reached, or the route needs more than kMaxPath polygons, this still gives
  // a partial path whose last polygon is not end.
  m.query->findPath(start, end, start_pt, end_pt, &m.filter, path, &count, kMaxPath);
  if (count == 0) return false;
  float goal[3] = {end_pt[0], end_pt[1], end_pt[2]};
  // The goal of a partial path is pulled back onto its last polygon, so the corners stop at the
  // closest point there instead of running straight on to end_pt.
  if (path[count - 1] != end) m.query->closestPointOnPoly(path[count - 1], end_pt, goal, nullptr);
  float straight[kMaxPath * 3];
  int corners_count = 0;
  m.query->findStraightPath(start_pt, goal, path, count, straight, nullptr, nullptr, &corners_count, kMaxPath);
  for (int i = 0; i < corners_count; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  return !corners.empty();
}

bool NavMesh::height_at(vec3 point, float& height) const {
  const Impl& m = *impl_;
  dtPolyRef ref = 0;
  float nearest[3];
  m.query->findNearestPoly(&point.x, kSearchExtents, &m.filter, &ref, nearest);
  if (!ref) return false;
  // The exact height exists only where the point lies above or below the polygon; beside it, the
  // height of the nearest point found stands in.
  if (dtStatusFailed(m.query->getPolyHeight(ref, &point.x, &height))) height = nearest[1];
  return true;
}

}  // namespace pq

// 3-D convex hulls: the incremental builder and the plane/triangle functions built on it.
#include "geometry/chull.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_servers.h"

namespace {

typedef std::vector<float> Floats;
typedef std::array<float, 3> P3;

const Floats kCube = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};

Floats with(Floats a, const Floats& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs `f` and returns what it printed to standard output.
template <typename F>
std::string stdout_of(F f) {
  testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

float plane_value(const Floats& planes, size_t k, const P3& p) {
  return planes[4 * k] * p[0] + planes[4 * k + 1] * p[1] + planes[4 * k + 2] * p[2] + planes[4 * k + 3];
}

std::vector<P3> points_of(const Floats& f) {
  std::vector<P3> out;
  for (size_t i = 0; i + 2 < f.size(); i += 3) out.push_back({f[i], f[i + 1], f[i + 2]});
  return out;
}

std::set<P3> corner_set(const Floats& triangles) {
  const std::vector<P3> pts = points_of(triangles);
  return std::set<P3>(pts.begin(), pts.end());
}

// Triangles as a set of corner cycles, each rotated to start at its smallest corner, so two
// lists of the same triangles compare equal whatever their order and starting corners.
std::multiset<std::array<P3, 3>> triangle_set(const Floats& triangles) {
  std::multiset<std::array<P3, 3>> out;
  for (size_t i = 0; i + 8 < triangles.size(); i += 9) {
    std::array<P3, 3> t = {P3{triangles[i], triangles[i + 1], triangles[i + 2]},
                           P3{triangles[i + 3], triangles[i + 4], triangles[i + 5]},
                           P3{triangles[i + 6], triangles[i + 7], triangles[i + 8]}};
    const size_t m = static_cast<size_t>(std::min_element(t.begin(), t.end()) - t.begin());
    std::rotate(t.begin(), t.begin() + m, t.end());
    out.insert(t);
  }
  return out;
}

// Volume of the closed triangle mesh; with clockwise-from-outside corners it comes out negative.
double mesh_volume(const Floats& tri) {
  double v = 0;
  for (size_t i = 0; i + 8 < tri.size(); i += 9) {
    const double ax = tri[i], ay = tri[i + 1], az = tri[i + 2];
    const double bx = tri[i + 3], by = tri[i + 4], bz = tri[i + 5];
    const double cx = tri[i + 6], cy = tri[i + 7], cz = tri[i + 8];
    v += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
  }
  return v / 6;
}

// Random points on the 1/1024 grid (so the grid merge changes nothing) inside a ball, squashed
// along z by `flat`.
Floats random_ball(int n, unsigned seed, int radius_cells = 4096, int flat = 1) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-radius_cells, radius_cells);
  std::uniform_int_distribution<int> dz(-radius_cells / flat, radius_cells / flat);
  Floats out;
  while (static_cast<int>(out.size()) < 3 * n) {
    const int x = d(rng), y = d(rng), z = dz(rng);
    const double zs = static_cast<double>(z) * flat;
    if (static_cast<double>(x) * x + static_cast<double>(y) * y + zs * zs >
        static_cast<double>(radius_cells) * radius_cells)
      continue;
    out.insert(out.end(), {x / 1024.0f, y / 1024.0f, z / 1024.0f});
  }
  return out;
}

// Checks the builder's invariants: every edge has two distinct faces that hold it, every face
// faces outwards (no hull vertex strictly outside its plane), Euler's formula holds.
void expect_valid_hull(Chull3D& hull) {
  ASSERT_NE(hull.face_list, nullptr);
  int edges = 0;
  Chull3D_edge* e = hull.edge_list;
  do {
    ++edges;
    ASSERT_NE(e->faces[0], nullptr);
    ASSERT_NE(e->faces[1], nullptr);
    EXPECT_NE(e->faces[0], e->faces[1]);
    for (Chull3D_face* f : e->faces) EXPECT_TRUE(f->edges[0] == e || f->edges[1] == e || f->edges[2] == e);
    e = e->next;
  } while (e != hull.edge_list);
  Chull3D_face* f = hull.face_list;
  do {
    Chull3D_vertex* v = hull.vertex_list;
    do {
      EXPECT_GE(hull.volume_sign(f, v), 0) << "a hull vertex sees a face";
      v = v->next;
    } while (v != hull.vertex_list);
    f = f->next;
  } while (f != hull.face_list);
  EXPECT_EQ(hull.get_n_vertices() - edges + hull.get_n_faces(), 2);
  // The vertex list holds exactly the hull's vertices, with their per-addition flags cleared.
  std::set<Chull3D_vertex*> ends;
  e = hull.edge_list;
  do {
    ends.insert(e->ends[0]);
    ends.insert(e->ends[1]);
    e = e->next;
  } while (e != hull.edge_list);
  std::set<Chull3D_vertex*> listed;
  Chull3D_vertex* v = hull.vertex_list;
  do {
    listed.insert(v);
    EXPECT_TRUE(v->processed);
    EXPECT_FALSE(v->hull_member);
    EXPECT_EQ(v->cone_edge, nullptr);
    v = v->next;
  } while (v != hull.vertex_list);
  EXPECT_EQ(listed, ends);
}

}  // namespace

// ------------------------------------------------------------------ the builder

TEST(Chull3D, CubeHasEightVerticesAndTwelveOutwardFaces) {
  Floats pts = kCube;
  Chull3D hull(pts.data(), 8);
  std::string out = stdout_of([&] { hull.compute(); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(hull.get_n_vertices(), 8);
  EXPECT_EQ(hull.get_n_faces(), 12);
  expect_valid_hull(hull);
  // (c1 − c0) × (c2 − c0) points away from the centre.
  Chull3D_face* f = hull.face_list;
  do {
    const Chull3D_vertex* c[3] = {f->corners[0], f->corners[1], f->corners[2]};
    const float ux = c[1]->x - c[0]->x, uy = c[1]->y - c[0]->y, uz = c[1]->z - c[0]->z;
    const float vx = c[2]->x - c[0]->x, vy = c[2]->y - c[0]->y, vz = c[2]->z - c[0]->z;
    const float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    EXPECT_GT(n[0] * (c[0]->x - 0.5f) + n[1] * (c[0]->y - 0.5f) + n[2] * (c[0]->z - 0.5f), 0.0f);
    f = f->next;
  } while (f != hull.face_list);
}

TEST(Chull3D, CentreOfACubeIsDroppedDuringTheBuild) {
  // Centre first and last: either way it ends up a corner of no face and leaves the vertex list.
  for (bool centre_first : {true, false}) {
    SCOPED_TRACE(centre_first ? "centre first" : "centre last");
    Floats pts = centre_first ? with({0.5f, 0.5f, 0.5f}, kCube) : with(kCube, {0.5f, 0.5f, 0.5f});
    Chull3D hull(pts.data(), 9);
    hull.compute();
    float* verts = nullptr;
    int* faces = nullptr;
    int nv = 0, nf = 0;
    ASSERT_EQ(hull.get_convex_hull(&verts, &nv, &faces, &nf), 1);
    EXPECT_EQ(nv, 8);
    EXPECT_EQ(nf, 12);
    for (int i = 0; i < nv; ++i) EXPECT_FALSE(verts[3 * i] == 0.5f && verts[3 * i + 1] == 0.5f);
    for (int i = 0; i < 3 * nf; ++i) {
      EXPECT_GE(faces[i], 0);
      EXPECT_LT(faces[i], nv);
    }
    std::free(verts);
    std::free(faces);
    expect_valid_hull(hull);
  }
}

TEST(Chull3D, DegenerateSetsTable) {
  struct Case {
    const char* name;
    Floats pts;
    const char* message;
    int vertices_after, faces_after;
  } cases[] = {
      {"no points", {}, "All the vertices are collinear\n", 0, 0},
      {"one point", {1, 2, 3}, "All the vertices are collinear\n", 1, 0},
      {"two points", {0, 0, 0, 1, 1, 1}, "All the vertices are collinear\n", 2, 0},
      {"collinear", {0, 0, 0, 1, 1, 1, 2, 2, 2, 5, 5, 5}, "All the vertices are collinear\n", 4, 0},
      // Coplanar: the walk still runs and deletes every point but the starting triangle's.
      {"coplanar", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0.5f, 0.2f, 0}, "All the vertices are coplanar\n", 3, 2},
      {"collinear start, then a plane", {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0}, "All the vertices are coplanar\n", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats pts = c.pts;
    Chull3D hull(pts.data(), static_cast<int>(pts.size() / 3));
    EXPECT_EQ(stdout_of([&] { hull.compute(); }), c.message);
    EXPECT_EQ(hull.get_n_vertices(), c.vertices_after);
    EXPECT_EQ(hull.get_n_faces(), c.faces_after);
  }
}

TEST(Chull3D, NullCoordinatesGiveAnEmptyHull) {
  Chull3D hull(nullptr, 5);
  EXPECT_EQ(hull.get_n_vertices(), 0);
  EXPECT_EQ(stdout_of([&] { hull.compute(); }), "All the vertices are collinear\n");
  float* verts = reinterpret_cast<float*>(1);
  int* faces = reinterpret_cast<int*>(1);
  int nv = -1, nf = -1;
  EXPECT_EQ(hull.get_convex_hull(&verts, &nv, &faces, &nf), 1);
  EXPECT_EQ(nv, 0);
  EXPECT_EQ(nf, 0);
  EXPECT_EQ(verts, nullptr);
  EXPECT_EQ(faces, nullptr);
}

TEST(Chull3D, ListQueries) {
  Floats pts = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  Chull3D hull(pts.data(), 3);
  EXPECT_EQ(hull.get_n_faces(), 0);
  EXPECT_EQ(hull.get_vertex_index(hull.vertex_list), 0);
  EXPECT_EQ(hull.get_vertex_index(hull.vertex_list->prev), 2);
  Chull3D_vertex stranger(0, 0, 0);
  EXPECT_EQ(hull.get_vertex_index(&stranger), -1);
  EXPECT_FALSE(hull.are_collinear(hull.vertex_list, hull.vertex_list->next, hull.vertex_list->prev));
  Chull3D_vertex a(0, 0, 0), b(1, 1, 1), c(3, 3, 3);
  EXPECT_TRUE(hull.are_collinear(&a, &b, &c));
  // Deleting the head moves the head on; deleting the last element empties the list.
  Chull3D_vertex* second = hull.vertex_list->next;
  hull.delete_vertex(hull.vertex_list);
  EXPECT_EQ(hull.vertex_list, second);
  hull.delete_vertex(hull.vertex_list);
  hull.delete_vertex(hull.vertex_list);
  EXPECT_EQ(hull.vertex_list, nullptr);
  EXPECT_EQ(hull.get_n_vertices(), 0);
  EXPECT_EQ(hull.get_vertex_index(&stranger), -1);
}

TEST(Chull3D, RandomCloudsGiveValidHulls) {
  // Balls in general position, and small integer grids full of coplanar and collinear points
  // (exact in float, so every tie is a real one).
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    Floats pts;
    if (seed <= 3) {
      pts = random_ball(500, seed);
    } else {
      std::mt19937 rng(seed);
      std::uniform_int_distribution<int> d(0, static_cast<int>(seed) - 2);
      for (int i = 0; i < 3 * 500; ++i) pts.push_back(static_cast<float>(d(rng)));
    }
    Chull3D hull(pts.data(), static_cast<int>(pts.size() / 3));
    hull.compute();
    expect_valid_hull(hull);
    // No input point lies strictly outside any face.
    Chull3D_face* f = hull.face_list;
    do {
      for (size_t i = 0; i < pts.size(); i += 3) {
        Chull3D_vertex p(pts[i], pts[i + 1], pts[i + 2]);
        EXPECT_GE(hull.volume_sign(f, &p), 0);
      }
      f = f->next;
    } while (f != hull.face_list);
  }
}

TEST(Chull3D, HugeCoordinatesGiveValidHulls) {
  // Far enough out that the single-precision volume of a face and a point overflows: the
  // visibility of each face must still be decided by the point's true side.
  for (float scale : {1e13f, 1e20f}) {
    SCOPED_TRACE(scale);
    Floats pts = random_ball(300, 11);
    for (float& v : pts) v *= scale;
    Chull3D hull(pts.data(), static_cast<int>(pts.size() / 3));
    hull.compute();
    expect_valid_hull(hull);
  }
}

TEST(Chull3D, ExportObjOfATetrahedron) {
  Floats pts = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  Chull3D hull(pts.data(), 4);
  hull.compute();
  const std::string dir = make_temp_dir("chull");
  const std::string path = dir + "/tetra.obj";
  hull.export_obj(path.c_str());
  std::ifstream in(path);
  std::string line;
  int v_lines = 0, f_lines = 0;
  std::map<int, int> uses;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string tag;
    ls >> tag;
    if (tag == "v") {
      ++v_lines;
      float x, y, z;
      EXPECT_TRUE(static_cast<bool>(ls >> x >> y >> z)) << line;
    } else if (tag == "f") {
      ++f_lines;
      for (int k = 0; k < 3; ++k) {
        int i = 0;
        ASSERT_TRUE(static_cast<bool>(ls >> i)) << line;
        ++uses[i];
      }
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  EXPECT_EQ(v_lines, 4);
  EXPECT_EQ(f_lines, 4);
  EXPECT_EQ(uses, (std::map<int, int>{{1, 3}, {2, 3}, {3, 3}, {4, 3}}));
  EXPECT_EQ(read_text_file(path).substr(0, 2), "v ");
  // A file that cannot be opened gets nothing and nothing breaks.
  hull.export_obj((dir + "/no such folder/x.obj").c_str());
  std::remove(path.c_str());
  rmdir(dir.c_str());
}

// ------------------------------------------------------------------ planes and triangles

TEST(ConvexHull, CubeGivesTwelveTrianglesAndPlanes) {
  Floats planes, tri;
  UTL_create_ch_brute_force(kCube, planes, tri);
  ASSERT_EQ(tri.size(), 12u * 9);
  ASSERT_EQ(planes.size(), 12u * 4);
  EXPECT_EQ(corner_set(tri), corner_set(kCube));
  EXPECT_NEAR(mesh_volume(tri), -1.0, 1e-6);  // clockwise from outside
  for (size_t k = 0; k < 12; ++k) {
    int on_plane = 0;
    for (const P3& p : points_of(kCube)) {
      const float s = plane_value(planes, k, p);
      EXPECT_GE(s, 0.0f);
      if (s == 0.0f) ++on_plane;
    }
    EXPECT_EQ(on_plane, 4) << "plane " << k << " holds one cube face";
  }
  // Every triangle's corners lie on its own plane.
  for (size_t k = 0; k < 12; ++k)
    for (size_t c = 0; c < 3; ++c)
      EXPECT_EQ(plane_value(planes, k, {tri[9 * k + 3 * c], tri[9 * k + 3 * c + 1], tri[9 * k + 3 * c + 2]}), 0.0f);
}

TEST(ConvexHull, InputTable) {
  struct Case {
    const char* name;
    Floats pts;
    const char* message;
    size_t triangles;
  } cases[] = {
      {"no points", {}, "", 0},
      {"two points", {0, 0, 0, 1, 1, 1}, "", 0},
      {"two points and a stray coordinate", {0, 0, 0, 1, 1, 1, 5, 5}, "", 0},
      {"three collinear", {0, 0, 0, 1, 1, 1, 2, 2, 2}, "All the vertices are collinear\n", 0},
      {"three points in one grid cell", {0, 0, 0, 0.0001f, 0, 0, 0, 0.0005f, 0}, "All the vertices are collinear\n", 0},
      {"triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, "All the vertices are coplanar\n", 2},
      {"cube", kCube, "", 12},
      {"cube and a near duplicate corner", with(kCube, {1.0002f, 0, 0.0003f}), "", 12},
      {"cube and its centre", with(kCube, {0.5f, 0.5f, 0.5f}), "", 12},
      {"cube with every corner twice", with(kCube, kCube), "", 12},
      // A point with no finite position has no grid cell and no place on a hull.
      {"cube and an infinite point", with(kCube, {-8.5f, 5.5f, -INFINITY}), "", 12},
      {"cube and a NaN point", with(kCube, {NAN, 0.5f, 0.5f}), "", 12},
      // A point with no finite position has no grid cell and no place on a hull, even where it
      // would be the first corner of the starting triangle.
      {"an infinite point and a cube", with({-8.5f, 5.5f, -INFINITY}, kCube), "", 12},
      {"a NaN point and a cube", with({NAN, 0.5f, 0.5f}, kCube), "", 12},
      {"cube around the origin, corners near zero", {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1,
                                                     -1, 1, 1, 1, 1, 1, -0.0004f, 0.0004f, 0}, "", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats planes = {1, 2}, tri = {3};
    EXPECT_EQ(stdout_of([&] { UTL_create_ch_brute_force(c.pts, planes, tri); }), c.message);
    EXPECT_EQ(tri.size(), 9 * c.triangles);
    EXPECT_EQ(planes.size(), 4 * c.triangles);
  }
}

TEST(ConvexHull, CloudsFarFromTheOriginKeepTheirPoints) {
  // Grid cells of coordinates beyond two million units do not fit an int; every corner must
  // still keep its own cell.
  // Near the top of the float range the cell times 1/1024 must not pass through infinity.
  for (float scale : {4e6f, 1e36f}) {
    SCOPED_TRACE(scale);
    Floats big;
    for (float c : kCube) big.push_back(c * scale + scale / 4);
    Floats planes, tri;
    UTL_create_ch_brute_force(big, planes, tri);
    ASSERT_EQ(tri.size(), 12u * 9);
    EXPECT_EQ(corner_set(tri), corner_set(big));
  }
}

TEST(ConvexHull, NonFinitePointsAreLeftOut) {
  // With the infinite point among them these points once freed a vertex still in use.
  const Floats cloud = {-7.10679102f, -6.61150122f, 3.95875835f, 8.68689442f, -7.91525221f, 0.59920305f,
                        -4.18656635f, 7.66019869f,  3.65054607f, -7.6353631f, -3.73481274f, 4.06295633f,
                        1.23041213f,  0.378939837f, 8.0627327f,  0.377717465f, 5.3699789f, -9.70289516f,
                        -6.32637262f, 3.63642335f,  6.82622337f, -7.52897024f, 4.12500906f, -2.61552024f,
                        -1.53612351f, 6.4769311f,   4.8601594f,  0.327586263f, 0.691370547f, 8.96285915f,
                        8.94207954f,  6.19500875f,  2.0305264f};
  Floats planes, tri, want_planes, want_tri;
  UTL_create_ch_brute_force(cloud, want_planes, want_tri);
  ASSERT_FALSE(want_tri.empty());
  for (float bad : {-INFINITY, INFINITY, NAN}) {
    SCOPED_TRACE(bad);
    UTL_create_ch_brute_force(with({-8.67754745f, 5.45153046f, bad}, cloud), planes, tri);
    EXPECT_EQ(tri, want_tri);
    EXPECT_EQ(planes, want_planes);
  }
}

TEST(ConvexHull, NearlyCoplanarCloudGivesAClosedHull) {
  // A thin slab far from the origin: single-precision rounding makes some points see faces that
  // do not form one patch. These points once left a face with a corner outside the vertex list.
  const Floats slab = {
      136654.234f, 111486.641f, 119036.922f, 104819.016f, 118681.32f, 114522.633f,
      -134204.578f, 4237.74121f, -37294.9531f, 7376.64062f, -38078.6367f, -24442.0547f,
      39385.3438f, 55969.9766f, 50994.5859f, 110997.812f, 62798.7578f, 77258.4766f,
      111030.547f, 133155.594f, 126518.086f, 104333.398f, -83052.5938f, -26836.7969f,
      82508.7812f, 106056.234f, 98992.0f, 96379.8828f, -30891.2344f, 7290.10156f,
      131801.609f, -67687.3516f, -7840.66064f, -145590.984f, 92079.25f, 20778.1738f,
      -89612.1797f, 30782.1582f, -5336.14209f, -118970.203f, -26794.3633f, -54447.1172f,
      18240.1074f, -92338.8906f, -59165.1914f, -153489.156f, -88520.2578f, -108010.93f,
      -87220.4531f, -18489.2793f, -39108.6289f, -81898.1406f, -11000.9043f, -32270.0742f,
      -81539.7734f, 1570.27356f, -23362.7422f, -152004.609f, -99715.5938f, -115402.297f,
      70620.5781f, 146041.469f, 123415.195f, -105409.93f, -50443.7539f, -66933.6094f,
      -21203.8242f, -68067.1797f, -54008.1758f, -111192.547f, 31731.1875f, -11145.9336f,
      7060.16943f, -111463.086f, -75906.1094f, 142751.531f, 30482.8828f, 64163.4766f,
      47991.2891f, -100451.695f, -55918.7969f, -131937.859f, -147198.75f, -142620.484f,
      -70171.1953f, 146895.125f, 81775.2344f, 44073.8867f, 53543.3828f, 50702.5352f,
      7766.13525f, -39205.1523f, -25113.7656f, -86724.75f, -148552.297f, -130004.039f,
      -93733.6016f, -17407.5391f, -40305.3594f, -28762.6992f, 106166.742f, 65687.9062f,
      9936.15137f, -110997.305f, -74717.2734f, -29283.957f, 103545.422f, 63696.6055f,
      33159.9883f, 92738.5703f, 74864.9922f, -143518.609f, -84772.3359f, -102396.219f,
      146549.766f, 9835.26562f, 50849.6172f, 136316.094f, -45034.2656f, 9370.84473f};
  Floats planes, tri;
  stdout_of([&] { UTL_create_ch_brute_force(slab, planes, tri); });
  ASSERT_FALSE(tri.empty());
  // Every triangle corner is one of the (grid-snapped) input points, none read from outside the
  // hull's vertex array, and every edge is shared by exactly two triangles.
  auto snap = [](float v) { return static_cast<float>(std::trunc(static_cast<double>(v) * 1024.0) / 1024.0); };
  std::set<P3> inputs;
  for (size_t i = 0; i < slab.size(); i += 3) inputs.insert({snap(slab[i]), snap(slab[i + 1]), snap(slab[i + 2])});
  std::map<std::pair<P3, P3>, int> edge_uses;
  for (size_t k = 0; k < tri.size(); k += 9) {
    P3 c[3];
    for (int j = 0; j < 3; ++j) {
      c[j] = {tri[k + 3 * j], tri[k + 3 * j + 1], tri[k + 3 * j + 2]};
      EXPECT_EQ(inputs.count(c[j]), 1u);
    }
    for (int j = 0; j < 3; ++j) ++edge_uses[std::minmax(c[j], c[(j + 1) % 3])];
  }
  for (const auto& kv : edge_uses) EXPECT_EQ(kv.second, 2);
}

TEST(ConvexHull, CoplanarPointsGiveBothSidesOfOneTriangle) {
  const Floats square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  Floats planes, tri;
  EXPECT_EQ(stdout_of([&] { UTL_create_ch_brute_force(square, planes, tri); }), "All the vertices are coplanar\n");
  ASSERT_EQ(tri.size(), 18u);
  ASSERT_EQ(planes.size(), 8u);
  // Same corners, opposite order.
  const std::vector<P3> a = points_of(Floats(tri.begin(), tri.begin() + 9));
  const std::vector<P3> b = points_of(Floats(tri.begin() + 9, tri.end()));
  EXPECT_EQ(std::set<P3>(a.begin(), a.end()), std::set<P3>(b.begin(), b.end()));
  const Floats b_reversed = {tri[15], tri[16], tri[17], tri[12], tri[13], tri[14], tri[9], tri[10], tri[11]};
  EXPECT_EQ(triangle_set(Floats(tri.begin(), tri.begin() + 9)), triangle_set(b_reversed));
  // Opposite normals, both vertical.
  EXPECT_EQ(planes[0], 0.0f);
  EXPECT_EQ(planes[1], 0.0f);
  EXPECT_NE(planes[2], 0.0f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(planes[k], -planes[4 + k]);
}

TEST(ConvexHull, TrimByPlanesTable) {
  Floats planes, tri;
  UTL_create_ch_brute_force(kCube, planes, tri);
  const Floats inside = {0.5f, 0.5f, 0.5f};
  const Floats on_face = {0.5f, 0.5f, 1};
  const Floats on_corner = {1, 1, 1};
  const Floats outside = {2, 0.5f, 0.5f};
  const Floats all = with(with(with(inside, on_face), on_corner), outside);
  struct Case {
    const char* name;
    Floats planes;
    bool keep_inside;
    Floats want;
  } cases[] = {
      {"keep inside keeps the boundary", planes, true, with(with(inside, on_face), on_corner)},
      {"drop inside keeps the boundary", planes, false, with(with(on_face, on_corner), outside)},
      // No planes describe no hull: nothing is inside or outside it.
      {"no planes, keep inside", {}, true, all},
      {"no planes, drop inside", {}, false, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats pts = all;
    UTL_trim_to_inside_hull(c.planes, pts, c.keep_inside);
    EXPECT_EQ(pts, c.want);
  }
}

TEST(ConvexHull, TwoStageReportsItsCountsAndAgreesOnTheCube) {
  const Floats pts = with(kCube, {0.5f, 0.5f, 0.5f});
  Floats planes, tri;
  const std::string out = stdout_of([&] { UTL_create_ch_two_stage(pts, planes, tri); });
  // The seeds are the origin and its three neighbours, whose tetrahedron holds no other point
  // strictly inside: nothing is cut and the six seeds are appended.
  EXPECT_EQ(out, "Would have done 27, really doing 45.\n");
  EXPECT_EQ(tri.size(), 12u * 9);
  EXPECT_EQ(corner_set(tri), corner_set(kCube));
  EXPECT_NEAR(mesh_volume(tri), -1.0, 1e-6);
}

TEST(ConvexHull, TwoStageAgreesWithBruteForce) {
  struct Case {
    const char* name;
    Floats pts;
  } cases[] = {
      {"ball", random_ball(3000, 7)},
      {"flat ball", random_ball(2000, 8, 4096, 8)},
      {"clustered", with(random_ball(1000, 9, 512), random_ball(1000, 10, 4096))},
      // Every extreme on the two ends of one diagonal: the seeds are collinear and cut nothing.
      {"extremes on one line", {0, 0, 0, 1, 1, 1, 0.5f, 0.25f, 0.75f, 0.25f, 0.75f, 0.5f, 0.75f, 0.5f, 0.25f}},
      // One point is every extreme but the smallest x.
      {"shared extremes", with(kCube, {2, 2, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Floats planes1, tri1, planes2, tri2;
    const std::string out = stdout_of([&] {
      UTL_create_ch_brute_force(c.pts, planes1, tri1);
      UTL_create_ch_two_stage(c.pts, planes2, tri2);
    });
    EXPECT_NE(out.find("Would have done " + std::to_string(c.pts.size()) + ", "), std::string::npos) << out;
    ASSERT_FALSE(tri1.empty());
    EXPECT_EQ(corner_set(tri1), corner_set(tri2));
    EXPECT_EQ(triangle_set(tri1), triangle_set(tri2));
    EXPECT_NEAR(mesh_volume(tri1), mesh_volume(tri2), 1e-4 * std::abs(mesh_volume(tri1)));
    // Every input point is inside or on every plane.
    for (const P3& p : points_of(c.pts))
      for (size_t k = 0; k < planes2.size() / 4; ++k) EXPECT_GE(plane_value(planes2, k, p), -1e-3f);
  }
}

TEST(ConvexHull, TwoStageFallsBackWhenAnAxisHasNoExtent) {
  // Every point at z = 0: the smallest and largest z are the same point, so the all-points hull
  // runs directly and no count line is printed.
  const Floats flat = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  Floats planes, tri;
  EXPECT_EQ(stdout_of([&] { UTL_create_ch_two_stage(flat, planes, tri); }), "All the vertices are coplanar\n");
  EXPECT_EQ(tri.size(), 18u);
  EXPECT_EQ(stdout_of([&] { UTL_create_ch_two_stage({}, planes, tri); }), "");
  EXPECT_TRUE(tri.empty());
  EXPECT_TRUE(planes.empty());
}

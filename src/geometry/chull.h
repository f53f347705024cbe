// 3-D convex hulls.
//
//   Chull3D                    incremental builder: starts from a double-sided triangle, adds the
//                              points one at a time, and for each point outside the hull replaces
//                              the faces it sees with a cone of new faces to the point.
//   UTL_trim_to_inside_hull    drops points by their side of a hull's planes.
//   UTL_create_ch_brute_force  the hull of all points, as planes and triangles.
//   UTL_create_ch_two_stage    the same hull, first discarding points strictly inside the hull of
//                              six extreme points (much faster for large clouds).
//
// All hull arithmetic is single precision: points are stored as floats and every determinant
// and plane value is computed in float. The builder's three lists are circular and doubly linked;
// each is given by its head (null when empty), and appending puts an element just before the
// head, that is, at the end. The hull owns every element.
//
// Diagnostics ("All the vertices are collinear", "All the vertices are coplanar" and the
// two-stage count line) go to standard output, as they always have for the tools that use this.
//
// Threads: a Chull3D is used by one thread at a time; the free functions keep no shared state and
// may run on any threads at once (their messages may then interleave on standard output).
#pragma once

#include <cstdint>
#include <vector>

class Chull3D;
struct Chull3D_edge;
struct Chull3D_face;

struct Chull3D_vertex {
  float x, y, z;
  Chull3D_edge* cone_edge;  // while a point is being added: the new edge from here to it
  int16_t hull_member;      // set during clean-up for every vertex that ends some edge
  int16_t processed;        // added to the hull (or used by the starting triangle)
  Chull3D_vertex* prev;
  Chull3D_vertex* next;

  Chull3D_vertex(float x, float y, float z);
};

struct Chull3D_edge {
  Chull3D_face* faces[2];
  Chull3D_vertex* ends[2];
  Chull3D_face* cone_face;  // the cone face that replaces this edge's seen face
  int32_t to_remove;        // both faces are seen: the edge goes in the clean-up
  Chull3D_edge* prev;
  Chull3D_edge* next;

  // A blank edge, appended to the hull's edge list.
  explicit Chull3D_edge(Chull3D* hull);
};

struct Chull3D_face {
  Chull3D_edge* edges[3];  // between corners 0-1, 1-2, 2-0
  Chull3D_vertex* corners[3];
  int32_t seen;  // seen from the point being added: the face goes in the clean-up
  Chull3D_face* prev;
  Chull3D_face* next;

  // Triangle (c0, c1, c2). Without `earlier` three new edges are made; with it, its edges are
  // reused in reverse (so the two faces are the two sides of one triangle). Appended to the
  // hull's face list.
  Chull3D_face(Chull3D* hull, Chull3D_vertex* c0, Chull3D_vertex* c1, Chull3D_vertex* c2, Chull3D_face* earlier);
  // Cone face from horizon edge `e` to point `p`, running along `e` in the same direction as the
  // seen face it replaces. Appended to the hull's face list.
  Chull3D_face(Chull3D* hull, Chull3D_edge* e, Chull3D_vertex* p);

  void make_ccw(Chull3D_edge* e, Chull3D_vertex* p);
};

class Chull3D {
 public:
  // One vertex per point (3 floats each), in input order; no edges or faces yet. A null array or
  // a count below 1 gives an empty vertex list (such a hull has no faces).
  Chull3D(float* coords, int count);
  ~Chull3D();
  Chull3D(const Chull3D&) = delete;
  Chull3D& operator=(const Chull3D&) = delete;

  // Builds the hull. All points collinear: no faces. All coplanar: the double-sided starting
  // triangle (three vertices, two faces).
  void compute();
  // 0 when a starting triangle and an apex were found, 1 when the points are collinear or
  // coplanar (each case prints its message).
  int double_triangle();
  // Adds every unprocessed vertex; always 0.
  int construct_hull();
  // 1 when p lies outside and its cone is built, 0 when p is inside or on the hull (also when
  // rounding makes the faces p sees more than one patch: p is then within rounding of the hull).
  int add_one(Chull3D_vertex* p);
  // Removes what the last addition made obsolete; `next_vertex` is the walk's next vertex and is
  // moved on when that vertex is deleted. Right after add_one only the vertices that addition
  // touched are looked at; otherwise the whole vertex list is walked.
  void clean_up(Chull3D_vertex*& next_vertex);
  void clean_edges();
  void clean_faces();
  void clean_vertices(Chull3D_vertex*& next_vertex);

  // Hands out the vertices (3 floats each, list order) and faces (3 vertex indices each, 0-based)
  // in arrays from malloc that the caller frees. Returns 1, or 0 when an allocation failed (then
  // both counts are 0 and nothing is handed out). An empty list gives a null array and count 0.
  int get_convex_hull(float** verts, int* n_verts, int** faces, int* n_faces);
  // Writes the hull as "v" and "f" lines (1-based indices) of a Wavefront OBJ file. A file that
  // cannot be opened gets nothing, and nothing is reported.
  void export_obj(const char* path);

  int get_n_vertices();
  int get_n_faces();
  // 0-based position in the vertex list, -1 when absent.
  int get_vertex_index(Chull3D_vertex* v);
  // (b − a) × (c − a) is exactly zero in all three components.
  bool are_collinear(Chull3D_vertex* a, Chull3D_vertex* b, Chull3D_vertex* c);
  // Sign of (c0 − p)·((c1 − p) × (c2 − p)): −1 exactly when p is strictly outside the face.
  int volume_sign(Chull3D_face* f, Chull3D_vertex* p);

  void add_vertex(Chull3D_vertex* v);
  void add_edge(Chull3D_edge* e);
  void add_face(Chull3D_face* f);
  void delete_vertex(Chull3D_vertex* v);
  void delete_edge(Chull3D_edge* e);
  void delete_face(Chull3D_face* f);

  Chull3D_vertex* vertex_list = nullptr;
  Chull3D_edge* edge_list = nullptr;
  Chull3D_face* face_list = nullptr;

 private:
  // The vertices that the last add_one may have left off the hull: the added point and the
  // corners of the faces it saw. Lets clean_vertices skip the (mostly unprocessed) rest of the
  // vertex list, which would make a build quadratic in the number of points.
  std::vector<Chull3D_vertex*> touched_;
  bool touched_valid_ = false;
  // The last add_one's point lay inside the hull and is no corner of it: the clean-up then only
  // has that point to delete, and skips its passes over every edge and face.
  bool only_point_to_drop_ = false;
};

// Removes points by their side of the planes (4 floats each: a, b, c, d with a·x + b·y + c·z + d
// >= 0 inside). keep_inside true removes a point that any plane puts strictly outside; false
// removes a point that every plane puts strictly inside. An empty plane list describes no hull
// and removes nothing. The remaining points keep their order.
void UTL_trim_to_inside_hull(const std::vector<float>& planes, std::vector<float>& points, bool keep_inside);

// The hull of all points (3 floats each), duplicates merged on a grid of 1/1024. Writes one plane
// (normal into the hull, not normalised) and one triangle (9 floats, clockwise seen from outside)
// per hull face. Both outputs are emptied first and stay empty for fewer than 3 points,
// collinear points or an allocation failure. Coplanar points give the two sides of one triangle.
void UTL_create_ch_brute_force(const std::vector<float>& points, std::vector<float>& planes,
                               std::vector<float>& triangles);

// The same hull as UTL_create_ch_brute_force, built from the points that are not strictly
// inside the hull of the six axis-extreme points. Prints the coordinate counts before and after
// that cut.
void UTL_create_ch_two_stage(const std::vector<float>& points, std::vector<float>& planes,
                             std::vector<float>& triangles);

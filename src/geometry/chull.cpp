// The incremental hull builder. Sections: list handling, elements, building, output.
//
// Performance: one visibility pass over all faces and one over all edges per added point; every
// record is its own allocation. Callers with large clouds go through UTL_create_ch_two_stage,
// which keeps most points away from this code.
#include "geometry/chull.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// Appends `p` to the circular list with head `head` (just before the head, i.e. at the end).
template <typename T>
void list_add(T*& head, T* p) {
  if (head) {
    p->next = head;
    p->prev = head->prev;
    head->prev = p;
    p->prev->next = p;
  } else {
    head = p;
    p->next = p->prev = p;
  }
}

template <typename T>
void list_delete(T*& head, T* p) {
  if (!head) return;
  if (head == head->next)
    head = nullptr;
  else if (p == head)
    head = head->next;
  p->next->prev = p->prev;
  p->prev->next = p->next;
  delete p;
}

template <typename T>
int list_length(T* head) {
  if (!head) return 0;
  int n = 0;
  T* p = head;
  do {
    ++n;
    p = p->next;
  } while (p != head);
  return n;
}

template <typename T>
void list_free(T*& head) {
  if (!head) return;
  T* p = head;
  do {
    T* next = p->next;
    delete p;
    p = next;
  } while (p != head);
  head = nullptr;
}

// Deletes every element for which `doomed` holds: the head first while it qualifies, then the
// rest of the list, so that the head stays valid throughout.
template <typename T, typename Pred>
void list_delete_if(T*& head, Pred doomed) {
  while (head && doomed(head)) list_delete(head, head);
  if (!head) return;
  T* p = head->next;
  while (p != head) {
    T* next = p->next;
    if (doomed(p)) list_delete(head, p);
    p = next;
  }
}

// Whether the edges with exactly one seen face form a single closed loop through distinct
// vertices, the boundary of one patch of seen faces.
bool horizon_is_one_loop(Chull3D_edge* edge_list) {
  std::unordered_map<Chull3D_vertex*, std::vector<Chull3D_edge*>> at;
  size_t count = 0;
  Chull3D_edge* first = nullptr;
  Chull3D_edge* e = edge_list;
  do {
    const bool seen0 = e->faces[0] && e->faces[0]->seen;
    const bool seen1 = e->faces[1] && e->faces[1]->seen;
    if (seen0 != seen1) {
      if (!first) first = e;
      ++count;
      at[e->ends[0]].push_back(e);
      at[e->ends[1]].push_back(e);
    }
    e = e->next;
  } while (e != edge_list);
  if (!first) return false;
  for (const auto& kv : at)
    if (kv.second.size() != 2) return false;
  size_t steps = 0;
  Chull3D_edge* cur = first;
  Chull3D_vertex* v = first->ends[1];
  do {
    const std::vector<Chull3D_edge*>& pair = at[v];
    cur = pair[0] == cur ? pair[1] : pair[0];
    v = cur->ends[0] == v ? cur->ends[1] : cur->ends[0];
    ++steps;
  } while (cur != first && steps <= count);
  return steps == count;
}

}  // namespace

// ------------------------------------------------------------------ elements

Chull3D_vertex::Chull3D_vertex(float x_, float y_, float z_)
    : x(x_), y(y_), z(z_), cone_edge(nullptr), hull_member(0), processed(0), prev(nullptr), next(nullptr) {}

Chull3D_edge::Chull3D_edge(Chull3D* hull)
    : faces{nullptr, nullptr}, ends{nullptr, nullptr}, cone_face(nullptr), to_remove(0), prev(nullptr), next(nullptr) {
  hull->add_edge(this);
}

Chull3D_face::Chull3D_face(Chull3D* hull, Chull3D_vertex* c0, Chull3D_vertex* c1, Chull3D_vertex* c2,
                           Chull3D_face* earlier)
    : seen(0), prev(nullptr), next(nullptr) {
  Chull3D_edge *e0, *e1, *e2;
  if (earlier) {
    e0 = earlier->edges[2];
    e1 = earlier->edges[1];
    e2 = earlier->edges[0];
  } else {
    e0 = new Chull3D_edge(hull);
    e1 = new Chull3D_edge(hull);
    e2 = new Chull3D_edge(hull);
  }
  e0->ends[0] = c0;
  e0->ends[1] = c1;
  e1->ends[0] = c1;
  e1->ends[1] = c2;
  e2->ends[0] = c2;
  e2->ends[1] = c0;
  edges[0] = e0;
  edges[1] = e1;
  edges[2] = e2;
  corners[0] = c0;
  corners[1] = c1;
  corners[2] = c2;
  e0->faces[0] = e1->faces[0] = e2->faces[0] = this;
  hull->add_face(this);
}

Chull3D_face::Chull3D_face(Chull3D* hull, Chull3D_edge* e, Chull3D_vertex* p) : seen(0), prev(nullptr), next(nullptr) {
  // Each end of the horizon edge gets one side edge to p, shared by the two cone faces that meet
  // there: whichever face comes first makes it.
  Chull3D_edge* side[2];
  for (int i = 0; i < 2; ++i) {
    side[i] = e->ends[i]->cone_edge;
    if (!side[i]) {
      side[i] = new Chull3D_edge(hull);
      side[i]->ends[0] = e->ends[i];
      side[i]->ends[1] = p;
      e->ends[i]->cone_edge = side[i];
    }
  }
  edges[0] = e;
  edges[1] = side[0];
  edges[2] = side[1];
  corners[0] = corners[1] = corners[2] = nullptr;
  make_ccw(e, p);
  for (int i = 0; i < 2; ++i) {
    if (!side[i]->faces[0])
      side[i]->faces[0] = this;
    else
      side[i]->faces[1] = this;
  }
  hull->add_face(this);
}

void Chull3D_face::make_ccw(Chull3D_edge* e, Chull3D_vertex* p) {
  Chull3D_face* seen_face = (e->faces[0] && e->faces[0]->seen) ? e->faces[0] : e->faces[1];
  int i = 0;
  while (i < 3 && seen_face->corners[i] != e->ends[0]) ++i;
  if (seen_face->corners[(i + 1) % 3] != e->ends[1]) {
    corners[0] = e->ends[1];
    corners[1] = e->ends[0];
  } else {
    corners[0] = e->ends[0];
    corners[1] = e->ends[1];
    Chull3D_edge* t = edges[1];
    edges[1] = edges[2];
    edges[2] = t;
  }
  corners[2] = p;
}

// ------------------------------------------------------------------ the hull and its lists

Chull3D::Chull3D(float* coords, int count) {
  if (!coords) return;
  for (int i = 0; i < count; ++i) add_vertex(new Chull3D_vertex(coords[3 * i], coords[3 * i + 1], coords[3 * i + 2]));
}

Chull3D::~Chull3D() {
  list_free(vertex_list);
  list_free(edge_list);
  list_free(face_list);
}

void Chull3D::add_vertex(Chull3D_vertex* v) { list_add(vertex_list, v); }
void Chull3D::add_edge(Chull3D_edge* e) { list_add(edge_list, e); }
void Chull3D::add_face(Chull3D_face* f) { list_add(face_list, f); }
void Chull3D::delete_vertex(Chull3D_vertex* v) { list_delete(vertex_list, v); }
void Chull3D::delete_edge(Chull3D_edge* e) { list_delete(edge_list, e); }
void Chull3D::delete_face(Chull3D_face* f) { list_delete(face_list, f); }

int Chull3D::get_n_vertices() { return list_length(vertex_list); }
int Chull3D::get_n_faces() { return list_length(face_list); }

int Chull3D::get_vertex_index(Chull3D_vertex* v) {
  if (!vertex_list) return -1;
  int i = 0;
  Chull3D_vertex* p = vertex_list;
  do {
    if (p == v) return i;
    ++i;
    p = p->next;
  } while (p != vertex_list);
  return -1;
}

bool Chull3D::are_collinear(Chull3D_vertex* a, Chull3D_vertex* b, Chull3D_vertex* c) {
  const float bx = b->x - a->x, by = b->y - a->y, bz = b->z - a->z;
  const float cx = c->x - a->x, cy = c->y - a->y, cz = c->z - a->z;
  return by * cz - bz * cy == 0.0f && bz * cx - bx * cz == 0.0f && bx * cy - by * cx == 0.0f;
}

int Chull3D::volume_sign(Chull3D_face* f, Chull3D_vertex* p) {
  const float ax = f->corners[0]->x - p->x, ay = f->corners[0]->y - p->y, az = f->corners[0]->z - p->z;
  const float bx = f->corners[1]->x - p->x, by = f->corners[1]->y - p->y, bz = f->corners[1]->z - p->z;
  const float cx = f->corners[2]->x - p->x, cy = f->corners[2]->y - p->y, cz = f->corners[2]->z - p->z;
  const float vol = ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
  if (std::isfinite(vol)) return vol > 0.0f ? 1 : (vol < 0.0f ? -1 : 0);
  // Far-out points overflow the single-precision volume (to an infinity of either sign or a NaN,
  // i.e. "not seen"). Visibility that no longer follows the geometry makes the seen faces a
  // region with holes, and the cone over it breaks the edge and face links. No product of float
  // coordinates overflows a double, so decide the side there.
  const double dax = static_cast<double>(f->corners[0]->x) - p->x, day = static_cast<double>(f->corners[0]->y) - p->y,
               daz = static_cast<double>(f->corners[0]->z) - p->z;
  const double dbx = static_cast<double>(f->corners[1]->x) - p->x, dby = static_cast<double>(f->corners[1]->y) - p->y,
               dbz = static_cast<double>(f->corners[1]->z) - p->z;
  const double dcx = static_cast<double>(f->corners[2]->x) - p->x, dcy = static_cast<double>(f->corners[2]->y) - p->y,
               dcz = static_cast<double>(f->corners[2]->z) - p->z;
  const double dvol =
      dax * (dby * dcz - dbz * dcy) + day * (dbz * dcx - dbx * dcz) + daz * (dbx * dcy - dby * dcx);
  return dvol > 0.0 ? 1 : (dvol < 0.0 ? -1 : 0);
}

// ------------------------------------------------------------------ building

void Chull3D::compute() {
  if (double_triangle() != 0) {
    // Coplanar points still go through the walk, which deletes every point that is not a corner
    // of the starting triangle; collinear points leave nothing to walk over.
    if (!face_list) return;
  }
  construct_hull();
}

int Chull3D::double_triangle() {
  Chull3D_vertex* v0 = vertex_list;
  if (!v0) {
    std::printf("All the vertices are collinear\n");
    return 1;
  }
  while (are_collinear(v0, v0->next, v0->next->next)) {
    v0 = v0->next;
    if (v0 == vertex_list) {
      std::printf("All the vertices are collinear\n");
      return 1;
    }
  }
  Chull3D_vertex* v1 = v0->next;
  Chull3D_vertex* v2 = v1->next;
  v0->processed = v1->processed = v2->processed = 1;

  Chull3D_face* f0 = new Chull3D_face(this, v0, v1, v2, nullptr);
  Chull3D_face* f1 = new Chull3D_face(this, v2, v1, v0, f0);
  for (int i = 0; i < 3; ++i) f0->edges[i]->faces[1] = f1;
  for (int i = 0; i < 3; ++i) f1->edges[i]->faces[1] = f0;

  Chull3D_vertex* v3 = v2->next;
  while (volume_sign(f0, v3) == 0) {
    v3 = v3->next;
    if (v3 == v0) {
      std::printf("All the vertices are coplanar\n");
      return 1;
    }
  }
  // The apex is added first, so the hull is a proper solid from the first addition on.
  vertex_list = v3;
  return 0;
}

int Chull3D::construct_hull() {
  if (!vertex_list) return 0;
  Chull3D_vertex* v = vertex_list;
  Chull3D_vertex* next;
  do {
    next = v->next;
    if (!v->processed) {
      v->processed = 1;
      add_one(v);
      clean_up(next);
    }
    v = next;
  } while (vertex_list && v != vertex_list);
  return 0;
}

int Chull3D::add_one(Chull3D_vertex* p) {
  touched_.clear();
  touched_valid_ = false;
  only_point_to_drop_ = false;
  if (!face_list) return 0;
  touched_.push_back(p);
  bool any_seen = false;
  bool is_corner = false;
  Chull3D_face* f = face_list;
  do {
    if (f->corners[0] == p || f->corners[1] == p || f->corners[2] == p) is_corner = true;
    if (volume_sign(f, p) < 0) {
      f->seen = 1;
      any_seen = true;
      touched_.insert(touched_.end(), f->corners, f->corners + 3);
    }
    f = f->next;
  } while (f != face_list);
  // Every processed vertex was on the hull before this addition, so only the point itself and
  // the corners of the faces it sees can drop off.
  touched_valid_ = true;
  if (any_seen && !horizon_is_one_loop(edge_list)) {
    // Rounding in the single-precision volumes can make a point that lies within rounding
    // distance of the hull see faces that do not form one patch. A cone over such a set leaves
    // edges with three faces or none and frees vertices still in use; the point changes the hull
    // by no more than that rounding, so it is treated as lying on it.
    Chull3D_face* g = face_list;
    do {
      g->seen = 0;
      g = g->next;
    } while (g != face_list);
    touched_.resize(1);
    any_seen = false;
  }
  if (!any_seen) {
    p->hull_member = 0;
    only_point_to_drop_ = !is_corner;
    return 0;
  }
  // Horizon edges (one face seen) get a cone face; edges between two seen faces go. Edges that
  // the cone faces append are reached too, but by then neither of their faces is seen.
  Chull3D_edge* e = edge_list;
  do {
    Chull3D_edge* next = e->next;
    const bool seen0 = e->faces[0] && e->faces[0]->seen;
    const bool seen1 = e->faces[1] && e->faces[1]->seen;
    if (seen0 && seen1)
      e->to_remove = 1;
    else if (seen0 || seen1)
      e->cone_face = new Chull3D_face(this, e, p);
    e = next;
  } while (e != edge_list);
  return 1;
}

void Chull3D::clean_up(Chull3D_vertex*& next_vertex) {
  if (touched_valid_ && only_point_to_drop_) {
    // Most points of a large cloud land here: no face was seen, so no edge, face or flag changed,
    // and the full passes below would only find and delete the point itself.
    Chull3D_vertex* p = touched_[0];
    touched_.clear();
    touched_valid_ = only_point_to_drop_ = false;
    if (p->processed) {
      if (p == next_vertex) next_vertex = p->next;
      delete_vertex(p);
    }
    return;
  }
  clean_edges();
  clean_faces();
  clean_vertices(next_vertex);
}

void Chull3D::clean_edges() {
  if (!edge_list) return;
  Chull3D_edge* e = edge_list;
  do {
    if (e->cone_face) {
      if (e->faces[0] && e->faces[0]->seen)
        e->faces[0] = e->cone_face;
      else
        e->faces[1] = e->cone_face;
      e->cone_face = nullptr;
    }
    e = e->next;
  } while (e != edge_list);
  list_delete_if(edge_list, [](Chull3D_edge* x) { return x->to_remove != 0; });
}

void Chull3D::clean_faces() {
  list_delete_if(face_list, [](Chull3D_face* x) { return x->seen != 0; });
}

void Chull3D::clean_vertices(Chull3D_vertex*& next_vertex) {
  if (edge_list) {
    Chull3D_edge* e = edge_list;
    do {
      e->ends[0]->hull_member = e->ends[1]->hull_member = 1;
      e = e->next;
    } while (e != edge_list);
  }
  auto doomed = [&](Chull3D_vertex* v) {
    if (!v->processed || v->hull_member) return false;
    if (v == next_vertex) next_vertex = v->next;
    return true;
  };
  if (touched_valid_) {
    // Deleting in another order than the list's ends with the same head and the same next
    // vertex: each moves on to the first survivor after it either way.
    std::sort(touched_.begin(), touched_.end(), std::less<Chull3D_vertex*>());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (Chull3D_vertex* v : touched_)
      if (doomed(v)) delete_vertex(v);
    // Only edge ends carry flags: hull_member from above, cone_edge from the cone just built.
    if (edge_list) {
      Chull3D_edge* e = edge_list;
      do {
        for (Chull3D_vertex* v : e->ends) {
          v->cone_edge = nullptr;
          v->hull_member = 0;
        }
        e = e->next;
      } while (e != edge_list);
    }
  } else {
    list_delete_if(vertex_list, doomed);
    if (vertex_list) {
      Chull3D_vertex* v = vertex_list;
      do {
        v->cone_edge = nullptr;
        v->hull_member = 0;
        v = v->next;
      } while (v != vertex_list);
    }
  }
  touched_.clear();
  touched_valid_ = only_point_to_drop_ = false;
}

// ------------------------------------------------------------------ output

int Chull3D::get_convex_hull(float** verts, int* n_verts, int** faces, int* n_faces) {
  const int nv = get_n_vertices();
  const int nf = get_n_faces();
  float* va = nv > 0 ? static_cast<float*>(std::malloc(sizeof(float) * 3 * static_cast<size_t>(nv))) : nullptr;
  int* fa = nf > 0 ? static_cast<int*>(std::malloc(sizeof(int) * 3 * static_cast<size_t>(nf))) : nullptr;
  if ((nv > 0 && !va) || (nf > 0 && !fa)) {
    std::free(va);
    std::free(fa);
    *n_verts = 0;
    *n_faces = 0;
    return 0;
  }
  // Positions by a map rather than get_vertex_index: that walk per corner would make the output
  // quadratic in the hull size.
  std::unordered_map<const Chull3D_vertex*, int> index;
  index.reserve(static_cast<size_t>(nv));
  if (vertex_list) {
    int i = 0;
    Chull3D_vertex* v = vertex_list;
    do {
      va[3 * i] = v->x;
      va[3 * i + 1] = v->y;
      va[3 * i + 2] = v->z;
      index[v] = i++;
      v = v->next;
    } while (v != vertex_list);
  }
  if (face_list) {
    int i = 0;
    Chull3D_face* f = face_list;
    do {
      for (int k = 0; k < 3; ++k) {
        auto it = index.find(f->corners[k]);
        fa[3 * i + k] = it == index.end() ? -1 : it->second;
      }
      ++i;
      f = f->next;
    } while (f != face_list);
  }
  *verts = va;
  *n_verts = nv;
  *faces = fa;
  *n_faces = nf;
  return 1;
}

void Chull3D::export_obj(const char* path) {
  std::FILE* fp = std::fopen(path, "w");
  if (!fp) return;
  std::unordered_map<const Chull3D_vertex*, int> index;
  if (vertex_list) {
    int i = 0;
    Chull3D_vertex* v = vertex_list;
    do {
      std::fprintf(fp, "v %f %f %f\n", v->x, v->y, v->z);
      index[v] = ++i;
      v = v->next;
    } while (v != vertex_list);
  }
  if (face_list) {
    Chull3D_face* f = face_list;
    do {
      int ids[3];
      for (int k = 0; k < 3; ++k) {
        auto it = index.find(f->corners[k]);
        ids[k] = it == index.end() ? 0 : it->second;
      }
      std::fprintf(fp, "f %d %d %d\n", ids[0], ids[1], ids[2]);
      f = f->next;
    } while (f != face_list);
  }
  std::fclose(fp);
}

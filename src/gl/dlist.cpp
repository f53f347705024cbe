// Display lists: building, packing, drawing, and the client-array cache.
#include "gl/dlist.h"

#include <GL/glext.h>

#include <cmath>
#include <cstring>

#include "gl/ogl_ext.h"
#include "gl/reno.h"
#include "runtime/alert.h"
#include "runtime/globals.h"
#include "runtime/stats.h"

// Bytes per interleaved vertex, indexed by the list's flags & 15: 12 for the position, plus 12 for
// bit 1, 16 for bit 2, and 8 each for bits 4 and 8. For example, index 7 = 12 + 12 + 16 + 8 = 48.
const int vertex_size_table[16] = {12, 24, 28, 40, 20, 32, 36, 48,
                                   20, 32, 36, 48, 28, 40, 44, 56};
// Positions always open a vertex and normals always follow at byte 12. An entry is only read for a
// part the list's flags include.
const int vertex_offset_table[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int normal_offset_table[16] = {12, 12, 12, 12, 12, 12, 12, 12,
                                     12, 12, 12, 12, 12, 12, 12, 12};
// 12 + 12n
const int color_offset_table[16] = {12, 24, 12, 24, 12, 24, 12, 24,
                                    12, 24, 12, 24, 12, 24, 12, 24};
// 12 + 12n + 16c
const int tex1_offset_table[16] = {12, 24, 28, 40, 12, 24, 28, 40,
                                   12, 24, 28, 40, 12, 24, 28, 40};
// 12 + 12n + 16c + 8t1
const int tex2_offset_table[16] = {12, 24, 28, 40, 20, 32, 36, 48,
                                   12, 24, 28, 40, 20, 32, 36, 48};

// Set by xdl_texmap; every later xdl_draw reads them to choose texture units and whether
// per-vertex colours are used.
unsigned char gTex_Map1 = 0, gTex_Map2 = 0;
int gTex_Color = 0;
// Set by xdl_set_instance and read by xdl_draw_instanced.
int xdl_prim_type = 0, xdl_instance_mesh_count = 0;
int xdl_instance_attribs[3] = {0, 0, 0};

// Counters registered below under their stat names; draws add to the per-frame ones and allocation
// or deletion changes the counts.
float num_xdl_draw = 0, num_xdl_vert = 0, num_xdl_inst = 0, num_xdl = 0, num_xdl_group = 0,
      num_xdl_group_map = 0;
float num_vram_xdl_geo_bytes = 0, num_agp_xdl_geo_bytes = 0, num_sys_xdl_geo_bytes = 0;
float num_vram_xdl_idx_bytes = 0, num_agp_xdl_idx_bytes = 0, num_sys_xdl_idx_bytes = 0;
// When above 0, every finalized buffer-object group is created as static data, the same as storage
// option 2.
float vb_in_vram = 0;

namespace {
const char* const kSource = "GVutils/OGL/OGL_xdl";

UTL_stat s_draw(&num_xdl_draw, "xdl/num_xdl_draw", stat_per_frame);
UTL_stat s_vert(&num_xdl_vert, "xdl/num_xdl_vert", stat_per_frame);
UTL_stat s_inst(&num_xdl_inst, "xdl/num_xdl_inst", stat_per_frame);
UTL_stat s_lists(&num_xdl, "xdl/num_xdl", stat_count);
UTL_stat s_groups(&num_xdl_group, "xdl/num_xdl_group", stat_count);
UTL_stat s_map(&num_xdl_group_map, "xdl/num_xdl_group_map", stat_count);
UTL_stat s_geo_vram(&num_vram_xdl_geo_bytes, "xdl/geo_bytes_vram", stat_bytes);
UTL_stat s_geo_agp(&num_agp_xdl_geo_bytes, "xdl/geo_bytes_agp", stat_bytes);
UTL_stat s_geo_sys(&num_sys_xdl_geo_bytes, "xdl/geo_bytes_sys", stat_bytes);
UTL_stat s_idx_vram(&num_vram_xdl_idx_bytes, "xdl/idx_bytes_vram", stat_bytes);
UTL_stat s_idx_agp(&num_agp_xdl_idx_bytes, "xdl/idx_bytes_agp", stat_bytes);
UTL_stat s_idx_sys(&num_sys_xdl_idx_bytes, "xdl/idx_bytes_sys", stat_bytes);
UTL_stat s_vram(&vb_in_vram, "xdl/always_use_vram", stat_setting);

// The client-array cache of OGL_setclientstate.
int old_normals = 0, old_colors = 0;
// The client arrays last sent to GL, one flag per texture unit. OGL_setclientstate sends only the
// differences from this state.
int old_texes[8] = {0, 0, 0, 0, 0, 0, 0, 0};

// Where the offset pass writes for a list destroyed before its group was packed.
uint32_t g_dead_list_words[2];

// The size in bytes of one vertex of this list, taken from its four attribute bits.
int vsize_of(const xdl* l) { return vertex_size_table[l->flags & 15]; }

unsigned char* at_offset(const unsigned char* block, uint32_t offset) {
  // A buffer-object store has no block: the "pointer" is then an offset into the bound buffer.
  return reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(block) + offset);
}

// Appends one 32-bit index to the list's index subregion.
void put_index(xdl* l, uint32_t i) { l->isub->append_word(i); }

// Copies count interleaved vertices; each array advances by its own width, or by stride floats
// when stride is not 0.
void copy_vertices(xdl* l, int count, const float* p, const float* n, const float* c,
                   const float* t1, const float* t2, int stride) {
  // Parts are written in table order: position, normal, colour, tex1, tex2. Only the parts named
  // in the list's flags are read, so input arrays for absent parts are never touched.
  OGL_chunkybuffer::subregion_t* r = l->vsub;
  const int f = l->flags;
  for (int v = 0; v < count; ++v) {
    for (int k = 0; k < 3; ++k) r->append_float(p[k]);
    p += stride ? stride : 3;
    if (f & xdl_normals) {
      for (int k = 0; k < 3; ++k) r->append_float(n[k]);
      n += stride ? stride : 3;
    }
    if (f & xdl_colors) {
      for (int k = 0; k < 4; ++k) r->append_float(c[k]);
      c += stride ? stride : 4;
    }
    if (f & xdl_tex1) {
      for (int k = 0; k < 2; ++k) r->append_float(t1[k]);
      t1 += stride ? stride : 2;
    }
    if (f & xdl_tex2) {
      for (int k = 0; k < 2; ++k) r->append_float(t2[k]);
      t2 += stride ? stride : 2;
    }
  }
}

// Counts that would leave the vertex counter out of step with the vertices copied.
bool count_breaks_numbering(int prim, int n) {
  // Strips and fans advance the counter by a fixed start before any vertices are added. For
  // example, a one-vertex triangle strip would add 2 to the counter but copy only 1 vertex, and a
  // quad strip of 3 adds 2 but copies 3.
  if (n < 0) return true;
  switch (prim) {
    case GL_LINE_STRIP: return n == 0;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN: return n < 2;
    case GL_QUAD_STRIP: return n == 0 || (n & 1);
    default: return false;
  }
}

void refuse(const char* what, int prim, int n) {
  // Only a warning is logged; the list is left unchanged.
  xer << "WARNING: " << what << " refused a command of primitive " << prim << " with " << n
      << " vertices.\n";
}

void add_draw_stats(const xdl* l, float fraction) {
  // A fraction of 0 means the whole list; otherwise bytes count in proportion, e.g. 0.5 of 4800
  // vertex bytes adds 2400.
  const float share = fraction != 0 ? fraction : 1.0f;
  const float geo = float(l->vertex_bytes) * share;
  const float idx = float(l->index_bytes) * share;
  const bool indexed = !(l->flags & xdl_no_indices);
  // Storage 0, 1 and 2 feed the system, AGP and VRAM counters respectively. Index bytes count only
  // for lists that have indices.
  switch (l->group->storage) {
    case 0:
      num_sys_xdl_geo_bytes += geo;
      if (indexed) num_sys_xdl_idx_bytes += idx;
      break;
    case 1:
      num_agp_xdl_geo_bytes += geo;
      if (indexed) num_agp_xdl_idx_bytes += idx;
      break;
    case 2:
      num_vram_xdl_geo_bytes += geo;
      if (indexed) num_vram_xdl_idx_bytes += idx;
      break;
    default: break;
  }
}
}  // namespace

// ---------------------------------------------------------------- groups and lists

xdl_group* xdl_allocate_group(xdl_storage_option storage) {
  xdl_group* g = new xdl_group;
  g->storage = storage;
  num_xdl_group += 1;
  return g;
}

bool xdl_group_is_finalized(const xdl_group* group) {
  // A group counts as packed once either a buffer object or a memory block holds its vertices.
  return group->vertices.vbo != 0 || group->vertices.mem != nullptr;
}

xdl* xdl_allocate(xdl_group* group, int prim, int normals, int colors, int tex1, int tex2,
                  int no_indices) {
  xdl* l = new xdl;
  l->group = group;
  // The primitive is kept in bits 8 and up, above the four attribute bits and the no-indices bit.
  l->flags = (normals ? xdl_normals : 0) | (colors ? xdl_colors : 0) | (tex1 ? xdl_tex1 : 0) |
             (tex2 ? xdl_tex2 : 0) | (no_indices ? xdl_no_indices : 0) | (prim << 8);
  l->vsub = group->vertices.new_subregion(&l->vertex_offset, &l->vertex_bytes, vsize_of(l));
  l->isub = group->indices.new_subregion(&l->index_offset, &l->index_bytes, 0);
  // Until packing, index_offset serves as the running count of vertices added, which is the base
  // of each command's indices. It starts at 0 whatever new_subregion stored, and packing later
  // writes the real offset through the pointer passed here.
  l->index_offset = 0;
  num_xdl += 1;
  return l;
}

// ---------------------------------------------------------------- building

void xdl_add_command(xdl* l, int prim, int n, const float* positions, const float* normals,
                     const float* colors, const float* tex1, const float* tex2) {
  // Only these eight primitives are accepted; polygons and unknown primitives raise a crash alert.
  switch (prim) {
    case GL_POINTS: case GL_LINES: case GL_TRIANGLES: case GL_QUADS:
    case GL_LINE_STRIP: case GL_TRIANGLE_STRIP: case GL_TRIANGLE_FAN: case GL_QUAD_STRIP:
      break;
    default:
      RUVIDI_alert(0, "Polygon or unknown command in XDL.", "", "", "", t_crash, kSource, 406);
      return;
  }
  if (count_breaks_numbering(prim, n)) {
    refuse("xdl_add_command", prim, n);
    return;
  }
  // b is the number of vertices already in the list, so each command's indices start from there.
  // Strips and fans are turned into separate lines, triangles or quads, so one list can hold many
  // of them.
  const uint32_t b = l->index_offset;
  uint32_t& c = l->index_offset;
  switch (prim) {
    case GL_POINTS: case GL_LINES: case GL_TRIANGLES: case GL_QUADS:
      // A list without indices of one of these four types stores no indices here and leaves the
      // counter alone.
      if (l->flags & xdl_no_indices) break;
      for (int k = 0; k < n; ++k) put_index(l, b + k);
      c += n;
      break;
    case GL_LINE_STRIP:
      c += 1;
      // Four vertices become the segments (b,b+1), (b+1,b+2), (b+2,b+3).
      for (int k = 1; k < n; ++k) {
        put_index(l, b + k - 1);
        put_index(l, b + k);
        c += 1;
      }
      break;
    case GL_TRIANGLE_STRIP:
      c += 2;
      // Five vertices give the triangles (b,b+1,b+2), (b+1,b+3,b+2), (b+2,b+3,b+4).
      for (int k = 2; k < n; ++k) {
        put_index(l, b + k - 2);
        // Every other triangle swaps its last two corners so all keep the strip's winding.
        if (k % 2 == 0) {
          put_index(l, b + k - 1);
          put_index(l, b + k);
        } else {
          put_index(l, b + k);
          put_index(l, b + k - 1);
        }
        c += 1;
      }
      break;
    case GL_TRIANGLE_FAN:
      c += 2;
      // Four vertices give the triangles (b,b+1,b+2) and (b,b+2,b+3), all sharing the first
      // vertex.
      for (int k = 2; k < n; ++k) {
        put_index(l, b);
        put_index(l, b + k - 1);
        put_index(l, b + k);
        c += 1;
      }
      break;
    case GL_QUAD_STRIP:
      c += 2;
      // Each quad is taken in the order 0,1,3,2 of its four strip vertices, e.g. six vertices give
      // (b,b+1,b+3,b+2) and (b+2,b+3,b+5,b+4).
      for (int k = 3; k < n; k += 2) {
        put_index(l, b + k - 3);
        put_index(l, b + k - 2);
        put_index(l, b + k);
        put_index(l, b + k - 1);
        c += 2;
      }
      break;
  }
  // All n vertices are copied whatever the primitive, which matches the counter advance checked
  // above.
  copy_vertices(l, n, positions, normals, colors, tex1, tex2, 0);
}

void xdl_add_command_indexed(xdl* l, int prim, int vertex_count, int index_count,
                             const float* positions, const float* normals, const float* colors,
                             const float* tex1, const float* tex2, const uint32_t* indices,
                             int stride) {
  // Strips and fans are refused here, because caller indices cannot be rewritten into separate
  // primitives.
  switch (prim) {
    case GL_POINTS: case GL_LINES: case GL_TRIANGLES: case GL_QUADS:
      break;
    default:
      RUVIDI_alert(0, "Polygon or stripped primitive or unknown command in indexed XDL.", "", "",
                   "", t_crash, kSource, 493);
      return;
  }
  if (vertex_count < 0 || index_count < 0) {
    refuse("xdl_add_command_indexed", prim, vertex_count);
    return;
  }
  const uint32_t b = l->index_offset;
  // Caller indices are relative to this command's first vertex, e.g. with 10 vertices already
  // present, index 2 is stored as 12.
  for (int i = 0; i < index_count; ++i) put_index(l, b + indices[i]);
  l->index_offset += vertex_count;
  copy_vertices(l, vertex_count, positions, normals, colors, tex1, tex2, stride);
}

void xdl_reserve_command(xdl* l, int vertex_count, int index_count, float** positions,
                         float** normals, float** colors, float** tex1, float** tex2,
                         uint32_t** indices, int* first_vertex, int* stride) {
  // Space is reserved and pointers are returned for the caller to fill. Pointers for parts the
  // list lacks come back null. Indices are not shifted here: the caller adds *first_vertex itself.
  const int f = l->flags & 15;
  const int vsize = vertex_size_table[f];
  if (indices) {
    if (first_vertex) *first_vertex = int(l->index_offset);
    *indices = index_count > 0 ? reinterpret_cast<uint32_t*>(l->isub->reserve(index_count * 4))
                               : nullptr;
  }
  // The stride is in floats, e.g. a 40-byte vertex gives 10.
  if (stride) *stride = vsize / 4;
  unsigned char* base = vertex_count > 0 ? l->vsub->reserve(vertex_count * vsize) : nullptr;
  auto out = [&](float** dst, int bit, const int* table) {
    if (!dst) return;
    *dst = (base && (bit == 0 || (f & bit))) ? reinterpret_cast<float*>(base + table[f])
                                             : nullptr;
  };
  out(positions, 0, vertex_offset_table);
  out(normals, xdl_normals, normal_offset_table);
  out(colors, xdl_colors, color_offset_table);
  out(tex1, xdl_tex1, tex1_offset_table);
  out(tex2, xdl_tex2, tex2_offset_table);
  // The counter moves by vertex_count, just as it does in the add commands.
  l->index_offset += vertex_count;
}

void xdl_finish(xdl* l, float* sphere) {
  // The finished flag makes the group count each list once, however many times it is finished.
  if (!l->finished) {
    l->finished = 1;
    l->group->list_count += 1;
  }
  if (!sphere) return;
  // A radius of -1 means no sphere, which is the result for packed or empty lists.
  sphere[3] = -1;
  // The sphere is read from the chunks, which packing frees.
  if (l->group->vertices.finalized || !l->vsub) return;

  const int words = vertex_size_table[l->flags & 15] / 4;
  float centre[3] = {0, 0, 0}, radius = 0, p[3];
  bool any = false;
  // w counts words within the current vertex; the first three words are the position, and the
  // point is complete when the third arrives (at == 2).
  int w = 0;
  // Walk word by word: a vertex added by commands may span two chunks.
  for (OGL_chunkybuffer::chunk_t* c = l->vsub->first_chunk; c; c = c->next) {
    const unsigned char* d = c->data();
    for (int i = 0; i + 4 <= c->length(); i += 4) {
      const int at = w;
      if (at < 3) std::memcpy(&p[at], d + i, 4);
      if (++w == words) w = 0;
      if (at != 2) continue;
      if (!any) {
        std::memcpy(centre, p, sizeof p);
        radius = 0;
        any = true;
        continue;
      }
      const float dx = p[0] - centre[0], dy = p[1] - centre[1], dz = p[2] - centre[2];
      const float d2 = dx * dx + dy * dy + dz * dz;
      // Each point outside the sphere grows it just enough to enclose both the old sphere and the
      // point. For example, with centre (0,0,0), radius 0 and point (2,0,0): dist 2, r 1, move
      // 0.5, new centre (1,0,0).
      if (d2 > radius * radius) {
        const float dist = std::sqrt(d2);
        const float r = (radius + dist) / 2;
        const float move = (dist - r) / dist;
        centre[0] += dx * move;
        centre[1] += dy * move;
        centre[2] += dz * move;
        radius = r;
      }
    }
  }
  if (!any) return;
  sphere[0] = centre[0];
  sphere[1] = centre[1];
  sphere[2] = centre[2];
  sphere[3] = radius;
}

xdl_group* xdl_finalize_group(xdl_group* g) {
  // An empty group is deleted here, so callers must keep the returned pointer and not the one they
  // passed in.
  if (g->list_count == 0) {
    num_xdl_group -= 1;
    delete g;
    return nullptr;
  }
  // Storage 0, or no buffer-object support, keeps the data in plain memory. Indices go to a buffer
  // object only when idx_in_vram is also set.
  const bool in_vbo = glExt.vbo_avail && g->storage != 0;
  const int static_data = (g->storage == 2 || vb_in_vram > 0) ? 1 : 0;
  if (in_vbo)
    g->vertices.finalize_vbo(static_data);
  else
    g->vertices.finalize_mem();
  if (in_vbo && glExt.idx_in_vram)
    g->indices.finalize_vbo(static_data);
  else
    g->indices.finalize_mem();
  return g;
}

// ---------------------------------------------------------------- drawing

void xdl_redraw(xdl* l, float fraction) {
  // This relies on the arrays that xdl_draw set up. A fraction draws a truncated prefix, e.g. 0.5
  // of 9 indices draws 4, while the vertex counter still adds the whole count.
  const int vsize = vsize_of(l);
  const GLenum prim = GLenum((l->flags >> 8) & 0xff);
  int count;
  if (l->flags & xdl_no_indices) {
    count = int(l->vertex_bytes) / vsize;
    const int n = fraction != 0 ? int(fraction * float(count)) : count;
    glDrawArrays(prim, 0, n);
  } else {
    count = int(l->index_bytes / 4);
    const int n = fraction != 0 ? int(fraction * float(count)) : count;
    // index_offset is by now the packed byte offset of this list's indices.
    glDrawElements(prim, n, GL_UNSIGNED_INT, at_offset(l->group->indices.mem, l->index_offset));
  }
  num_xdl_vert += float(count);
  num_xdl_draw += 1;
  add_draw_stats(l, fraction);
}

void xdl_draw(xdl* l, float fraction) {
  xdl_group* g = l->group;
  // With buffer objects, the group's buffers are bound so that the offset pointers below resolve
  // inside them.
  if (glExt.vbo_avail) {
    OGL_bind_vbo(g->vertices.vbo);
    OGL_bind_vbo_ind(g->indices.vbo);
  }
  const int f = l->flags & 15;
  const int vsize = vertex_size_table[f];
  unsigned char* base = at_offset(g->vertices.mem, l->vertex_offset);
  const unsigned char m1 = (l->flags & xdl_tex1) ? gTex_Map1 : 0;
  const unsigned char m2 = (l->flags & xdl_tex2) ? gTex_Map2 : 0;
  // Per-vertex colours are used only when the list has them and xdl_texmap enabled them; otherwise
  // the current GL colour applies.
  const bool colors = gTex_Color != 0 && (l->flags & xdl_colors);

  OGL_setclientstate(l->flags & xdl_normals, colors, m1 | m2);
  glVertexPointer(3, GL_FLOAT, vsize, base);
  if (l->flags & xdl_normals) glNormalPointer(GL_FLOAT, vsize, base + normal_offset_table[f]);
  if (colors) glColorPointer(4, GL_FLOAT, vsize, base + color_offset_table[f]);
  // Bit u of each mask picks texture unit u; only units 0..4 are examined.
  for (int u = 0; u < 5; ++u) {
    const bool first = m1 & (1 << u), second = m2 & (1 << u);
    if (!first && !second) continue;
    if (u > 0) glClientActiveTexture(GL_TEXTURE0 + u);
    if (first) glTexCoordPointer(2, GL_FLOAT, vsize, base + tex1_offset_table[f]);
    // The second set wins on a unit named by both.
    if (second) glTexCoordPointer(2, GL_FLOAT, vsize, base + tex2_offset_table[f]);
  }
  // Client unit 0 is left active, as OGL_setclientstate expects.
  glClientActiveTexture(GL_TEXTURE0);
  xdl_redraw(l, fraction);
}

void xdl_draw_instanced(xdl* l, float fraction) {
  xdl_group* g = l->group;
  const int vsize = vsize_of(l);
  // Each vertex record is one instance, so count is the number of instances.
  int count = int(l->vertex_bytes) / vsize;
  if (fraction != 0) count = int(fraction * float(count));
  num_xdl_draw += 1;
  const int* a = xdl_instance_attribs;

  // The hardware path reads three vec4 attributes per 48-byte record with divisor 1 and draws
  // xdl_instance_mesh_count quad vertices per instance.
  if (glExt.instance_avail && g->storage != 0) {
    OGL_bind_vbo(g->vertices.vbo);
    unsigned char* base = at_offset(g->vertices.mem, l->vertex_offset);
    for (int i = 0; i < 3; ++i)
      glExt.glVertexAttribPointerARB(GLuint(a[i]), 4, GL_FLOAT, GL_FALSE, 48, base + 16 * i);
    for (int i = 0; i < 3; ++i) glExt.glVertexAttribDivisorARB(GLuint(a[i]), 1);
    for (int i = 0; i < 3; ++i) glExt.glEnableVertexAttribArrayARB(GLuint(a[i]));
    num_xdl_inst += float(count);
    glExt.glDrawArraysInstancedARB(GL_QUADS, 0, xdl_instance_mesh_count, count);
    // Divisors and arrays are reset so later draws that use these attributes are not stepped per
    // instance.
    for (int i = 0; i < 3; ++i) glExt.glVertexAttribDivisorARB(GLuint(a[i]), 0);
    for (int i = 0; i < 3; ++i) glExt.glDisableVertexAttribArrayARB(GLuint(a[i]));
    return;
  }
  // The fallback reads the records on the CPU, so a buffer-object store is mapped first, then one
  // draw is issued per instance.
  if (g->storage != 0) g->vertices.map();
  num_xdl_inst += float(count);
  const unsigned char* rec = at_offset(g->vertices.mem, l->vertex_offset);
  for (int k = 0; k < count; ++k, rec += vsize) {
    for (int i = 0; i < 3; ++i)
      glExt.glVertexAttrib4fvARB(GLuint(a[i]), reinterpret_cast<const float*>(rec + 16 * i));
    glDrawArrays(GLenum(xdl_prim_type), 0, xdl_instance_mesh_count);
  }
  // The attributes are left as the rows (1,0,0,0), (0,1,0,0), (0,0,1,0).
  glExt.glVertexAttrib4fARB(GLuint(a[0]), 1, 0, 0, 0);
  glExt.glVertexAttrib4fARB(GLuint(a[1]), 0, 1, 0, 0);
  glExt.glVertexAttrib4fARB(GLuint(a[2]), 0, 0, 1, 0);
  if (g->storage != 0) g->vertices.unmap();
}

void xdl_set_instance(int prim, int mesh_count, const int attribs[3]) {
  xdl_prim_type = prim;
  xdl_instance_mesh_count = mesh_count;
  for (int i = 0; i < 3; ++i) xdl_instance_attribs[i] = attribs[i];
}

void xdl_texmap(unsigned char map1, unsigned char map2, int color) {
  gTex_Map1 = map1;
  gTex_Map2 = map2;
  gTex_Color = color;
}

// ---------------------------------------------------------------- packed data

void xdl_get_data(const xdl* l, float** positions, float** normals, float** colors,
                  float** tex1, float** tex2, uint32_t** indices, int* vertex_count,
                  int* index_count, int* stride) {
  // These point into the packed data. For a buffer-object store they are real addresses only while
  // the group is mapped, as xdl_process arranges.
  const int f = l->flags & 15;
  const int vsize = vertex_size_table[f];
  unsigned char* base = at_offset(l->group->vertices.mem, l->vertex_offset);
  if (positions) *positions = reinterpret_cast<float*>(base + vertex_offset_table[f]);
  if (normals) *normals = reinterpret_cast<float*>(base + normal_offset_table[f]);
  if (colors) *colors = reinterpret_cast<float*>(base + color_offset_table[f]);
  if (tex1) *tex1 = reinterpret_cast<float*>(base + tex1_offset_table[f]);
  if (tex2) *tex2 = reinterpret_cast<float*>(base + tex2_offset_table[f]);
  if (vertex_count) *vertex_count = int(l->vertex_bytes) / vsize;
  if (stride) *stride = vsize / 4;
  // For lists without indices, the index outputs are left untouched.
  if (l->flags & xdl_no_indices) return;
  if (indices)
    *indices = reinterpret_cast<uint32_t*>(at_offset(l->group->indices.mem, l->index_offset));
  if (index_count) *index_count = int(l->index_bytes / 4);
}

// Lists are walked in order, with the previous list passed each time. A group is mapped only when
// the group changes, so consecutive lists share one mapping. A final call with l null unmaps the
// last group.
void xdl_process(xdl* previous, xdl* l, xdl_process_f callback, void* arg) {
  xdl_group* old_group = previous ? previous->group : nullptr;
  xdl_group* new_group = l ? l->group : nullptr;
  if (old_group != new_group) {
    if (old_group) {
      old_group->vertices.unmap();
      num_xdl_group_map -= 1;
    }
    if (new_group) {
      new_group->vertices.map();
      num_xdl_group_map += 1;
    }
  }
  if (!l) return;
  const int vsize = vsize_of(l);
  float* base = reinterpret_cast<float*>(at_offset(new_group->vertices.mem, l->vertex_offset));
  const int count = int(l->vertex_bytes) / vsize;
  // The callback gets positions (kind 0) and then normals (kind 1), with the stride in floats.
  callback(base, count, vsize / 4, 0, arg);
  if (l->flags & xdl_normals) callback(base + 3, count, vsize / 4, 1, arg);
}

bool xdl_is_empty(const xdl* l) { return l->index_bytes == 0 && l->vertex_bytes == 0; }

void xdl_destroy(xdl* l) {
  xdl_group* g = l->group;
  // Packing writes each list's offsets and sizes through pointers into the list: a list that
  // goes before its group is packed must not leave those pointers behind.
  if (!g->vertices.finalized && l->vsub) {
    l->vsub->offset_out = &g_dead_list_words[0];
    l->vsub->size_out = &g_dead_list_words[1];
  }
  if (!g->indices.finalized && l->isub) {
    l->isub->offset_out = &g_dead_list_words[0];
    l->isub->size_out = &g_dead_list_words[1];
  }
  // Only finished lists are counted in the group, so only they can free it: an unfinished one
  // never takes the group away from lists that still use it.
  if (l->finished && --g->list_count == 0) {
    num_xdl_group -= 1;
    delete g;
  }
  delete l;
  num_xdl -= 1;
}

// ---------------------------------------------------------------- client arrays

void OGL_setclientstate(ogl_nrm_mode normals, ogl_col_mode colors, unsigned char tex_units) {
  // Only arrays whose state differs from the cache are switched. Unit 0 is switched on the
  // currently active client unit, which callers leave at 0.
  const int want_n = normals ? 1 : 0, want_c = colors ? 1 : 0;
  if (want_n != old_normals) {
    if (want_n)
      glEnableClientState(GL_NORMAL_ARRAY);
    else
      glDisableClientState(GL_NORMAL_ARRAY);
  }
  if (want_c != old_colors) {
    if (want_c)
      glEnableClientState(GL_COLOR_ARRAY);
    else
      glDisableClientState(GL_COLOR_ARRAY);
  }
  int want_t[8];
  for (int u = 0; u < 8; ++u) want_t[u] = (tex_units >> u) & 1;
  if (want_t[0] != old_texes[0]) {
    if (want_t[0])
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // Units at or beyond reno.max_tex_units get no GL calls.
  for (int u = 1; u < 8 && u < reno.max_tex_units; ++u) {
    if (want_t[u] == old_texes[u]) continue;
    glClientActiveTexture(GL_TEXTURE0 + u);
    if (want_t[u])
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glClientActiveTexture(GL_TEXTURE0);
  old_normals = want_n;
  old_colors = want_c;
  for (int u = 0; u < 8; ++u) old_texes[u] = want_t[u];
}

void OGL_setclientstate_forget() {
  // The cache then claims every array is off, so the next OGL_setclientstate sends only enables.
  old_normals = old_colors = 0;
  for (int& t : old_texes) t = 0;
}

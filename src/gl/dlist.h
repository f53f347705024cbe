// Display lists: static geometry built command by command on the CPU, packed per group into one
// vertex store and one index store (chunky buffers), and drawn with one vertex-array call each.
//
// Sections: the vertex format and its tables; groups and lists; building (commands,
// reservations, finishing with a bounding sphere); packing; drawing (whole, fraction, again,
// instanced); reading and processing packed data; the client-array cache.
//
// Strips and fans become independent primitives while they are added (line strips pairs,
// triangle strips and fans triples, quad strips quadruples), so any number of commands of one
// list is one draw.
//
// Main thread only, with the GL context current; the statistics and caches are plain globals.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "gl/vbo.h"

// Vertex format bits of a list's flags; the list's GL primitive is in bits 8 to 15.
enum {
  xdl_normals = 1,    // 3 floats
  xdl_colors = 2,     // 4 floats
  xdl_tex1 = 4,       // 2 floats
  xdl_tex2 = 8,       // 2 floats
  xdl_no_indices = 16 // drawn as plain arrays
};

// Byte sizes and offsets of one interleaved vertex, indexed by the low four flag bits.
extern const int vertex_size_table[16];
extern const int vertex_offset_table[16];
extern const int normal_offset_table[16];
extern const int color_offset_table[16];
extern const int tex1_offset_table[16];
extern const int tex2_offset_table[16];

// 0 system memory, 1 AGP memory, 2 video memory.
typedef int xdl_storage_option;
typedef int ogl_nrm_mode;  // non-zero: normal array wanted
typedef int ogl_col_mode;  // non-zero: colour array wanted

struct xdl_group {
  OGL_chunkybuffer vertices;
  OGL_chunkybuffer indices;
  xdl_storage_option storage = 0;
  int32_t list_count = 0;  // lists finished and not yet destroyed
};

// A list. While it is built, index_offset counts its vertices (the next vertex number) and its
// two subregions are held in vsub/isub; packing writes the final byte offsets and sizes into
// the four words.
struct xdl {
  uint32_t vertex_offset = 0;  // bytes into the group's vertex data
  uint32_t vertex_bytes = 0;
  uint32_t index_offset = 0;   // while building: the vertex counter
  uint32_t index_bytes = 0;    // 4 bytes per index
  xdl_group* group = nullptr;
  int flags = 0;
  OGL_chunkybuffer::subregion_t* vsub = nullptr;  // building only
  OGL_chunkybuffer::subregion_t* isub = nullptr;
  int finished = 0;  // counted in the group's list_count
};

// Module-wide settings: texture units taking the first / second coordinate set (bit u: unit
// u), and whether per-vertex colours are used at all.
extern unsigned char gTex_Map1, gTex_Map2;
extern int gTex_Color;
// Instanced drawing: the mesh's primitive and vertex count, and three generic attributes.
extern int xdl_prim_type, xdl_instance_mesh_count;
extern int xdl_instance_attribs[3];

// Statistics.
extern float num_xdl_draw, num_xdl_vert, num_xdl_inst, num_xdl, num_xdl_group,
    num_xdl_group_map;
extern float num_vram_xdl_geo_bytes, num_agp_xdl_geo_bytes, num_sys_xdl_geo_bytes;
extern float num_vram_xdl_idx_bytes, num_agp_xdl_idx_bytes, num_sys_xdl_idx_bytes;
extern float vb_in_vram;  // setting: above 0, AGP groups get static buffer objects

xdl_group* xdl_allocate_group(xdl_storage_option storage);
// True when the group's vertex store has a buffer object or a memory block.
bool xdl_group_is_finalized(const xdl_group* group);
xdl* xdl_allocate(xdl_group* group, int prim, int normals, int colors, int tex1, int tex2,
                  int no_indices);

// Appends count vertices from separate arrays (each read only when the format has it) and their
// indices in the form of the command's primitive family. GL_LINE_LOOP, GL_POLYGON and unknown
// primitives raise the crash alert. A command whose count would put the list's vertex numbering
// out of step (negative counts, line strips of 0, triangle strips and fans of fewer than 2, quad
// strips of 0 or an odd count) is refused with a warning in the log and adds nothing.
void xdl_add_command(xdl* list, int prim, int count, const float* positions,
                     const float* normals, const float* colors, const float* tex1,
                     const float* tex2);
// Independent primitives only; indices are relative to the command's first vertex; stride in
// floats (0: each array packed).
void xdl_add_command_indexed(xdl* list, int prim, int vertex_count, int index_count,
                             const float* positions, const float* normals, const float* colors,
                             const float* tex1, const float* tex2, const uint32_t* indices,
                             int stride);
// Reserves room the caller fills: indices as absolute vertex numbers (first vertex plus its
// own numbering), vertices with the given stride in floats. Any output may be null, but the
// first-vertex output must be given with the index output.
void xdl_reserve_command(xdl* list, int vertex_count, int index_count, float** positions,
                         float** normals, float** colors, float** tex1, float** tex2,
                         uint32_t** indices, int* first_vertex, int* stride);
// Counts the list into its group (once) and, with a sphere output, writes a bounding sphere
// (centre x, y, z, radius; radius -1 when the list has no vertices). Before packing.
void xdl_finish(xdl* list, float* sphere);
// Packs the group into memory or buffer objects; a group with no finished list is freed and
// null is returned.
xdl_group* xdl_finalize_group(xdl_group* group);

// Draws the list (a fraction other than 0: only that share of its elements).
void xdl_draw(xdl* list, float fraction);
// Draws again with the arrays, binds and client state the previous draw left.
void xdl_redraw(xdl* list, float fraction);
// Draws the current instanced mesh once per 48-byte record of the list.
void xdl_draw_instanced(xdl* list, float fraction);
void xdl_set_instance(int prim, int mesh_count, const int attribs[3]);
void xdl_texmap(unsigned char map1, unsigned char map2, int color);

// Read-only view of the packed data (finalized into memory, or mapped). Outputs may be null;
// index outputs are left alone for lists without indices.
void xdl_get_data(const xdl* list, float** positions, float** normals, float** colors,
                  float** tex1, float** tex2, uint32_t** indices, int* vertex_count,
                  int* index_count, int* stride);

// Callback of xdl_process: first element, element count, stride in floats, kind (0 positions,
// 1 normals), argument. It may change the data in place.
typedef void (*xdl_process_f)(float* first, int count, int stride, int kind, void* arg);
// Maps the list's group (unmapping the previous list's group when it differs) and calls the
// callback on positions and normals. End a sequence with a null list.
void xdl_process(xdl* previous, xdl* list, xdl_process_f callback, void* arg);

// True when the packed list holds neither indices nor vertices.
bool xdl_is_empty(const xdl* list);
// Frees the list; a finished list's group goes with its last finished list. An unfinished
// list is not counted in its group and never frees it.
void xdl_destroy(xdl* list);

// Enables and disables the normal, colour and per-unit texture-coordinate arrays where they
// differ from the cache; leaves texture unit 0 client-active.
void OGL_setclientstate(ogl_nrm_mode normals, ogl_col_mode colors, unsigned char tex_units);
// Forgets the client-array cache (everything off), for a context just made current.
void OGL_setclientstate_forget();

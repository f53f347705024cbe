// Run-length streams of 32-bit RGBA pixels laid out as tile columns of a canvas, so a large
// picture (the window background) stays small in memory and square tiles are cut from it with one
// forward pass.
//
// Stream: signed 32-bit words. n > 0: n literal pixel words follow; n < 0: one pixel word follows,
// repeated -n times; 0: end of stream, every pixel from there on is 0. A pixel word holds red in
// the lowest byte, then green, blue, alpha. Every canvas row is one segment per tile column and
// no run crosses a segment, so a decoder skips whole runs to reach a tile.
//
// To cut tile (column c, row r) of size T x T from a canvas of width W: skip r*T*W + c*T pixels
// first, decode rows of width T, skip W - T pixels after each row.
//
// Stateless; any thread.
#pragma once

#include <cstdint>

#include "textures/tex_image.h"

// Packs a 4-byte-per-pixel source (no wider than the canvas) onto a canvas_w x canvas_h canvas of
// tile_w-wide columns. out gets a new malloc'd stream exactly as long as its words; the caller
// frees it. Rows above the source end with the end code (only when the source is shorter).
void TEX_pack_image_rle(const TEX_image_desc& desc, const unsigned char* pixels, int canvas_w,
                        int canvas_h, int tile_w, int32_t*& out);

// Writes rows x width pixels, packed, into out (skip_first pixels skipped first, skip_after
// after each row).
void TEX_unpack_image_rle(const int32_t* stream, int skip_first, int skip_after, int width,
                          int rows, void* out);

// Blends the decoded pixels over out with opacity (0..256; 0 does nothing). A transparent source
// pixel leaves the output; the end code ends the whole call.
void TEX_unpack_composite_rle(const int32_t* stream, int skip_first, int skip_after, int width,
                              int rows, void* out, int opacity);

// Decodes a colour stream scaled per channel by coefficients taken from a weight stream of the
// same layout: k_j = clamp(0..256, bias[j] + sum over bytes b of weight (b x cb[j] >> 8)).
void TEX_unpack_multi_mix_rle(const int32_t* colour, const int32_t* weight, int skip_first,
                              int skip_after, int width, int rows, void* out, const int c0[4],
                              const int c1[4], const int c2[4], const int c3[4],
                              const int bias[4]);

// One row of the mixing decoder: returns 1 when the colour stream ended inside the row (the rest
// of the row is 0), else 0.
int unpack_mix(const int32_t*& colour, const int32_t*& weight, uint32_t* out, int count,
               const int c0[4], const int c1[4], const int c2[4], const int c3[4],
               const int bias[4]);
// The four channel coefficients of one weight word.
void unpack_and_mix(uint32_t weight, const int c0[4], const int c1[4], const int c2[4],
                    const int c3[4], const int bias[4], int k[4]);

// Interleaves four planes into RGBA pixels; a null plane contributes 0.
void TEX_pack_rgba(const unsigned char* r, const unsigned char* g, const unsigned char* b,
                   const unsigned char* a, int count, void* out);

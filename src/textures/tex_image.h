// Images in memory: the descriptor every reader, writer and texture uses, the storage size of each
// pixel format, and the plain pixel utilities (box downscale, copy, alpha clean-up, chroma key,
// gradient maps, bilinear compositing).
//
// Layout of every image buffer: rows bottom first (row 0 is the bottom of the picture), pixels
// packed inside a row, stride = bytes per pixel x width + row_pad. A mip chain follows the base
// level directly, each level halving the width (while >= 2) and the height (while > 1) down to
// 1 x 1, every level's rows carrying the same row_pad.
//
// None of these functions keeps state or locks anything; any thread may call them on buffers it
// owns. They trust the caller on formats and sizes (RGBA where stated, factors that divide the
// size for TEX_downscale, a source that fits for TEX_copy).
#pragma once

#include <cstdint>

struct TEX_image_desc {
  uint32_t format = 0;  // OpenGL pixel format enum (GL_RGB, GL_RGBA, GL_ALPHA, a DXT format, ...)
  int32_t width = 0;    // base level, pixels
  int32_t height = 0;   // base level, rows
  int32_t row_pad = 0;  // bytes after every row that belong to no pixel
  int32_t has_mips = 0; // non-zero: the buffer holds the whole chain down to 1 x 1
};

// Bytes of the whole buffer the descriptor describes (the base level alone when has_mips is 0).
// 0 for a format the table does not know: the image cannot be sized.
int TEX_bytes_needed_for_image(const TEX_image_desc& desc);

// In-place box reduction by the integer factors fx (across) and fy (down). Each block's sum is
// shifted right by ceil(log2 fx) + ceil(log2 fy), so non-power-of-two factors give a scaled
// mean. 4 bytes per pixel for GL_RGBA, 3 for GL_RGB, 1 otherwise. Updates width and height.
void TEX_downscale(TEX_image_desc& desc, unsigned char* pixels, int fx, int fy);

// Copies the whole source into the destination with its bottom-left pixel at column x, row y.
// 4 bytes per pixel when the source is GL_RGBA, else 3 (for both). No clipping.
void TEX_copy(const TEX_image_desc& src_desc, const TEX_image_desc& dst_desc,
              const unsigned char* src, unsigned char* dst, int x, int y);

// RGBA: every pixel whose alpha is 0 gets red, green and blue 0.
void TEX_zap_alpha(const TEX_image_desc& desc, unsigned char* pixels);

// RGBA, rows packed (row_pad not applied): a pixel of alpha 0 takes the mean colour of the
// non-transparent pixels in the 5 x 5 square around it; its alpha stays 0. Filling hides the dark
// fringe that bilinear filtering would pull in from transparent texels.
void TEX_clean_edge(const TEX_image_desc& desc, unsigned char* pixels);

// RGBA: a pixel whose |R-cR| + |G-cG| + |B-cB| is below tolerance gets alpha 0. rgb points at
// the three key bytes.
void TEX_chroma_key(const TEX_image_desc& desc, unsigned char* pixels, const unsigned char* rgb,
                    int tolerance);

// Turns the height in the third channel into slopes in the first two (neighbours wrap around).
// Float form: (neighbour - h) x scale + 0.5. Byte form: heights as byte / 255, result
// ((neighbour - h) x scale + 1) x 127.5 clamped to 0..255. 4 channels for GL_RGBA, else 3.
void TEX_make_gradient(float* pixels, const TEX_image_desc& desc, float scale);
void TEX_make_gradient(unsigned char* pixels, const TEX_image_desc& desc, float scale);

// Draws the source, stretched, into [x1, x2] x [y1, y2] of the destination (pixel coordinates),
// bilinear and alpha blended. 4 bytes per pixel for GL_RGBA, else 3, per image.
void TEX_composite(const TEX_image_desc& src_desc, const TEX_image_desc& dst_desc,
                   const unsigned char* src, unsigned char* dst, float x1, float y1, float x2,
                   float y2);

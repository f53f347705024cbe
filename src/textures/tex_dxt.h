// DXT (S3TC) blocks: flipping block-compressed and plain images upside down in place (DDS files
// store their rows top first, memory images bottom first), gamma correction of DXT end-point
// colours without decoding, and the glue to the block compression library.
//
// Stateless; the image is changed in place by the calling thread only.
#pragma once

#include <cstdint>

#include "textures/tex_image.h"

// One DXT colour block: two 5:6:5 end points (little-endian), then one index byte per row, top
// row first, texel 0 of a row in the two low bits. col0 > col1: four-colour mode; otherwise
// three-colour mode, where index 3 is a transparent texel.
struct DXTColBlock {
  uint16_t col0;
  uint16_t col1;
  uint8_t row[4];
};

// The alpha half of a DXT5 block: two end points and 48 bits of 3-bit indices (bytes 2-4 hold
// rows 0 and 1, bytes 5-7 rows 2 and 3, each as a 24-bit little-endian number).
struct DXT5AlphaBlock {
  uint8_t alpha0;
  uint8_t alpha1;
  uint8_t row[6];
};

// Quality of TEX_encode_s3tc: range fit, cluster fit, iterative cluster fit.
enum TEX_s3tc_quality { s3tc_fast = 0, s3tc_normal = 1, s3tc_best = 2 };

// Flips the whole image (mip chain included) in place; with a 256-byte gamma table, also
// corrects the colours (plain pixels byte by byte, alpha untouched; DXT end points keeping each
// block's mode). Returns non-zero when a DXT1 level holds a three-colour block that uses index 3.
// Levels under 8 rows or 4 columns of DXT data are left as they are. A format that is neither
// plain nor DXT raises the crash alert "Illegal format!".
unsigned TEX_flip_y(const TEX_image_desc& desc, unsigned char* pixels,
                    const unsigned char* gamma_table);

// Flip the blocks of one block row. The DXT1 form returns the transparency flag found so far
// (found_alpha on entry); the others return 0.
int nv_flip_blocks_dxtc1(DXTColBlock* blocks, int count, int found_alpha,
                         const unsigned char* gamma_table);
int nv_flip_blocks_dxtc3(unsigned char* blocks, int count, int ignored,
                         const unsigned char* gamma_table);
int nv_flip_blocks_dxtc5(unsigned char* blocks, int count, int ignored,
                         const unsigned char* gamma_table);
// Reverses the rows of a DXT5 alpha block.
void nv_flip_dxt5_alpha(DXT5AlphaBlock* block);
// Corrects the two end-point colours through the table, recoding the indices when the order of
// the end points (and so the block's mode) would change.
void nv_gamma_correct(DXTColBlock* block, const unsigned char* gamma_table);

// One step up (green, then blue, then red) or down of a 5:6:5 colour; false (value unchanged)
// for white or black respectively.
bool IncColor565(uint16_t& colour);
bool DecColor565(uint16_t& colour);

// Compresses width x height RGBA pixels of in_desc into blocks of out_desc's DXT format
// (0x83F0/0x83F1 DXT1, 0x83F2 DXT3, any other DXT5). Buffers must be the library's storage size.
void TEX_encode_s3tc(const TEX_image_desc& in_desc, const TEX_image_desc& out_desc,
                     const unsigned char* rgba, unsigned char* blocks, int quality);
// Decompresses blocks of in_desc's DXT format into width x height RGBA pixels. out_desc unused.
void TEX_decode_s3tc(const TEX_image_desc& in_desc, const TEX_image_desc& out_desc,
                     const unsigned char* blocks, unsigned char* rgba);

// Flipping DXT and plain images, end-point gamma correction, and the compression glue.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <squish.h>

#include <cstring>
#include <vector>

#include "textures/tex_dxt.h"
#include "textures/tex_fixture.h"

namespace {

using bytes = std::vector<unsigned char>;

TEX_image_desc dxt_desc(uint32_t f, int w, int h, int mips = 0) {
  TEX_image_desc d;
  d.format = f;
  d.width = w;
  d.height = h;
  d.has_mips = mips;
  return d;
}

// A DXT1 colour block.
bytes block1(uint16_t c0, uint16_t c1, unsigned char r0, unsigned char r1, unsigned char r2,
             unsigned char r3) {
  return {(unsigned char)c0, (unsigned char)(c0 >> 8), (unsigned char)c1,
          (unsigned char)(c1 >> 8), r0, r1, r2, r3};
}

TEST(DxtFlip, Dxt1SwapsBlockRowsAndReversesIndexRows) {
  bytes a = block1(0xF800, 0x001F, 0x00, 0x55, 0xAA, 0xFF);  // four-colour
  bytes b = block1(0x07E0, 0x001F, 0x01, 0x02, 0x03, 0x04);
  bytes img = a;
  img.insert(img.end(), b.begin(), b.end());  // 4 x 8: block row 0 = a, row 1 = b
  const bytes orig = img;
  EXPECT_EQ(TEX_flip_y(dxt_desc(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 8), img.data(), nullptr), 0u);
  EXPECT_EQ(bytes(img.begin(), img.begin() + 8), block1(0x07E0, 0x001F, 0x04, 0x03, 0x02, 0x01));
  EXPECT_EQ(bytes(img.begin() + 8, img.end()), block1(0xF800, 0x001F, 0xFF, 0xAA, 0x55, 0x00));
  TEX_flip_y(dxt_desc(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 8), img.data(), nullptr);
  EXPECT_EQ(img, orig);
}

TEST(DxtFlip, LevelsWithOneBlockRowOrLessStayUntouched) {
  // A 4 x 4 DXT1 chain: 4x4, 2x2, 1x1, each one block; nothing can be flipped or corrected.
  bytes img = block1(0x1234, 0x0001, 1, 2, 3, 4);
  for (int i = 0; i < 2; ++i) {
    bytes b = block1(0x4321, 0x0002, 5, 6, 7, 8);
    img.insert(img.end(), b.begin(), b.end());
  }
  const bytes orig = img;
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) table[i] = 128;
  TEX_flip_y(dxt_desc(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 4, 4, 1), img.data(), table);
  EXPECT_EQ(img, orig);
}

TEST(DxtFlip, TransparencyFoundOnlyInThreeColourBlocks) {
  struct Case {
    uint16_t c0, c1;
    unsigned char row;
    unsigned expected;
  } cases[] = {
      {0x1000, 0x1000, 0x03, 1},  // c0 == c1: three-colour, index 3 used
      {0x0800, 0x1000, 0xC0, 1},  // c0 < c1
      {0x2000, 0x1000, 0x03, 0},  // four-colour: index 3 is a colour
      {0x1000, 0x1000, 0x02, 0},  // three-colour without index 3
  };
  for (const Case& c : cases) {
    bytes img = block1(c.c0, c.c1, c.row, 0, 0, 0);
    bytes second = block1(0x2000, 0x1000, 0, 0, 0, 0);
    img.insert(img.end(), second.begin(), second.end());
    EXPECT_EQ(TEX_flip_y(dxt_desc(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 4, 8), img.data(), nullptr),
              c.expected)
        << std::hex << c.c0 << " " << c.c1;
  }
}

TEST(DxtGamma, CollapsedFourColourBlockStaysFourColour) {
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) table[i] = 128;
  DXTColBlock b;
  b.col0 = 0xF800;  // red
  b.col1 = 0x001F;  // blue
  const unsigned char rows[4] = {0x1B, 0xE4, 0x00, 0xFF};  // indices 0..3 in all orders
  std::memcpy(b.row, rows, 4);
  nv_gamma_correct(&b, table);
  // 128 narrows to red 16, green 32, blue 16; colour 0 is one green step above.
  const uint16_t grey = (16 << 11) | (32 << 5) | 16;
  EXPECT_EQ(b.col1, grey);
  EXPECT_EQ(b.col0, grey + (1 << 5));
  for (int r = 0; r < 4; ++r) EXPECT_EQ(b.row[r], rows[r] ^ 0x55) << r;
}

TEST(DxtGamma, OrderChangeSwapsEndPointsAndRecodes) {
  // A table that inverts: four-colour c0 > c1 would become c0' < c1'.
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) table[i] = (unsigned char)(255 - i);
  DXTColBlock b;
  b.col0 = 0xFFFF;
  b.col1 = 0x0000;
  const unsigned char rows[4] = {0x1B, 0x1B, 0x1B, 0x1B};
  std::memcpy(b.row, rows, 4);
  nv_gamma_correct(&b, table);
  EXPECT_EQ(b.col0, 0xFFFF);  // inverted pair, exchanged back into four-colour order
  EXPECT_EQ(b.col1, 0x0000);
  EXPECT_EQ(b.row[0], 0x1B ^ 0x55);

  // Three-colour block (c0 < c1) turning four-colour: 0 and 1 trade, 2 and 3 stay.
  b.col0 = 0x0000;
  b.col1 = 0xFFFF;
  std::memcpy(b.row, rows, 4);  // texels 3, 2, 1, 0 from the low bits
  nv_gamma_correct(&b, table);
  EXPECT_EQ(b.col0, 0x0000);
  EXPECT_EQ(b.col1, 0xFFFF);
  EXPECT_EQ(b.row[0], 0x4B);  // 0b01'00'10'11: 3 and 2 kept, 1 -> 0, 0 -> 1
}

TEST(DxtGamma, StepFunctionsStopAtTheEnds) {
  uint16_t white = 0xFFFF, black = 0;
  EXPECT_FALSE(IncColor565(white));
  EXPECT_EQ(white, 0xFFFF);
  EXPECT_FALSE(DecColor565(black));
  EXPECT_EQ(black, 0);
  uint16_t c = (3 << 11) | (63 << 5) | 4;  // green full: blue steps
  EXPECT_TRUE(IncColor565(c));
  EXPECT_EQ(c, (3 << 11) | (63 << 5) | 5);
  c = (3 << 11) | 4;  // green empty: blue steps down
  EXPECT_TRUE(DecColor565(c));
  EXPECT_EQ(c, (3 << 11) | 3);
}

TEST(DxtFlip, Dxt5AlphaRowsAndDxt3AlphaWordsReverse) {
  DXT5AlphaBlock a = {10, 20, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};
  // Rows as 12-bit values: r0 = 0x301, r1 = 0x452, r2 = 0x967, r3 = 0xAB8.
  nv_flip_dxt5_alpha(&a);
  const unsigned char want[6] = {0xB8, 0x7A, 0x96, 0x52, 0x14, 0x30};
  EXPECT_EQ(a.alpha0, 10);
  EXPECT_EQ(0, std::memcmp(a.row, want, 6));

  bytes blk = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12};
  nv_flip_blocks_dxtc3(blk.data(), 1, 0, nullptr);
  EXPECT_EQ(blk, (bytes{7, 8, 5, 6, 3, 4, 1, 2, 0, 0, 0, 0, 12, 11, 10, 9}));
}

TEST(DxtFlip, PlainImagesFlipRowsAndMapOnlyColour) {
  unsigned char table[256];
  for (int i = 0; i < 256; ++i) table[i] = (unsigned char)(i / 2);
  // 1 x 2 RGBA with 0 pad.
  bytes px = {10, 20, 30, 40, 50, 60, 70, 80};
  TEX_flip_y(dxt_desc(GL_RGBA, 1, 2), px.data(), nullptr);
  EXPECT_EQ(px, (bytes{50, 60, 70, 80, 10, 20, 30, 40}));
  TEX_flip_y(dxt_desc(GL_BGRA, 1, 2), px.data(), table);
  EXPECT_EQ(px, (bytes{5, 10, 15, 40, 25, 30, 35, 80}));  // alpha left alone
  bytes a = {1, 2};
  TEX_flip_y(dxt_desc(GL_ALPHA, 1, 2), a.data(), table);
  EXPECT_EQ(a, (bytes{2, 1}));  // alpha images are never mapped
}

TEST(DxtFlipDeath, UnknownFormatIsACallersError) {
  bytes px(16);
  TEX_EXPECT_ALERT_DEATH(TEX_flip_y(dxt_desc(GL_RED, 2, 2), px.data(), nullptr), "Illegal format!");
}

TEST(DxtCodec, EncodeDecodeRoundTripsFlatColour) {
  std::vector<unsigned char> rgba(8 * 8 * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 255;
    rgba[i + 1] = 0;
    rgba[i + 2] = 0;
    rgba[i + 3] = 255;
  }
  for (uint32_t fmt : {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
                       GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}) {
    for (int q : {s3tc_fast, s3tc_normal, s3tc_best}) {
      TEX_image_desc in = dxt_desc(GL_RGBA, 8, 8), out = dxt_desc(fmt, 8, 8);
      bytes blocks((size_t)TEX_bytes_needed_for_image(out));
      TEX_encode_s3tc(in, out, rgba.data(), blocks.data(), q);
      if (fmt == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT) {
        EXPECT_EQ(blocks.size(), 32u);
      }
      std::vector<unsigned char> back(rgba.size());
      TEX_decode_s3tc(out, in, blocks.data(), back.data());
      EXPECT_EQ(back, rgba) << std::hex << fmt << " q" << q;
    }
  }
}

}  // namespace

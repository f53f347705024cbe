// Image descriptor sizes and the pixel utilities.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "textures/tex_image.h"

namespace {

TEX_image_desc D(uint32_t f, int w, int h, int pad = 0, int mips = 0) {
  TEX_image_desc d;
  d.format = f;
  d.width = w;
  d.height = h;
  d.row_pad = pad;
  d.has_mips = mips;
  return d;
}

TEST(ImageSize, BytesPerFormatAndChain) {
  struct Case {
    TEX_image_desc d;
    int bytes;
  } cases[] = {
      {D(GL_RGBA, 1, 1, 0, 1), 4},                     // a 1 x 1 chain is one level
      {D(GL_RGBA, 4, 1, 0, 1), 16 + 8 + 4},            // 4x1, 2x1, 1x1
      {D(GL_RGBA, 4, 1, 2, 1), 18 + 10 + 6},           // row_pad on every row of every level
      {D(GL_RGB, 3, 2, 1), 2 * (9 + 1)},
      {D(GL_ALPHA, 5, 3), 15},
      {D(GL_RG, 4, 4, 0, 1), 32 + 8 + 2},
      {D(GL_RGBA16F, 2, 2), 32},
      {D(GL_DEPTH_COMPONENT24, 4, 4, 9), 48},          // no pad for depth formats
      {D(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 5, 5), 32},  // 2 x 2 blocks of 8
      {D(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 4, 0, 1), 16 * 3},  // 4x4, 2x2, 1x1: one block each
      {D(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 8, 4), 32},
      {D(GL_RGBA, 8, 2, 0, 1), 64 + 16 + 8 + 4},       // height stops halving at 1
      {D(0x1234, 4, 4), 0},                            // unknown format
  };
  for (const Case& c : cases)
    EXPECT_EQ(TEX_bytes_needed_for_image(c.d), c.bytes)
        << std::hex << c.d.format << std::dec << " " << c.d.width << "x" << c.d.height;
}

TEST(ImageDownscale, PowerOfTwoFactorsAverageAndKeepThePad) {
  // 4 x 2 RGB with 2 pad bytes per row, halved both ways -> 2 x 1.
  std::vector<unsigned char> px = {
      10, 20, 30, 30, 40, 50, 100, 0, 0, 200, 0, 0, 0xEE, 0xEE,
      50, 60, 70, 70, 80, 90, 100, 0, 0, 100, 0, 0, 0xEE, 0xEE,
  };
  TEX_image_desc d = D(GL_RGB, 4, 2, 2);
  TEX_downscale(d, px.data(), 2, 2);
  EXPECT_EQ(d.width, 2);
  EXPECT_EQ(d.height, 1);
  EXPECT_EQ(d.row_pad, 2);
  EXPECT_EQ(px[0], (10 + 30 + 50 + 70) / 4);
  EXPECT_EQ(px[1], (20 + 40 + 60 + 80) / 4);
  EXPECT_EQ(px[3], (100 + 200 + 100 + 100) / 4);
  EXPECT_EQ(px[6], 100);  // the pad after the new row is skipped: the old byte stays
}

TEST(ImageDownscale, ThreeByThreeDividesBySixteen) {
  std::vector<unsigned char> px(9, 16);  // GL_ALPHA, 1 byte per pixel
  TEX_image_desc d = D(GL_ALPHA, 3, 3);
  TEX_downscale(d, px.data(), 3, 3);
  EXPECT_EQ(d.width, 1);
  EXPECT_EQ(px[0], 9 * 16 / 16);
}

TEST(ImageCopy, PlacesSourceAtColumnAndRow) {
  std::vector<unsigned char> dst(4 * 3 * 4, 0), src = {1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 1 RGBA
  TEX_copy(D(GL_RGBA, 2, 1), D(GL_RGBA, 4, 3), src.data(), dst.data(), 1, 2);
  const int at = (2 * 4 + 1) * 4;
  EXPECT_EQ(std::vector<unsigned char>(dst.begin() + at, dst.begin() + at + 8), src);
  EXPECT_EQ(dst[at - 1], 0);
  EXPECT_EQ(dst[at + 8], 0);
}

TEST(ImageAlpha, ZapAlphaBlackensOnlyTransparentPixels) {
  std::vector<unsigned char> px = {9, 9, 9, 0, 9, 9, 9, 1, 0xAA, 7, 7, 7, 0};
  TEX_image_desc d = D(GL_RGBA, 2, 1, 1);
  TEX_zap_alpha(d, px.data());
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[4], 9);
  EXPECT_EQ(px[8], 0xAA);  // pad byte
}

TEST(ImageAlpha, CleanEdgeFillsFromOpaqueNeighboursOnly) {
  // 5 x 1: opaque red, transparent, transparent, transparent, opaque blue.
  std::vector<unsigned char> px = {200, 0, 0, 255, 1, 1, 1, 0, 1, 1, 1, 0,
                                   1, 1, 1, 0, 0, 0, 100, 255};
  TEX_image_desc d = D(GL_RGBA, 5, 1);
  TEX_clean_edge(d, px.data());
  EXPECT_EQ(px[4], 200);  // only red within two pixels
  EXPECT_EQ(px[6], 0);
  EXPECT_EQ(px[8], 100);  // red and blue both within two: the mean
  EXPECT_EQ(px[10], 50);
  EXPECT_EQ(px[7], 0);    // alpha stays 0
  EXPECT_EQ(px[12], 0);   // only blue
  EXPECT_EQ(px[14], 100);

  std::vector<unsigned char> clear = {5, 6, 7, 0, 8, 9, 10, 0};
  std::vector<unsigned char> before = clear;
  TEX_clean_edge(D(GL_RGBA, 2, 1), clear.data());
  EXPECT_EQ(clear, before);
}

TEST(ImageAlpha, ChromaKeyToleranceIsStrict) {
  const unsigned char key[3] = {255, 0, 255};
  struct Case {
    int tolerance;
    bool exact_keyed, near_keyed;
  } cases[] = {{0, false, false}, {1, true, false}, {3, true, true}};
  for (const Case& c : cases) {
    std::vector<unsigned char> px = {255, 0, 255, 255, 254, 1, 255, 255};
    TEX_chroma_key(D(GL_RGBA, 2, 1), px.data(), key, c.tolerance);
    EXPECT_EQ(px[3] == 0, c.exact_keyed) << c.tolerance;
    EXPECT_EQ(px[7] == 0, c.near_keyed) << c.tolerance;
  }
}

TEST(ImageGradient, SlopesFromTheThirdChannelWrapAround) {
  // 2 x 2 RGB, heights 0, 255 / 0, 0 (bottom row first).
  std::vector<unsigned char> px = {0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0};
  TEX_make_gradient(px.data(), D(GL_RGB, 2, 2), 1.0f);
  EXPECT_EQ(px[0], 255);  // right neighbour one higher: (1 + 1) * 127.5, clamped
  EXPECT_EQ(px[1], 127);  // up neighbour equal
  EXPECT_EQ(px[3], 0);    // wraps to pixel 0, one lower
  EXPECT_EQ(px[4], 0);    // up neighbour one lower
  EXPECT_EQ(px[5], 255);  // heights are never written

  std::vector<float> f = {0, 0, 0, 0, 0, 1};
  TEX_make_gradient(f.data(), D(GL_RGB, 2, 1), 2.0f);
  EXPECT_FLOAT_EQ(f[0], 2.5f);
  EXPECT_FLOAT_EQ(f[1], 0.5f);
  EXPECT_FLOAT_EQ(f[3], -1.5f);
}

TEST(ImageComposite, OpaqueSourceReplacesAndTransparentKeeps) {
  // 2 x 1 RGBA source: opaque white, fully transparent. Destination 2 x 1 RGBA grey, alpha 0.
  std::vector<unsigned char> src = {255, 255, 255, 255, 255, 255, 255, 0};
  std::vector<unsigned char> dst = {100, 100, 100, 0, 100, 100, 100, 0};
  TEX_composite(D(GL_RGBA, 2, 1), D(GL_RGBA, 2, 1), src.data(), dst.data(), 0, 0, 2, 1);
  EXPECT_EQ(dst[0], 255);
  EXPECT_EQ(dst[3], 255);
  EXPECT_EQ(dst[4], 100);  // the transparent sample adds no colour
  EXPECT_EQ(dst[7], 0);
}

TEST(ImageComposite, ZeroWidthRectangleSamplesTheMiddleColumn) {
  // Source 4 x 1 RGB: red 0, 80, 160, 240. Middle column = 4 * 0.5 = column 2.
  std::vector<unsigned char> src = {0, 0, 0, 80, 0, 0, 160, 0, 0, 240, 0, 0};
  // x1 = x2 = 0.5 touches destination column 0 only (floor 0 .. ceil 1).
  std::vector<unsigned char> dst(3 * 3, 7);
  TEX_composite(D(GL_RGB, 4, 1), D(GL_RGB, 3, 1), src.data(), dst.data(), 0.5f, 0.0f, 0.5f, 1.0f);
  EXPECT_EQ(dst[0], 160);
  EXPECT_EQ(dst[3], 7);
  // x1 = x2 = 1 touches no column at all.
  std::vector<unsigned char> none(3 * 3, 7);
  TEX_composite(D(GL_RGB, 4, 1), D(GL_RGB, 3, 1), src.data(), none.data(), 1.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(none, std::vector<unsigned char>(9, 7));
}

TEST(ImageComposite, StretchInterpolatesBilinearly) {
  // Source 2 x 1 RGB: 0 and 200 in red; stretched over 4 destination columns.
  std::vector<unsigned char> src = {0, 0, 0, 200, 0, 0};
  std::vector<unsigned char> dst(4 * 3, 0);
  TEX_composite(D(GL_RGB, 2, 1), D(GL_RGB, 4, 1), src.data(), dst.data(), 0, 0, 4, 1);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[3], 100);  // sx = 0.5
  EXPECT_EQ(dst[6], 200);
  EXPECT_EQ(dst[9], 100);  // sx = 1.5: half the weight falls outside the source
}

}  // namespace

// Run-length tile streams: packing rules, canvas layout, tile cutting, blending and mixing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "textures/tex_gl.h"
#include "textures/tex_rle.h"

namespace {

using words = std::vector<int32_t>;

TEX_image_desc rgba(int w, int h, int pad = 0) {
  TEX_image_desc d;
  d.format = GL_RGBA;
  d.width = w;
  d.height = h;
  d.row_pad = pad;
  return d;
}

words pack(const TEX_image_desc& d, const std::vector<uint32_t>& px, int W, int H, int T) {
  int32_t* out = nullptr;
  TEX_pack_image_rle(d, reinterpret_cast<const unsigned char*>(px.data()), W, H, T, out);
  // The stream's length is not stored: walk it (rows of W pixels) to find its end.
  words w;
  const int32_t* s = out;
  long pixels = 0;
  while (pixels < (long)W * d.height) {
    int32_t c = *s;
    w.push_back(c);
    if (c > 0) {
      w.insert(w.end(), s + 1, s + 1 + c);
      s += c + 1;
      pixels += c;
    } else {
      w.push_back(s[1]);
      s += 2;
      pixels -= c;
    }
  }
  if (d.height < H) w.push_back(*s);
  std::free(out);
  return w;
}

TEST(RlePack, SegmentsCodeLiteralAndRepeatRuns) {
  const uint32_t x = 0x11, y = 0x22, z = 0x33;
  struct Case {
    const char* name;
    std::vector<uint32_t> row;
    words want;
  } cases[] = {
      {"x x y y y y z", {x, x, y, y, y, y, z}, {2, (int)x, (int)x, -4, (int)y, 1, (int)z}},
      {"two equal pixels stay literal", {x, x}, {2, (int)x, (int)x}},
      {"three equal pixels repeat", {y, y, y}, {-3, (int)y}},
      {"run reaching the segment end", {x, y, y, y}, {1, (int)x, -3, (int)y}},
      {"all different", {x, y, z}, {3, (int)x, (int)y, (int)z}},
  };
  for (const Case& c : cases) {
    const int w = (int)c.row.size();
    EXPECT_EQ(pack(rgba(w, 1), c.row, w, 1, w), c.want) << c.name;
  }
}

TEST(RlePack, CanvasLayoutFillsShortRowsAndEndsShortPictures) {
  // 1000 wide in a 2048 canvas of 512 tiles: per row 512 source pixels, 488 and (-24, 0), then
  // two (-512, 0). All pixels equal, so each source part is one repeat run.
  std::vector<uint32_t> px(1000 * 2, 0xFF0000FFu);
  words w = pack(rgba(1000, 2), px, 2048, 2048, 512);
  const words row = {-512, (int32_t)0xFF0000FFu, -488, (int32_t)0xFF0000FFu, -24, 0, -512, 0,
                     -512, 0};
  words want = row;
  want.insert(want.end(), row.begin(), row.end());
  want.push_back(0);  // shorter than the canvas: the end code
  EXPECT_EQ(w, want);

  // As tall as the canvas: no end code.
  std::vector<uint32_t> tall(4 * 4, 7);
  words t = pack(rgba(4, 4), tall, 4, 4, 4);
  EXPECT_EQ(t, (words{-4, 7, -4, 7, -4, 7, -4, 7}));
}

TEST(RlePack, RowPadIsSkippedInWholePixels) {
  // 2 x 2 with 6 pad bytes: one whole pixel skipped after each row, the rest dropped.
  std::vector<uint32_t> px = {1, 2, 99, 0, 3, 4, 99, 0};
  TEX_image_desc d = rgba(2, 2, 6);
  int32_t* out = nullptr;
  TEX_pack_image_rle(d, reinterpret_cast<const unsigned char*>(px.data()), 2, 2, 2, out);
  // Whole pixels of pad: 6 / 4 = 1, so the second row starts at pixel 3.
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[3], 2);
  EXPECT_EQ(out[4], 0);  // pixel 3 is the 4th word of the buffer: 0 here
  std::free(out);
}

// Packs a picture with distinct pixels and cuts every tile back out.
TEST(RleUnpack, EveryTileOfThePictureComesBackAndTheUpperHalfIsZero) {
  const int W = 16, H = 16, T = 4, w = 10, h = 6;
  std::vector<uint32_t> px((size_t)w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = (x < 5 && y < 3) ? 0xAB : (uint32_t)(y * 100 + x + 1);
  int32_t* s = nullptr;
  TEX_pack_image_rle(rgba(w, h), reinterpret_cast<const unsigned char*>(px.data()), W, H, T, s);
  for (int r = 0; r < H / T; ++r)
    for (int c = 0; c < W / T; ++c) {
      std::vector<uint32_t> tile(T * T, 0xDEAD);
      TEX_unpack_image_rle(s, r * T * W + c * T, W - T, T, T, tile.data());
      for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
          const int sx = c * T + x, sy = r * T + y;
          const uint32_t want = (sx < w && sy < h) ? px[sy * w + sx] : 0;
          EXPECT_EQ(tile[y * T + x], want) << "tile " << c << "," << r << " at " << x << "," << y;
        }
    }
  std::free(s);
}

TEST(RleUnpack, SkipLandingOnTheEndFillsZeros) {
  const words s = {-4, 5, 0};
  std::vector<uint32_t> out(8, 9);
  TEX_unpack_image_rle(s.data(), 4, 0, 4, 2, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(8, 0));
}

TEST(RleComposite, OpacityAndAlphaRules) {
  // Row: opaque red, transparent, half-transparent green; then the end.
  const words s = {3, (int32_t)0xFF0000FFu, 0, (int32_t)0x8000FF00u, 0};
  std::vector<uint32_t> out = {0x40404040u, 0x40404040u, 0x40404040u, 0x12345678u};
  TEX_unpack_composite_rle(s.data(), 0, 0, 3, 2, out.data(), 256);
  EXPECT_EQ(out[0], 0xFF0000FFu);  // k = 256: colour replaced, alpha min(255 + 64, 255)
  EXPECT_EQ(out[1], 0x40404040u);  // transparent source leaves it
  // k = ((128 + 1) * 256) >> 8 = 129, m = 127: green (64*127 + 255*129) >> 8 = 160.
  EXPECT_EQ((out[2] >> 8) & 0xFF, (64u * 127 + 255 * 129) >> 8);
  EXPECT_EQ(out[2] & 0xFF, (64u * 127) >> 8);
  EXPECT_EQ(out[2] >> 24, 0x80u + 0x40);
  EXPECT_EQ(out[3], 0x12345678u);  // the end code ends the call

  std::vector<uint32_t> same = {1, 2, 3};
  TEX_unpack_composite_rle(s.data(), 0, 0, 3, 1, same.data(), 0);
  EXPECT_EQ(same, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(RleMix, WeightsScaleEachChannel) {
  const int zero[4] = {0, 0, 0, 0}, full[4] = {256, 256, 256, 256}, bias0[4] = {0, 0, 0, 0};
  // Weight byte 0 scales every channel by c0 (256): weight 255 -> k = 255, weight 128 -> 128.
  int k[4];
  unpack_and_mix(0x000000FFu, full, zero, zero, zero, bias0, k);
  EXPECT_EQ(k[0], 255);
  const int big_bias[4] = {1000, -1000, 0, 0};
  unpack_and_mix(0, zero, zero, zero, zero, big_bias, k);
  EXPECT_EQ(k[0], 256);  // clamped
  EXPECT_EQ(k[1], 0);

  // Colour: one literal pixel, a zero repeat of 2, one literal; weights: repeat of 4 x 128.
  const words colour = {1, (int32_t)0xC8C8C8C8u, -2, 0, 1, (int32_t)0x64646464u};
  const words weight = {-4, 128};
  std::vector<uint32_t> out(4, 7);
  TEX_unpack_multi_mix_rle(colour.data(), weight.data(), 0, 0, 4, 1, out.data(), full, zero, zero,
                           zero, bias0);
  EXPECT_EQ(out[0], 0x64646464u);  // 200 * 128 >> 8 = 100
  EXPECT_EQ(out[1], 0u);
  EXPECT_EQ(out[2], 0u);
  EXPECT_EQ(out[3], 0x32323232u);  // the weights stepped over the zero run in step

  // A weight stream that has ended leaves colours unchanged; a colour end zeroes the row.
  const words no_weights = {0};
  const words short_colour = {1, 0x01020304, 0};
  std::vector<uint32_t> out2(3, 7);
  const int32_t* cs = short_colour.data();
  const int32_t* ws = no_weights.data();
  EXPECT_EQ(unpack_mix(cs, ws, out2.data(), 3, full, zero, zero, zero, bias0), 1);
  EXPECT_EQ(out2, (std::vector<uint32_t>{0x01020304u, 0, 0}));
}

TEST(RlePackRgba, InterleavesPlanesAndZeroesMissingOnes) {
  const unsigned char r[2] = {1, 2}, b[2] = {5, 6}, a[2] = {7, 8};
  std::vector<unsigned char> out(8);
  TEX_pack_rgba(r, nullptr, b, a, 2, out.data());
  EXPECT_EQ(out, (std::vector<unsigned char>{1, 0, 5, 7, 2, 0, 6, 8}));
}

}  // namespace

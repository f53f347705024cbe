// The generated look, read back with libpng: sizes and formats, the palette pixels and their
// contrast, the nine-slice squares and three-piece strips where the widgets cut them, each
// button label inside its cut in every language, the map bands, and byte-for-byte
// reproducibility of a fresh run of the generator.
//
// Every rectangle below is restated here from the widgets' tables rather than taken from the
// generator, so a misplaced piece shows up as a failure instead of agreeing with itself.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kRes = std::string(VELORN_APP_DIR) + "/Contents/Resources/";

struct Image {
  int w = 0, h = 0;
  bool alpha = false, colour = false, sixteen = false;
  std::vector<uint8_t> rgba;  // top row first, 4 bytes a pixel

  // Pixel with v counted from the bottom row, as the program addresses textures.
  const uint8_t* at(int u, int v) const { return &rgba[(size_t(h - 1 - v) * w + u) * 4]; }
  int a(int u, int v) const { return at(u, v)[3]; }
};

Image load(const std::string& path) {
  Image img;
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path << ": " << pi.message;
    return img;
  }
  img.w = int(pi.width), img.h = int(pi.height);
  img.alpha = (pi.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  img.colour = (pi.format & PNG_FORMAT_FLAG_COLOR) != 0;
  img.sixteen = (pi.format & PNG_FORMAT_FLAG_LINEAR) != 0;
  pi.format = PNG_FORMAT_RGBA;
  img.rgba.resize(PNG_IMAGE_SIZE(pi));
  if (!png_image_finish_read(&pi, nullptr, img.rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << path << ": " << pi.message;
    img.w = img.h = 0;
  }
  return img;
}

const Image& cached(const std::string& name) {
  // A map keeps its nodes in place, so references handed out stay valid.
  static std::map<std::string, Image> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, load(kRes + name)).first;
  return it->second;
}

bool same_pixel(const uint8_t* a, const uint8_t* b) {
  return a[3] == b[3] && (a[3] == 0 || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]));
}

double luminance(const uint8_t* p) {
  auto lin = [](double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}
double contrast(const uint8_t* a, const uint8_t* b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* const kLanguages[6] = {"English", "French", "German", "Russian", "Italian", "Spanish"};
const int kCuts[6][8] = {
    {0, 56, 145, 246, 357, 489, 605, 691}, {0, 91, 172, 284, 477, 695, 874, 958},
    {0, 96, 181, 256, 422, 611, 762, 859}, {0, 75, 144, 211, 346, 422, 501, 616},
    {0, 54, 212, 312, 480, 673, 840, 921}, {0, 60, 156, 269, 421, 606, 789, 892},
};

TEST(GeneratedImages, SizesAndFormats) {
  struct Want {
    std::string name;
    int w, h;
    bool alpha;
  } wants[] = {{"interface.png", 512, 512, true}, {"map.png", 512, 1024, true}, {"background.png", 1024, 1024, false}};
  std::vector<Want> all(std::begin(wants), std::end(wants));
  for (const char* l : kLanguages) all.push_back({std::string("elements_") + l + ".png", 1024, 128, true});
  for (const Want& w : all) {
    SCOPED_TRACE(w.name);
    const Image& img = cached(w.name);
    EXPECT_EQ(img.w, w.w);
    EXPECT_EQ(img.h, w.h);
    EXPECT_EQ(img.alpha, w.alpha);
    EXPECT_TRUE(img.colour);
    EXPECT_FALSE(img.sixteen);
  }
}

// The byte offsets the program samples its widget colours from (bottom row first, 4 bytes a
// pixel, 512 pixels a row).
struct PalettePixel {
  int slot, offset;
};
const PalettePixel kPalette[] = {{43, 318716}, {44, 302332}, {45, 285948}, {46, 269564}, {47, 253180},
                                 {49, 236796}, {50, 220412}, {51, 204028}, {52, 187644}, {54, 171260},
                                 {55, 154876}, {56, 138492}, {53, 237100}};

const uint8_t* palette(int slot) {
  const Image& skin = cached("interface.png");
  for (const PalettePixel& p : kPalette)
    if (p.slot == slot) return skin.at((p.offset / 4) % 512, (p.offset / 4) / 512);
  return nullptr;
}

TEST(GeneratedImages, PalettePixelsAreOpaqueAndDistinctFromTheirSurroundings) {
  const Image& skin = cached("interface.png");
  ASSERT_EQ(skin.w, 512);
  for (const PalettePixel& p : kPalette) {
    SCOPED_TRACE(p.slot);
    int u = (p.offset / 4) % 512, v = (p.offset / 4) / 512;
    EXPECT_EQ(skin.a(u, v), 255);
    // A palette pixel is a lone sample: its neighbours are empty, so no element covers it.
    EXPECT_EQ(skin.a(u + 1, v), 0);
    EXPECT_EQ(skin.a(u, v + 1), 0);
  }
  // Slot 45 (menu fill) and 43 (window background) must differ from the text slots.
  EXPECT_GT(contrast(palette(47), palette(45)), 4.5);
  EXPECT_GT(contrast(palette(52), palette(43)), 4.5);
}

// Every palette slot that carries text, against each surface it is drawn on.
TEST(GeneratedImages, TextSlotsReadWellOnTheirPanels) {
  const Image& skin = cached("interface.png");
  const Image& sheet = cached("elements_English.png");
  ASSERT_EQ(skin.w, 512);
  ASSERT_EQ(sheet.w, 1024);
  const uint8_t white[4] = {255, 255, 255, 255}, grey[4] = {128, 128, 128, 255};
  struct Case {
    const char* what;
    const uint8_t* text;
    const uint8_t* surface;
  } cases[] = {
      {"body text on the wizard panel", palette(52), sheet.at(1002, 22)},
      {"widget text on the wizard panel", palette(54), sheet.at(1002, 22)},
      {"secondary text on the wizard panel", palette(55), sheet.at(1002, 22)},
      {"body text on the active window", palette(52), skin.at(51, 400)},
      {"body text on the inactive window", palette(52), skin.at(152, 400)},
      {"body text on the group panel", palette(52), skin.at(253, 400)},
      {"title on the active window's band", palette(49), skin.at(51, 446)},
      {"widget text in the text well", palette(54), skin.at(287, 146)},
      {"widget text in the list box", palette(54), skin.at(35, 323)},
      {"menu text on the menu bar", palette(47), skin.at(51, 500)},
      {"menu text on the menu fill", palette(47), palette(45)},
      {"menu text on the open menu box", palette(47), skin.at(91, 336)},
      {"pop-up text on the pop-up button", palette(47), skin.at(380, 500)},
      {"selected tab label", palette(50), skin.at(253, 499)},
      {"other tab labels", palette(51), skin.at(253, 470)},
      {"mouse help text", palette(56), skin.at(354, 408)},
      {"dialog text on the active window", palette(56), skin.at(51, 400)},
      {"white address on the start-up card", white, skin.at(455, 408)},
      {"grey message on the start-up card", grey, skin.at(455, 408)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.surface[3], 255) << "the sampled surface must be opaque";
    EXPECT_GE(contrast(c.text, c.surface), 4.5);
  }
}

// Nine-slice squares: the repeated middle rows and columns must be identical, or a stretched
// panel shows seams; the centre is solid.
TEST(GeneratedImages, NineSliceSquaresRepeatCleanly) {
  struct Square {
    int type;
    const char* file;
    int su, sv, S;
    double cw, cb, ct;
  } squares[] = {
      {14, "interface.png", 1, 358, 100, 35, 30, 30},     {15, "interface.png", 102, 358, 100, 35, 30, 30},
      {16, "interface.png", 203, 358, 100, 35, 30, 30},   {17, "interface.png", 304, 358, 100, 35, 30, 30},
      {18, "interface.png", 405, 358, 100, 35, 30, 30},   {19, "interface.png", 1, 289, 68, 23.8, 20.4, 20.4},
      {20, "interface.png", 70, 315, 42, 20, 26, 14},     {21, "interface.png", 113, 315, 42, 14.7, 12.6, 12.6},
      {22, "interface.png", 440, 12, 44, 15.4, 13.2, 13.2}, {23, "elements_English.png", 982, 2, 41, 14.35, 12.3, 12.3},
  };
  for (const Square& s : squares) {
    SCOPED_TRACE(s.type);
    const Image& img = cached(s.file);
    ASSERT_GT(img.w, 0);
    // Texels a middle slice can sample: those the slice's span touches.
    int c0 = s.su + int(std::floor(s.cw)), c1 = s.su + int(std::ceil(s.S - s.cw));
    int r0 = s.sv + int(std::floor(s.cb)), r1 = s.sv + int(std::ceil(s.S - s.ct));
    for (int v = s.sv; v < s.sv + s.S; ++v)
      for (int u = c0 + 1; u < c1; ++u)
        ASSERT_TRUE(same_pixel(img.at(u, v), img.at(c0, v))) << "middle column " << u << " differs in row " << v;
    for (int u = s.su; u < s.su + s.S; ++u)
      for (int v = r0 + 1; v < r1; ++v)
        ASSERT_TRUE(same_pixel(img.at(u, v), img.at(u, r0))) << "middle row " << v << " differs in column " << u;
    EXPECT_EQ(img.a(s.su + s.S / 2, s.sv + s.S / 2), 255);
    // The corners hold the frame: something is drawn in each corner slice.
    int drawn = 0;
    for (int v = s.sv; v < s.sv + int(s.cb); ++v)
      for (int u = s.su; u < s.su + int(s.cw); ++u) drawn += img.a(u, v) > 0;
    EXPECT_GT(drawn, 0);
  }
}

// Three-piece strips: the middle repeats column by column; caps and middle are drawn.
struct Strip {
  int style;
  const char* file;
  int cap, src_w, h, su, sv, tile;
};
const Strip kStrips[] = {
    {0, "interface.png", 10, 100, 26, 1, 487, 90},      {1, "interface.png", 20, 100, 26, 102, 487, 80},
    {2, "interface.png", 10, 52, 26, 304, 486, 42},     {3, "interface.png", 10, 52, 26, 304, 459, 42},
    {4, "interface.png", 10, 28, 16, 112, 161, 18},     {5, "interface.png", 10, 28, 16, 83, 161, 18},
    {7, "interface.png", 10, 65, 24, 240, 242, 55},     {8, "interface.png", 7, 16, 16, 289, 219, 9},
    {9, "interface.png", 10, 51, 26, 262, 133, 41},     {10, "interface.png", 26, 68, 24, 357, 488, 42},
    {11, "elements_English.png", 16, 48, 31, 926, 96, 32}, {12, "elements_English.png", 16, 48, 31, 975, 96, 32},
    {13, "elements_English.png", 16, 48, 31, 877, 96, 32},
};

TEST(GeneratedImages, StripsRepeatCleanly) {
  for (const Strip& s : kStrips) {
    SCOPED_TRACE(s.style);
    const Image& img = cached(s.file);
    ASSERT_GT(img.w, 0);
    for (int dv = 0; dv < s.h; ++dv) {
      int v = (s.sv + dv) % img.h;  // the menu bars sample one row past the top, which wraps to row 0
      for (int u = s.su + s.cap + 1; u < s.su + s.tile; ++u)
        ASSERT_TRUE(same_pixel(img.at(u, v), img.at(s.su + s.cap, v))) << "column " << u << " row " << v;
    }
    int mid_drawn = 0, left = 0, right = 0;
    for (int dv = 0; dv < s.h; ++dv) {
      int v = (s.sv + dv) % img.h;
      mid_drawn += img.a(s.su + s.cap, v) > 0;
      for (int u = s.su; u < s.su + s.cap; ++u) left += img.a(u, v) > 0;
      for (int u = s.su + s.tile; u < s.su + s.src_w; ++u) right += img.a(u, v) > 0;
    }
    EXPECT_GT(mid_drawn, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
  }
  // The menu bars' wrapped top row continues the bar instead of leaving a seam.
  const Image& skin = cached("interface.png");
  for (int u = 1; u < 202; ++u) EXPECT_TRUE(same_pixel(skin.at(u, 0), skin.at(u, 511))) << u;
}

// Every drawn pixel of the skin belongs to a piece the program cuts, and every piece is drawn.
TEST(GeneratedImages, SkinPiecesSitWhereTheWidgetsCutThem) {
  const Image& skin = cached("interface.png");
  ASSERT_EQ(skin.w, 512);
  struct Box {
    const char* what;
    int u0, u1, v0, v1;
  } boxes[] = {
      {"window frame, active", 1, 101, 358, 458}, {"window frame", 102, 202, 358, 458}, {"group panel", 203, 303, 358, 458},
      {"help box", 304, 404, 358, 458}, {"start-up card", 405, 505, 358, 458}, {"list box", 1, 69, 289, 357},
      {"menu box", 70, 112, 315, 357}, {"well", 113, 155, 315, 357}, {"small card", 440, 484, 12, 56},
      {"close box 0", 120, 138, 178, 196}, {"close box 1", 120, 138, 197, 215}, {"tab, selected", 204, 302, 486, 512},
      {"tab", 204, 302, 459, 485}, {"dial face", 178, 234, 160, 218}, {"pointer 0", 156, 166, 315, 357},
      {"pointer 1", 156, 166, 272, 314}, {"scroll track", 102, 122, 248, 288}, {"check box", 139, 157, 178, 196},
      {"check box, ticked", 139, 157, 197, 215}, {"radio", 83, 101, 123, 141}, {"radio, chosen", 83, 101, 142, 160},
      {"scroll up", 83, 101, 266, 288}, {"scroll knob", 83, 101, 240, 264}, {"scroll down", 83, 101, 216, 238},
      {"slider knob", 263, 281, 267, 289}, {"digit down", 83, 97, 178, 196}, {"digit up", 83, 97, 197, 215},
      {"folder button", 208, 234, 133, 159}, {"submenu arrow", 158, 177, 178, 197},
      {"pointer 3", 199, 261, 328, 357}, {"pointer 6", 199, 261, 291, 327}, {"pointer 9", 262, 326, 310, 357},
      {"pointer 12", 487, 506, 309, 357}, {"pointer 15", 262, 326, 291, 309}, {"pointer 18 up", 328, 358, 325, 355},
      {"pointer 18 held", 360, 390, 325, 355}, {"pointer 19 up", 328, 358, 293, 323}, {"pointer 19 held", 360, 390, 293, 323},
      {"pointer 20", 168, 198, 325, 355}, {"pointer 21", 168, 198, 293, 323}, {"pointer 22", 199, 239, 250, 290},
      {"pointer 23", 456, 486, 325, 355}, {"pointer 24", 424, 454, 325, 355},
      {"folder icon", 34, 46, 82, 94}, {"icon 3", 48, 60, 82, 94}, {"icon 4", 62, 74, 82, 94}, {"icon 5", 90, 102, 82, 94},
      {"icon 9", 104, 116, 82, 94}, {"icon 10", 118, 130, 82, 94}, {"icon 11", 132, 144, 82, 94}, {"icon 7", 146, 158, 82, 94},
      {"menu bars' wrapped row", 1, 202, 0, 1},
  };
  std::vector<char> owned(512 * 512, 0);
  auto own = [&](int u0, int u1, int v0, int v1) {
    for (int v = v0; v < v1; ++v)
      for (int u = u0; u < u1; ++u) owned[v * 512 + u] = 1;
  };
  for (const Box& b : boxes) {
    own(b.u0, b.u1, b.v0, b.v1);
    int drawn = 0;
    for (int v = b.v0; v < b.v1; ++v)
      for (int u = b.u0; u < b.u1; ++u) drawn += skin.a(u, v) > 0;
    EXPECT_GT(drawn, 0) << b.what << " is empty";
  }
  for (const Strip& s : kStrips)
    if (std::string(s.file) == "interface.png") own(s.su, s.su + s.src_w, s.sv, std::min(512, s.sv + s.h));
  for (const PalettePixel& p : kPalette) own((p.offset / 4) % 512, (p.offset / 4) % 512 + 1, p.offset / 4 / 512, p.offset / 4 / 512 + 1);
  int stray = 0;
  for (int v = 0; v < 512; ++v)
    for (int u = 0; u < 512; ++u)
      if (skin.a(u, v) > 0 && !owned[v * 512 + u] && stray++ < 5) ADD_FAILURE() << "stray pixel at u " << u << " v " << v;
  EXPECT_EQ(stray, 0);
}

// Each label's ink lies inside its own cut and look row, with a clear pixel to spare at each
// side, in every language; the blank label is blank.
TEST(GeneratedImages, ButtonLabelsFitTheirCutsInEveryLanguage) {
  const int row_bottom[3] = {0, 23, 46};
  for (int l = 0; l < 6; ++l) {
    SCOPED_TRACE(kLanguages[l]);
    const Image& img = cached(std::string("elements_") + kLanguages[l] + ".png");
    ASSERT_EQ(img.w, 1024);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 7; ++k) {
        int u0 = kCuts[l][k], u1 = kCuts[l][k + 1];
        int inked = 0, first = 1 << 30, last = -1;
        for (int v = row_bottom[r]; v < row_bottom[r] + 22; ++v)
          for (int u = u0; u < u1; ++u)
            if (img.a(u, v) > 0) ++inked, first = std::min(first, u), last = std::max(last, u);
        SCOPED_TRACE(testing::Message() << "label " << k << " row " << r);
        if (k == 5) {
          EXPECT_EQ(inked, 0);
          continue;
        }
        EXPECT_GT(inked, 20);
        EXPECT_GT(first, u0);
        EXPECT_LT(last, u1 - 1);
        // Centred: the ink's margins differ by at most a couple of pixels.
        EXPECT_LE(std::abs((first - u0) - (u1 - 1 - last)), 2);
      }
    }
    // Nothing else in the label rows: every inked pixel left of the panel square lies in a
    // label's cut and inside a look row.
    for (int v = 0; v < 96; ++v)
      for (int u = 0; u < 982; ++u) {
        if (img.a(u, v) == 0) continue;
        bool in_row = (v < 22) || (v >= 23 && v < 45) || (v >= 46 && v < 68);
        ASSERT_TRUE(in_row && u < kCuts[l][7]) << "ink outside the label rows at u " << u << " v " << v;
      }
  }
}

// The frames and the panel square are the same on every sheet, so a language switch never
// changes the buttons' shape.
TEST(GeneratedImages, SheetsShareTheirFramesAndPanel) {
  const Image& en = cached("elements_English.png");
  for (int l = 1; l < 6; ++l) {
    const Image& other = cached(std::string("elements_") + kLanguages[l] + ".png");
    ASSERT_EQ(other.w, 1024);
    for (int v = 0; v < 128; ++v)
      for (int u = 0; u < 1024; ++u) {
        if (v < 68 && u < 982) continue;
        ASSERT_TRUE(same_pixel(en.at(u, v), other.at(u, v))) << kLanguages[l] << " u " << u << " v " << v;
      }
  }
}

TEST(GeneratedImages, MapBandsShowTheWorldAndTheTileLooks) {
  const Image& m = cached("map.png");
  ASSERT_EQ(m.w, 512);
  // Texel of a longitude and latitude in the plain map band.
  auto px = [&](double lon, double lat, int band) {
    int u = int((lon + 180) / 360 * 504), v = int((lat + 90) / 180 * 252) + 252 * band;
    return m.at(u, v);
  };
  auto is_water = [](const uint8_t* p) { return p[2] > p[0] + 12; };
  struct Place {
    const char* name;
    double lon, lat;
    bool water;
  } places[] = {
      {"Sahara", 13, 23, false},      {"Central Pacific", -150, 0, true}, {"Siberia", 100, 62, false},
      {"North Atlantic", -40, 40, true}, {"Brazil", -55, -10, false},  {"Indian Ocean", 80, -20, true},
      {"Australia", 134, -25, false}, {"Antarctica", 40, -84, false},  {"Caspian Sea", 50.5, 42, true},
      {"Canada", -105, 58, false},    {"Mediterranean", 18, 34, true},
  };
  for (const Place& p : places) EXPECT_EQ(is_water(px(p.lon, p.lat, 0)), p.water) << p.name;
  // The plain band is opaque; the graticule darkens the first column of each ten-degree cell.
  for (int v = 0; v < 252; v += 7)
    for (int u = 0; u < 504; u += 5) ASSERT_EQ(m.a(u, v), 255);
  for (int lon = 1; lon < 36; ++lon) {
    int u = lon * 14, v = 3 * 14 + 7;
    const uint8_t *line = m.at(u, v), *inside = m.at(u + 4, v);
    EXPECT_LT(luminance(line), luminance(inside)) << "meridian " << lon;
  }
  // The available look is duller than the plain map; the wanted look is bluer.
  for (double lon : {-150.0, 13.0, 100.0}) {
    const uint8_t *plain = px(lon + 4, 23, 0), *have = px(lon + 4, 23, 1), *want = px(lon + 4, 23, 2);
    EXPECT_LT(luminance(have), luminance(plain));
    EXPECT_GT(int(want[2]) - int(want[0]), int(plain[2]) - int(plain[0]) + 40);
    EXPECT_EQ(have[3], 255);
    EXPECT_EQ(want[3], 255);
  }
  // A chosen or available tile still shows its map: land stays lighter than sea in each band.
  for (int band = 0; band < 3; ++band)
    EXPECT_GT(luminance(px(16, 24, band)) - luminance(px(-146, 4, band)), 0.04) << "band " << band;
  // Rows above the three bands are unused and empty.
  for (int v = 756; v < 1024; v += 11)
    for (int u = 0; u < 512; u += 13) ASSERT_EQ(m.a(u, v), 0);
}

TEST(GeneratedImages, BackgroundTilesSideToSide) {
  const Image& bg = cached("background.png");
  ASSERT_EQ(bg.w, 1024);
  // Across the seam (last column to first) a row changes no more than between any two
  // neighbouring columns inside the picture: the contour lines and shading simply continue.
  for (int v = 0; v < 1024; v += 8)
    for (int c = 0; c < 3; ++c) {
      int inner = 0;
      for (int u = 0; u + 1 < 1024; ++u) inner = std::max(inner, std::abs(bg.at(u, v)[c] - bg.at(u + 1, v)[c]));
      EXPECT_LE(std::abs(bg.at(0, v)[c] - bg.at(1023, v)[c]), inner + 1) << "row " << v;
    }
}

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GeneratedImages, AFreshRunWritesTheSameBytes) {
  char tmpl[] = "/tmp/velorn-images-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string coast = "/usr/share/cartopy/data/shapefiles/gshhs";
  std::string cmd = std::string("'") + VELORN_BINARY_DIR + "/make-resources' --out '" + dir +
                    "' --font-dir /usr/share/fonts/truetype/dejavu --land " + coast + "/c/GSHHS_c_L1.shp --lakes " +
                    coast + "/l/GSHHS_l_L2.shp";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<std::string> names = {"interface.png", "map.png", "background.png"};
  for (const char* l : kLanguages) names.push_back(std::string("elements_") + l + ".png");
  for (const std::string& n : names) {
    std::string fresh = slurp(dir + "/" + n);
    EXPECT_FALSE(fresh.empty()) << n;
    EXPECT_TRUE(fresh == slurp(kRes + n)) << n << " differs between runs";
    std::remove((dir + "/" + n).c_str());
  }
  rmdir(dir.c_str());
}

}  // namespace

// PNG decoding is what start-up and every texture load pay for. Peer: libpng's own simplified
// API (png_image_finish_read) decoding the very same files into RGBA. One benchmark run times
// both, interleaved per iteration, and reports our rate as a ratio to libpng's (`ratio`, above 1:
// faster); goal: at least 0.9. Gamma correction and power-of-two padding are off, so both do the
// same work: every file decoded whole to 8-bit RGBA rows.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files/xmap.h"
#include "textures/tex_gl.h"
#include "textures/tex_png.h"

namespace {

std::vector<unsigned char> read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f),
                                    std::istreambuf_iterator<char>());
}

// The application's own pictures beside this program's build folder when present, plus
// pictures written here: a photo-like RGBA image and a flat RGB one.
struct FileSet {
  std::string dir;
  std::vector<std::string> files;
  double pixels = 0;

  FileSet() {
    std::string templ = "/tmp/velorn-bench-png-XXXXXX";
    dir = mkdtemp(&templ[0]) ? templ : std::string();
    char exe[4096] = {};
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string build = n > 0 ? std::string(exe, (size_t)n) : std::string();
    build = build.substr(0, build.rfind('/'));
    for (const char* name : {"interface.png", "map.png", "background.png", "elements_English.png"}) {
      std::string p = build + "/Velorn Installer.app/Contents/Resources/" + name;
      if (access(p.c_str(), R_OK) == 0) files.push_back(p);
    }
    uint32_t x = 2463534242u;
    auto rnd = [&x]() {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    {
      TEX_image_desc d;
      d.format = GL_RGBA;
      d.width = d.height = 1024;
      std::vector<unsigned char> px((size_t)1024 * 1024 * 4);
      for (int y = 0; y < 1024; ++y)
        for (int c = 0; c < 1024; ++c) {
          unsigned char* p = &px[((size_t)y * 1024 + c) * 4];
          p[0] = (unsigned char)(c / 4 + (rnd() & 7));
          p[1] = (unsigned char)(y / 4 + (rnd() & 7));
          p[2] = (unsigned char)((c + y) / 8);
          p[3] = (unsigned char)(200 + (rnd() & 31));
        }
      if (TEX_save_png(dir + "/photo.png", d, px.data())) files.push_back(dir + "/photo.png");
    }
    {
      TEX_image_desc d;
      d.format = GL_RGB;
      d.width = 2048;
      d.height = 512;
      std::vector<unsigned char> px((size_t)2048 * 512 * 3);
      for (size_t i = 0; i < px.size(); ++i) px[i] = (unsigned char)((i / 3 / 64) * 10);
      if (TEX_save_png(dir + "/flat.png", d, px.data())) files.push_back(dir + "/flat.png");
    }
    for (const std::string& f : files) {
      png_image img = {};
      img.version = PNG_IMAGE_VERSION;
      if (png_image_begin_read_from_file(&img, f.c_str())) pixels += (double)img.width * img.height;
      png_image_free(&img);
    }
  }
  ~FileSet() {
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }
};

FileSet& set() {
  static FileSet s;
  return s;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Ours: map the file, decode to RGBA (alpha follows the request, no gamma, no padding).
void ours(const std::string& path) {
  xmap_class map(path, 0, 0);
  TEX_image_desc d;
  unsigned char* buf = nullptr;
  if (!TEX_load_png(path, map, buf, GL_RGBA, 0, 0, png_alpha_keep, 0, d, nullptr)) {
    std::fprintf(stderr, "could not decode %s\n", path.c_str());
    std::abort();
  }
  benchmark::DoNotOptimize(buf);
  std::free(buf);
}

// libpng's simplified API on the same bytes in memory (the file read counts, as our map does).
void theirs(const std::string& path) {
  std::vector<unsigned char> file = read_all(path);
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  img.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> out;
  if (png_image_begin_read_from_memory(&img, file.data(), file.size())) {
    img.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(img));
  }
  if (out.empty() || !png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
    std::fprintf(stderr, "libpng could not decode %s\n", path.c_str());
    std::abort();
  }
  benchmark::DoNotOptimize(out.data());
}

void BM_TEX_load_png_vs_libpng_simplified(benchmark::State& state) {
  FileSet& s = set();
  double t_ours = 0, t_theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (const std::string& f : s.files) ours(f);
    const double a = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    for (const std::string& f : s.files) theirs(f);
    const double b = seconds_since(t0);
    t_ours += a;
    t_theirs += b;
    state.SetIterationTime(a);
  }
  state.counters["files"] = (double)s.files.size();
  state.counters["ours_Mpix_per_s"] = s.pixels * (double)state.iterations() / t_ours / 1e6;
  state.counters["libpng_Mpix_per_s"] = s.pixels * (double)state.iterations() / t_theirs / 1e6;
  state.counters["ratio"] = t_theirs / t_ours;  // above 1: faster than libpng's simplified API
  state.counters["nproc"] = (double)sysconf(_SC_NPROCESSORS_ONLN);
}
BENCHMARK(BM_TEX_load_png_vs_libpng_simplified)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

// Display-list building: vertex and index data whose size shows only at the end.
// Peer: the obvious container, a std::vector per list grown by push_back and copied once into
// the packed block. The chunky buffer appends into chained 1 KiB chunks and copies each byte
// once at packing, so it never re-copies what a growing vector moves on every reallocation.
// Both sides build the same 64 lists of triangle strips (positions, normals, colours) and pack
// them into one memory block; goal: the chunky buffer at least as fast.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "gl/dlist.h"

namespace {
constexpr int kLists = 64;

// One strip's worth of inputs: n vertices of positions, normals and colours.
struct Strip {
  std::vector<float> p, n, c;
  explicit Strip(int count) {
    for (int i = 0; i < count; ++i) {
      p.insert(p.end(), {float(i), float(i & 1), 0});
      n.insert(n.end(), {0, 0, 1});
      c.insert(c.end(), {1, 0.5f, 0.25f, 1});
    }
  }
};

void BM_display_lists(benchmark::State& state) {
  const int strips = int(state.range(0));
  const Strip s(32);
  for (auto _ : state) {
    xdl_group* g = xdl_allocate_group(0);
    std::vector<xdl*> lists;
    for (int l = 0; l < kLists; ++l) {
      xdl* d = xdl_allocate(g, GL_TRIANGLES, 1, 1, 0, 0, 0);
      for (int k = 0; k < strips; ++k)
        xdl_add_command(d, GL_TRIANGLE_STRIP, 32, s.p.data(), s.n.data(), s.c.data(), nullptr,
                        nullptr);
      xdl_finish(d, nullptr);
      lists.push_back(d);
    }
    xdl_finalize_group(g);
    benchmark::DoNotOptimize(g->vertices.mem);
    for (xdl* d : lists) xdl_destroy(d);
  }
  state.SetItemsProcessed(state.iterations() * kLists * strips * 32);
}

// The same lists with a vector each for vertices and indices, packed by one copy per list.
void BM_vectors(benchmark::State& state) {
  const int strips = int(state.range(0));
  const Strip s(32);
  for (auto _ : state) {
    std::vector<std::vector<float>> verts(kLists);
    std::vector<std::vector<uint32_t>> idx(kLists);
    size_t vbytes = 0, ibytes = 0;
    for (int l = 0; l < kLists; ++l) {
      uint32_t counter = 0;
      for (int k = 0; k < strips; ++k) {
        const uint32_t b = counter;
        counter += 2;
        for (uint32_t j = 2; j < 32; ++j, ++counter) {
          idx[l].push_back(b + j - 2);
          idx[l].push_back(j % 2 ? b + j : b + j - 1);
          idx[l].push_back(j % 2 ? b + j - 1 : b + j);
        }
        for (int v = 0; v < 32; ++v) {
          verts[l].insert(verts[l].end(), &s.p[3 * v], &s.p[3 * v] + 3);
          verts[l].insert(verts[l].end(), &s.n[3 * v], &s.n[3 * v] + 3);
          verts[l].insert(verts[l].end(), &s.c[4 * v], &s.c[4 * v] + 4);
        }
      }
      vbytes += verts[l].size() * 4;
      ibytes += idx[l].size() * 4;
    }
    std::vector<unsigned char> vblock(vbytes), iblock(ibytes);
    size_t vo = 0, io = 0;
    for (int l = 0; l < kLists; ++l) {
      std::memcpy(vblock.data() + vo, verts[l].data(), verts[l].size() * 4);
      std::memcpy(iblock.data() + io, idx[l].data(), idx[l].size() * 4);
      vo += verts[l].size() * 4;
      io += idx[l].size() * 4;
    }
    benchmark::DoNotOptimize(vblock.data());
    benchmark::DoNotOptimize(iblock.data());
  }
  state.SetItemsProcessed(state.iterations() * kLists * strips * 32);
}
}  // namespace

BENCHMARK(BM_display_lists)->Arg(4)->Arg(64);
BENCHMARK(BM_vectors)->Arg(4)->Arg(64);

// Convex hull of 100,000 random points: the two-stage build against the all-points build on the
// same points, one run each, reported as times and their ratio.
//
// Both builds go through the same incremental builder; the two-stage one first drops the points
// strictly inside the hull of the six axis-extreme points. The count line that the two-stage
// build prints to standard output shows how many coordinates were left for the second stage.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "geometry/chull.h"

namespace {

constexpr int kPoints = 100000;

// Uniform in a ball of radius 100: a hull of a few hundred vertices, the usual shape of a cloud.
std::vector<float> random_cloud(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  std::vector<float> pts;
  pts.reserve(3 * static_cast<size_t>(n));
  while (pts.size() < 3 * static_cast<size_t>(n)) {
    const float x = d(rng), y = d(rng), z = d(rng);
    if (x * x + y * y + z * z > 100.0f * 100.0f) continue;
    pts.insert(pts.end(), {x, y, z});
  }
  return pts;
}

template <typename F>
double seconds_of(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_HullTwoStageVsBruteForce(benchmark::State& state) {
  const std::vector<float> pts = random_cloud(kPoints, 2026);
  std::vector<float> planes, triangles, bf_planes, bf_triangles;
  // A small build first, so that neither timed build pays for the allocator's first growth.
  UTL_create_ch_brute_force(random_cloud(kPoints / 10, 7), bf_planes, bf_triangles);
  double two_stage = 0, brute = 0;
  for (auto _ : state) {
    two_stage = seconds_of([&] { UTL_create_ch_two_stage(pts, planes, triangles); });
    brute = seconds_of([&] { UTL_create_ch_brute_force(pts, bf_planes, bf_triangles); });
    state.SetIterationTime(two_stage);
  }
  std::fflush(stdout);
  state.counters["points"] = kPoints;
  state.counters["triangles"] = static_cast<double>(triangles.size() / 9);
  state.counters["brute_triangles"] = static_cast<double>(bf_triangles.size() / 9);
  state.counters["two_stage_ms"] = two_stage * 1e3;
  state.counters["brute_force_ms"] = brute * 1e3;
  state.counters["brute_over_two_stage"] = brute / two_stage;
}
BENCHMARK(BM_HullTwoStageVsBruteForce)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

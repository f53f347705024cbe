// The window background, 1024 x 1024 RGB: a calm sky gradient with faint contour lines, as on
// an aeronautical chart. The contour field is built from sines whose periods divide 1024, so
// the picture tiles seamlessly from side to side when a window is wider than the image.
#pragma once

#include <cmath>

#include "raster.h"

namespace res {
namespace background {

inline Canvas make_background() {
  const int N = 1024;
  const float tau = 6.28318531f;
  Canvas c(N, N);
  Colour low = hex("#EAF0F6"), high = hex("#C3D3E4");
  Colour line = hex("#5B7A9C");
  for (int v = 0; v < N; ++v)
    for (int u = 0; u < N; ++u) {
      float x = u / float(N), y = v / float(N);
      float t = std::pow(y, 1.15f);
      Colour p = mix(low, high, t);
      // A soft light from the upper left.
      // Its horizontal falloff is periodic, like everything else across the width.
      float gx2 = (1.0f - std::cos(tau * (x - 0.2f))) * 2.0f / (tau * tau), gy = y - 0.85f;
      float glow = std::exp(-(gx2 + gy * gy) * 4.0f);
      p = mix(p, hex("#F4F8FC"), 0.35f * glow);
      float h = 0.55f * std::sin(tau * (x + 0.15f * std::sin(tau * y))) + 0.35f * std::cos(tau * (2 * x + y)) +
                0.25f * std::sin(tau * (3 * x - 2 * y) + 1.3f) + 0.18f * std::cos(tau * (5 * x + 3 * y) + 0.4f) +
                0.6f * std::sin(tau * 0.5f * y + 0.7f);
      // Contour lines one pixel wide: distance to the nearest level in pixels.
      float levels = 7.0f;
      float f = h * levels;
      float frac = f - std::floor(f);
      float dist_levels = std::min(frac, 1 - frac);
      // Gradient magnitude by finite differences keeps the lines an even width.
      float dx = (0.55f * std::cos(tau * (x + 0.15f * std::sin(tau * y))) * tau - 0.35f * std::sin(tau * (2 * x + y)) * 2 * tau +
                  0.25f * std::cos(tau * (3 * x - 2 * y) + 1.3f) * 3 * tau - 0.18f * std::sin(tau * (5 * x + 3 * y) + 0.4f) * 5 * tau) /
                 N;
      float dy = (0.55f * std::cos(tau * (x + 0.15f * std::sin(tau * y))) * tau * 0.15f * std::cos(tau * y) * tau -
                  0.35f * std::sin(tau * (2 * x + y)) * tau - 0.25f * std::cos(tau * (3 * x - 2 * y) + 1.3f) * 2 * tau -
                  0.18f * std::sin(tau * (5 * x + 3 * y) + 0.4f) * 3 * tau + 0.6f * std::cos(tau * 0.5f * y + 0.7f) * tau * 0.5f) /
                 N;
      float g = std::sqrt(dx * dx + dy * dy) * levels + 1e-6f;
      float px = dist_levels / g;
      float cov = clamp01(1.0f - px / 0.7f);
      p = mix(p, line, 0.09f * cov * (0.6f + 0.4f * t));
      p.a = 1;
      c.at(u, v) = p;
    }
  return c;
}

}  // namespace background
}  // namespace res

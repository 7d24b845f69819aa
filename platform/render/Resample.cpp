#include "platform/render/Resample.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One target sample: the source samples it reads and their weights, which sum to one.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Tap> TapsFor(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(to));
  const double ratio = static_cast<double>(from) / to;
  for (int t = 0; t < to; ++t) {
    Tap& tap = taps[static_cast<std::size_t>(t)];
    if (ratio >= 1) {
      // The source span [begin, end) that the target sample covers, partial samples weighted by overlap.
      const double begin = t * ratio;
      const double end = std::min(begin + ratio, static_cast<double>(from));
      tap.first = static_cast<int>(begin);
      for (int s = tap.first; s < end; ++s) {
        const double overlap = std::min(end, s + 1.0) - std::max(begin, static_cast<double>(s));
        tap.weights.push_back(static_cast<float>(overlap / ratio));
      }
    } else {
      const double centre = std::clamp((t + 0.5) * ratio - 0.5, 0.0, from - 1.0);
      tap.first = static_cast<int>(centre);
      const float f = static_cast<float>(centre - tap.first);
      tap.weights.push_back(1 - f);
      if (tap.first + 1 < from)
        tap.weights.push_back(f);
    }
  }
  return taps;
}

}  // namespace

std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight) {
  if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0)
    return {};
  // Premultiplied floats, rows resized first, then columns.
  const auto w = static_cast<std::size_t>(width);
  const auto nw = static_cast<std::size_t>(newWidth);
  std::vector<float> source(w * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < source.size(); i += 4) {
    const float a = rgba[i + 3] / 255.0f;
    source[i] = rgba[i] * a;
    source[i + 1] = rgba[i + 1] * a;
    source[i + 2] = rgba[i + 2] * a;
    source[i + 3] = a;
  }
  const std::vector<Tap> across = TapsFor(width, newWidth);
  std::vector<float> rows(nw * static_cast<std::size_t>(height) * 4, 0.0f);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    for (std::size_t x = 0; x < nw; ++x) {
      const Tap& tap = across[x];
      float* out = &rows[(y * nw + x) * 4];
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const float* in = &source[(y * w + static_cast<std::size_t>(tap.first) + k) * 4];
        for (int c = 0; c < 4; ++c)
          out[c] += in[c] * tap.weights[k];
      }
    }
  }
  const std::vector<Tap> down = TapsFor(height, newHeight);
  std::vector<std::uint8_t> result(nw * static_cast<std::size_t>(newHeight) * 4);
  for (std::size_t y = 0; y < static_cast<std::size_t>(newHeight); ++y) {
    const Tap& tap = down[y];
    for (std::size_t x = 0; x < nw; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const float* in = &rows[((static_cast<std::size_t>(tap.first) + k) * nw + x) * 4];
        for (int c = 0; c < 4; ++c)
          sum[c] += in[c] * tap.weights[k];
      }
      std::uint8_t* out = &result[(y * nw + x) * 4];
      const float a = std::clamp(sum[3], 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c)
        out[c] = a > 0 ? static_cast<std::uint8_t>(std::lround(std::clamp(sum[c] / a, 0.0f, 255.0f))) : 0;
      out[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }
  }
  return result;
}

}  // namespace platform

#include "platform/render/Resample.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>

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

// std::lround for a value in [0, 255]: in double the half is added exactly, and it needs no call into
// the C library, which WebAssembly makes for lround (a third of the time spent resizing).
std::uint8_t RoundToByte(float value) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): the value is never negative.
  return static_cast<std::uint8_t>(static_cast<double>(value) + 0.5);
}

// A growing tap in fixed point: the two source samples' weights out of 256.
struct FixedTap {
  std::size_t first = 0;
  std::uint32_t near = 256;
  std::uint32_t far = 0;
};

FixedTap Fixed(const Tap& tap) {
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): weights are in [0, 1].
  const auto far = tap.weights.size() > 1 ? static_cast<std::uint32_t>(tap.weights[1] * 256 + 0.5f) : 0u;
  return {static_cast<std::size_t>(tap.first), 256 - far, far};
}

std::vector<FixedTap> FixedColumns(const std::vector<Tap>& across, const PixelRect& part) {
  std::vector<FixedTap> columns(static_cast<std::size_t>(part.width));
  for (std::size_t x = 0; x < columns.size(); ++x)
    columns[x] = Fixed(across[static_cast<std::size_t>(part.x) + x]);
  return columns;
}

// Source rows grown across, each made once: a target row reads two neighbours, one of each parity, so
// two slots hold them. `grow(y, out)` fills a row.
template <typename Value, typename Grow>
class GrownRows {
 public:
  GrownRows(std::size_t values, Grow grow)
      : mRows{std::vector<Value>(values), std::vector<Value>(values)}, mGrow(std::move(grow)) {}

  const Value* Row(std::size_t y) {
    std::vector<Value>& out = mRows[y & 1];
    if (mHeld[y & 1] != y) {
      mHeld[y & 1] = y;
      mGrow(y, out.data());
    }
    return out.data();
  }

 private:
  std::array<std::vector<Value>, 2> mRows;
  std::array<std::size_t, 2> mHeld{SIZE_MAX, SIZE_MAX};
  Grow mGrow;
};

// Growing an opaque picture is plain linear interpolation each way: done in integers, with 8 bits of
// weight each way, it takes a fraction of the float path's time and differs from it by a step of 255 or
// two. The part is already clipped.
void GrowOpaqueInto(const std::uint8_t* rgba, int width, const std::vector<Tap>& across,
                    const std::vector<Tap>& down, const PixelRect& part, std::uint8_t* target, int pitch,
                    const std::array<int, 3>& at) {
  const auto pw = static_cast<std::size_t>(part.width);
  const std::vector<FixedTap> columns = FixedColumns(across, part);
  // 256 times their value.
  GrownRows<std::uint16_t, std::function<void(std::size_t, std::uint16_t*)>> rows(
      pw * 3, [&](std::size_t y, std::uint16_t* out) {
        const std::uint8_t* line = rgba + y * static_cast<std::size_t>(width) * 4;
        for (std::size_t x = 0; x < pw; ++x) {
          const FixedTap& tap = columns[x];
          const std::uint8_t* a = line + tap.first * 4;
          const std::uint8_t* b = tap.far != 0 ? a + 4 : a;
          for (std::size_t c = 0; c < 3; ++c)
            out[x * 3 + c] = static_cast<std::uint16_t>(a[c] * tap.near + b[c] * tap.far);
        }
      });
  for (std::size_t y = 0; y < static_cast<std::size_t>(part.height); ++y) {
    const FixedTap tap = Fixed(down[static_cast<std::size_t>(part.y) + y]);
    const std::uint16_t* a = rows.Row(tap.first);
    const std::uint16_t* b = tap.far != 0 ? rows.Row(tap.first + 1) : a;
    std::uint8_t* out = target + y * static_cast<std::size_t>(pitch);
    for (std::size_t x = 0; x < pw; ++x, out += 4) {
      for (std::size_t c = 0; c < 3; ++c)
        out[at[c]] =
            static_cast<std::uint8_t>((a[x * 3 + c] * tap.near + b[x * 3 + c] * tap.far + 32768) >> 16);
      out[3] = 255;
    }
  }
}

// Growing a picture with alpha is the same interpolation in premultiplied integers: each pixel's colour
// weighted by its alpha, so that a transparent pixel's colour never shows, and divided by the alpha
// after. 8 bits of weight each way keep every sum within 32 bits, and it differs from the float path by
// a step of 255 or two, in a fraction of its time (WebAssembly has no fast float rounding).
void GrowWithAlphaInto(const std::uint8_t* rgba, int width, const std::vector<Tap>& across,
                       const std::vector<Tap>& down, const PixelRect& part, std::uint8_t* target, int pitch,
                       const std::array<int, 3>& at) {
  const auto pw = static_cast<std::size_t>(part.width);
  const std::vector<FixedTap> columns = FixedColumns(across, part);
  GrownRows<std::uint32_t, std::function<void(std::size_t, std::uint32_t*)>> rows(
      pw * 4, [&](std::size_t y, std::uint32_t* out) {
        const std::uint8_t* line = rgba + y * static_cast<std::size_t>(width) * 4;
        for (std::size_t x = 0; x < pw; ++x) {
          const FixedTap& tap = columns[x];
          const std::uint8_t* a = line + tap.first * 4;
          const std::uint8_t* b = tap.far != 0 ? a + 4 : a;
          const std::uint32_t nearAlpha = a[3] * tap.near;
          const std::uint32_t farAlpha = b[3] * tap.far;
          for (std::size_t c = 0; c < 3; ++c)
            out[x * 4 + c] = a[c] * nearAlpha + b[c] * farAlpha;
          out[x * 4 + 3] = nearAlpha + farAlpha;
        }
      });
  for (std::size_t y = 0; y < static_cast<std::size_t>(part.height); ++y) {
    const FixedTap tap = Fixed(down[static_cast<std::size_t>(part.y) + y]);
    const std::uint32_t* a = rows.Row(tap.first);
    const std::uint32_t* b = tap.far != 0 ? rows.Row(tap.first + 1) : a;
    std::uint8_t* out = target + y * static_cast<std::size_t>(pitch);
    for (std::size_t x = 0; x < pw; ++x, out += 4) {
      const std::size_t i = x * 4;
      const std::uint32_t alpha = a[i + 3] * tap.near + b[i + 3] * tap.far;
      for (std::size_t c = 0; c < 3; ++c) {
        const std::uint64_t colour = std::uint64_t{a[i + c]} * tap.near + std::uint64_t{b[i + c]} * tap.far;
        out[at[c]] =
            alpha == 0
                ? 0
                : static_cast<std::uint8_t>(std::min<std::uint64_t>((colour + alpha / 2) / alpha, 255));
      }
      out[3] = static_cast<std::uint8_t>((alpha + 32768) >> 16);
    }
  }
}

}  // namespace

bool IsOpaque(const std::uint8_t* rgba, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i) {
    if (rgba[i * 4 + 3] != 255)
      return false;
  }
  return true;
}

std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight) {
  return ResampleRgba(rgba, width, height, newWidth, newHeight, {0, 0, newWidth, newHeight});
}

namespace {

PixelRect ClipPart(int newWidth, int newHeight, PixelRect part) {
  if (newWidth <= 0 || newHeight <= 0)
    return {};
  const int x0 = std::clamp(part.x, 0, newWidth);
  const int y0 = std::clamp(part.y, 0, newHeight);
  const int x1 = std::clamp(part.x + part.width, x0, newWidth);
  const int y1 = std::clamp(part.y + part.height, y0, newHeight);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<std::uint8_t> ResampleRgba(const std::uint8_t* rgba, int width, int height, int newWidth,
                                       int newHeight, PixelRect part) {
  const PixelRect clipped = ClipPart(newWidth, newHeight, part);
  if (width <= 0 || height <= 0 || clipped.width == 0 || clipped.height == 0)
    return {};
  std::vector<std::uint8_t> result(static_cast<std::size_t>(clipped.width) * clipped.height * 4);
  ResampleRgbaInto(rgba, width, height, newWidth, newHeight, clipped, result.data(), clipped.width * 4, false,
                   IsOpaque(rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height)));
  return result;
}

bool ResampleRgbaInto(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight,
                      PixelRect part, std::uint8_t* target, int pitch, bool bgra, bool opaque) {
  const PixelRect clipped = ClipPart(newWidth, newHeight, part);
  if (width <= 0 || height <= 0 || clipped.width == 0 || clipped.height == 0)
    return false;
  const int x0 = clipped.x;
  const int y0 = clipped.y;
  const int x1 = x0 + clipped.width;
  const int y1 = y0 + clipped.height;
  // Rows resized first, then columns, in premultiplied floats. Each resized row is made when a target row
  // first needs it and dropped once the target rows have passed it, so only a few are held at a time.
  const auto w = static_cast<std::size_t>(width);
  const auto pw = static_cast<std::size_t>(x1 - x0);
  // An opaque picture (a backdrop) needs neither premultiplying nor its undoing: no division at all.
  const std::vector<Tap> across = TapsFor(width, newWidth);
  const std::vector<Tap> down = TapsFor(height, newHeight);
  const std::array<int, 3> at = bgra ? std::array<int, 3>{2, 1, 0} : std::array<int, 3>{0, 1, 2};
  if (newWidth >= width && newHeight >= height) {
    if (opaque)
      GrowOpaqueInto(rgba, width, across, down, clipped, target, pitch, at);
    else
      GrowWithAlphaInto(rgba, width, across, down, clipped, target, pitch, at);
    return true;
  }
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(height));
  const auto row = [&](std::size_t y) -> const std::vector<float>& {
    std::vector<float>& out = rows[y];
    if (!out.empty())
      return out;
    out.assign(pw * 4, 0.0f);
    for (std::size_t x = 0; x < pw; ++x) {
      const Tap& tap = across[static_cast<std::size_t>(x0) + x];
      for (std::size_t k = 0; k < tap.weights.size(); ++k) {
        const std::uint8_t* in = &rgba[(y * w + static_cast<std::size_t>(tap.first) + k) * 4];
        const float a = opaque ? tap.weights[k] : in[3] / 255.0f * tap.weights[k];
        out[x * 4] += in[0] * a;
        out[x * 4 + 1] += in[1] * a;
        out[x * 4 + 2] += in[2] * a;
        out[x * 4 + 3] += a;
      }
    }
    return out;
  };
  std::vector<float> sum(pw * 4);
  std::size_t dropped = 0;
  for (std::size_t y = 0; y < static_cast<std::size_t>(y1 - y0); ++y) {
    const Tap& tap = down[static_cast<std::size_t>(y0) + y];
    for (; dropped < static_cast<std::size_t>(tap.first); ++dropped)
      std::vector<float>().swap(rows[dropped]);
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = 0; k < tap.weights.size(); ++k) {
      const std::vector<float>& in = row(static_cast<std::size_t>(tap.first) + k);
      const float weight = tap.weights[k];
      for (std::size_t i = 0; i < sum.size(); ++i)
        sum[i] += in[i] * weight;
    }
    std::uint8_t* line = target + y * static_cast<std::size_t>(pitch);
    for (std::size_t x = 0; x < pw; ++x) {
      std::uint8_t* out = line + x * 4;
      const float* total = &sum[x * 4];
      if (opaque) {
        for (int c = 0; c < 3; ++c)
          out[at[c]] = RoundToByte(std::min(total[c], 255.0f));
        out[3] = 255;
        continue;
      }
      const float a = std::clamp(total[3], 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c)
        out[at[c]] = a > 0 ? RoundToByte(std::clamp(total[c] / a, 0.0f, 255.0f)) : 0;
      out[3] = RoundToByte(a * 255.0f);
    }
  }
  return true;
}

}  // namespace platform

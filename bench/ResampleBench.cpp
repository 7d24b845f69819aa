#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/render/Resample.h"

namespace {

// A backdrop as baked (676 x 1200), opaque or not, with some texture so that no branch is always taken.
std::vector<std::uint8_t> Backdrop(bool opaque) {
  std::vector<std::uint8_t> rgba(676u * 1200u * 4u);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<std::uint8_t>(i * 7);
    rgba[i + 1] = static_cast<std::uint8_t>(i >> 5);
    rgba[i + 2] = static_cast<std::uint8_t>(i >> 11);
    rgba[i + 3] = opaque ? 255 : static_cast<std::uint8_t>(i >> 3);
  }
  return rgba;
}

// The menu's backdrop on a 1082 x 2402 phone: resized to 1353 x 2402 and cut to the screen's width, as
// the first menu frame does it.
void BM_ResizeBackdropForAPhone(benchmark::State& state) {
  const bool opaque = state.range(0) != 0;
  const std::vector<std::uint8_t> source = Backdrop(opaque);
  const platform::PixelRect part{136, 0, 1082, 2402};
  std::vector<std::uint8_t> target(1082u * 2402u * 4u);
  for (auto _ : state) {
    platform::ResampleRgbaInto(source.data(), 676, 1200, 1353, 2402, part, target.data(), 1082 * 4, false,
                               opaque);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_ResizeBackdropForAPhone)->ArgName("opaque")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The same backdrop shrunk to a small screen's size, averaging about two source pixels into one.
void BM_ShrinkBackdrop(benchmark::State& state) {
  const std::vector<std::uint8_t> source = Backdrop(true);
  const platform::PixelRect part{0, 0, 338, 600};
  std::vector<std::uint8_t> target(338u * 600u * 4u);
  for (auto _ : state) {
    platform::ResampleRgbaInto(source.data(), 676, 1200, 338, 600, part, target.data(), 338 * 4, false, true);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_ShrinkBackdrop)->Unit(benchmark::kMillisecond);

}  // namespace

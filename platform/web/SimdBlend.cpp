#include "platform/web/SimdBlend.h"

#include <emscripten.h>

#include <cstdint>

#include "BlendKernel.h"
#include "platform/core/Log.h"

namespace platform::web {

namespace {

// The kernel's blend as the game calls it: through the game's table of functions, from WebAssembly to
// WebAssembly, with no JavaScript in between.
using Kernel = void (*)(std::uint8_t* under, int underPitch, const std::uint8_t* over, int overPitch,
                        int width, int height, std::uint32_t modulate);

// The kernel's place in the game's table; 0 when the browser has no SIMD (the module does not validate),
// -1 when it failed.
// clang-format off
EM_JS(int, MakeKernel, (const unsigned char* bytes, int size), {
  try {
    var code = HEAPU8.slice(bytes, bytes + size);
    if (!WebAssembly.validate(code))
      return 0;
    var kernel = new WebAssembly.Instance(new WebAssembly.Module(code), {env: {memory: wasmMemory}});
    var place = wasmTable.grow(1);
    wasmTable.set(place, kernel.exports['blend']);
    return place;
  } catch (error) {
    return -1;
  }
});
// clang-format on

Kernel& TheKernel() {
  static Kernel kernel = nullptr;
  return kernel;
}

bool Make() {
  const int place = MakeKernel(kBlendKernel, static_cast<int>(sizeof kBlendKernel));
  if (place > 0) {
    // In WebAssembly a function's address is its place in the table.
    TheKernel() =
        reinterpret_cast<Kernel>(static_cast<std::uintptr_t>(place));  // NOLINT(performance-no-int-to-ptr)
    Log::Info("Pictures are blended with WebAssembly's SIMD.");
  } else if (place == 0) {
    Log::Info("The browser has no WebAssembly SIMD: SDL blends the pictures.");
  } else {
    Log::Error("The SIMD blend could not be made: SDL blends the pictures.");
  }
  return place > 0;
}

}  // namespace

bool SimdBlend::Available() {
  static const bool available = Make();
  return available;
}

void SimdBlend::Run(const BlendJob& job) {
  TheKernel()(job.under, job.underPitch, job.over, job.overPitch, job.width, job.height, job.modulate);
}

}  // namespace platform::web

#include "platform/web/SimdBlend.h"

#include <emscripten.h>

#include <cstdint>

#include "BlendKernel.h"
#include "platform/core/Log.h"

namespace platform::web {

namespace {

// The kernel's functions as the game calls them: through the game's table of functions, from WebAssembly
// to WebAssembly, with no JavaScript in between.
using BlendKernel = void (*)(std::uint8_t* under, int underPitch, const std::uint8_t* over, int overPitch,
                             int width, int height, std::uint32_t modulate);
using FillKernel = void (*)(std::uint8_t* under, int underPitch, int width, int height, std::uint32_t color);
using OpaqueKernel = void (*)(std::uint8_t* pixels, int pitch, int width, int height);

struct Kernel {
  BlendKernel blend = nullptr;
  FillKernel fill = nullptr;
  OpaqueKernel opaque = nullptr;
};

// The place of the kernel's blend in the game's table, its fill's and its opaque's the next; 0 when the
// browser has no SIMD (the module does not validate), -1 when it failed.
// clang-format off
EM_JS(int, MakeKernel, (const unsigned char* bytes, int size), {
  try {
    var code = HEAPU8.slice(bytes, bytes + size);
    if (!WebAssembly.validate(code))
      return 0;
    var kernel = new WebAssembly.Instance(new WebAssembly.Module(code), {env: {memory: wasmMemory}});
    var place = wasmTable.grow(3);
    wasmTable.set(place, kernel.exports['blend']);
    wasmTable.set(place + 1, kernel.exports['fill']);
    wasmTable.set(place + 2, kernel.exports['opaque']);
    return place;
  } catch (error) {
    return -1;
  }
});
// clang-format on

Kernel& TheKernel() {
  static Kernel kernel;
  return kernel;
}

// In WebAssembly a function's address is its place in the table.
template <typename Function>
Function AtPlace(int place) {
  return reinterpret_cast<Function>(static_cast<std::uintptr_t>(place));  // NOLINT(performance-no-int-to-ptr)
}

bool Make() {
  const int place = MakeKernel(kBlendKernel, static_cast<int>(sizeof kBlendKernel));
  if (place > 0) {
    TheKernel() = {AtPlace<BlendKernel>(place), AtPlace<FillKernel>(place + 1),
                   AtPlace<OpaqueKernel>(place + 2)};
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

void SimdBlend::Blend(const BlendJob& job) {
  TheKernel().blend(job.under, job.underPitch, job.over, job.overPitch, job.width, job.height, job.modulate);
}

void SimdBlend::Fill(const FillJob& job) {
  TheKernel().fill(job.under, job.underPitch, job.width, job.height, job.color);
}

void SimdBlend::Opaque(std::uint8_t* pixels, int pitch, int width, int height) {
  TheKernel().opaque(pixels, pitch, width, height);
}

}  // namespace platform::web

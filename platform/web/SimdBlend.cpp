#include "platform/web/SimdBlend.h"

#include <emscripten.h>

#include "BlendKernel.h"
#include "platform/core/Log.h"

namespace platform::web {

namespace {

// 1 when the kernel runs, 0 when the browser has no SIMD (it does not validate), -1 when it failed.
// clang-format off
EM_JS(int, MakeKernel, (const unsigned char* bytes, int size), {
  try {
    var code = HEAPU8.slice(bytes, bytes + size);
    if (!WebAssembly.validate(code))
      return 0;
    var kernel = new WebAssembly.Instance(new WebAssembly.Module(code), {env: {memory: wasmMemory}});
    Module['fruitlinkBlend'] = kernel.exports['blend'];
    return 1;
  } catch (error) {
    console.error('The SIMD blend could not be made: ' + error);
    return -1;
  }
});
EM_JS(void, RunKernel, (void* under, int underPitch, const void* over, int overPitch, int width, int height,
                        unsigned modulate), {
  Module['fruitlinkBlend'](under, underPitch, over, overPitch, width, height, modulate);
});
// clang-format on

bool Make() {
  const int made = MakeKernel(kBlendKernel, static_cast<int>(sizeof kBlendKernel));
  if (made == 1)
    Log::Info("Pictures are blended with WebAssembly's SIMD.");
  else if (made == 0)
    Log::Info("The browser has no WebAssembly SIMD: SDL blends the pictures.");
  else
    Log::Error("The SIMD blend could not be made: SDL blends the pictures.");
  return made == 1;
}

}  // namespace

bool SimdBlend::Available() {
  static const bool available = Make();
  return available;
}

void SimdBlend::Run(const BlendJob& job) {
  RunKernel(job.under, job.underPitch, job.over, job.overPitch, job.width, job.height, job.modulate);
}

}  // namespace platform::web

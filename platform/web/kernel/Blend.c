// Blends pictures and colours over the software renderer's frame four pixels at a time with WebAssembly's
// SIMD, a module of its own beside the game's: a browser without SIMD refuses only this one, and the game
// blends through SDL there. It shares the game's memory, so it has no data, stack or globals of its
// own (the build checks that), and it must not: they would lie in the game's memory.
#include <stdint.h>
#include <wasm_simd128.h>

// x / 255 rounded, per 16-bit lane, for x up to 255 * 255.
static v128_t Div255(v128_t x) {
  x = wasm_i16x8_add(x, wasm_i16x8_splat(128));
  return wasm_u16x8_shr(wasm_i16x8_add(x, wasm_u16x8_shr(x, 8)), 8);
}

static uint32_t Div255Scalar(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Two pixels' channels (16-bit lanes) blended over `under`'s by their alpha (the fourth lane of each
// pixel).
static v128_t BlendHalf(v128_t over, v128_t under) {
  const v128_t alpha = wasm_i16x8_shuffle(over, over, 3, 3, 3, 3, 7, 7, 7, 7);
  const v128_t rest = wasm_i16x8_sub(wasm_i16x8_splat(255), alpha);
  return Div255(wasm_i16x8_add(wasm_i16x8_mul(over, alpha), wasm_i16x8_mul(under, rest)));
}

// `height` rows of `width` pixels of four bytes, alpha last: `over`'s, its colour and alpha scaled by
// `modulate`'s bytes (red, green, blue, alpha from the lowest), blended onto `under`'s colour; the
// fourth byte of `under`'s pixels is not kept (the window is opaque). Rows lie `underPitch` and
// `overPitch` bytes apart; both pictures keep their channels in the same order.
__attribute__((export_name("blend"))) void Blend(uint8_t* under, int underPitch, const uint8_t* over,
                                                 int overPitch, int width, int height, uint32_t modulate) {
  const v128_t mod8 = wasm_i32x4_splat((int32_t)modulate);
  const v128_t mod16 = wasm_u16x8_extend_low_u8x16(mod8);
  const v128_t alphaBytes = wasm_i32x4_splat((int32_t)0xFF000000u);
  const int plain = modulate == 0xFFFFFFFFu;
  for (int y = 0; y < height; ++y) {
    uint8_t* to = under + (intptr_t)y * underPitch;
    const uint8_t* from = over + (intptr_t)y * overPitch;
    int x = 0;
    for (; x + 4 <= width; x += 4, to += 16, from += 16) {
      const v128_t source = wasm_v128_load(from);
      const v128_t alphas = wasm_v128_and(source, alphaBytes);
      if (!wasm_v128_any_true(alphas))
        continue;
      if (plain && wasm_i32x4_all_true(wasm_i32x4_eq(alphas, alphaBytes))) {
        wasm_v128_store(to, source);
        continue;
      }
      const v128_t target = wasm_v128_load(to);
      v128_t low = wasm_u16x8_extend_low_u8x16(source);
      v128_t high = wasm_u16x8_extend_high_u8x16(source);
      if (!plain) {
        low = Div255(wasm_i16x8_mul(low, mod16));
        high = Div255(wasm_i16x8_mul(high, mod16));
      }
      low = BlendHalf(low, wasm_u16x8_extend_low_u8x16(target));
      high = BlendHalf(high, wasm_u16x8_extend_high_u8x16(target));
      wasm_v128_store(to, wasm_u8x16_narrow_i16x8(low, high));
    }
    for (; x < width; ++x, to += 4, from += 4) {
      uint32_t channel[4];
      for (int c = 0; c < 4; ++c)
        channel[c] = Div255Scalar((uint32_t)from[c] * ((modulate >> (8 * c)) & 0xFF));
      for (int c = 0; c < 3; ++c)
        to[c] = (uint8_t)Div255Scalar(channel[c] * channel[3] + (uint32_t)to[c] * (255 - channel[3]));
    }
  }
}

// `height` rows of `width` pixels of four bytes under `color` (red, green, blue, alpha from the lowest
// byte), blended by its alpha: a translucent rectangle. As in Blend, the fourth byte of `under`'s pixels is
// not kept.
__attribute__((export_name("fill"))) void Fill(uint8_t* under, int underPitch, int width, int height,
                                               uint32_t color) {
  const uint32_t alpha = color >> 24;
  const v128_t rest = wasm_i16x8_splat((int16_t)(255 - alpha));
  // Each channel times alpha, two pixels' worth; the sum stays under 255 * 255, in 16 bits.
  const v128_t over = wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(wasm_i32x4_splat((int32_t)color)),
                                     wasm_i16x8_splat((int16_t)alpha));
  for (int y = 0; y < height; ++y) {
    uint8_t* to = under + (intptr_t)y * underPitch;
    int x = 0;
    for (; x + 4 <= width; x += 4, to += 16) {
      const v128_t target = wasm_v128_load(to);
      const v128_t low =
          Div255(wasm_i16x8_add(over, wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(target), rest)));
      const v128_t high =
          Div255(wasm_i16x8_add(over, wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(target), rest)));
      wasm_v128_store(to, wasm_u8x16_narrow_i16x8(low, high));
    }
    for (; x < width; ++x, to += 4) {
      for (int c = 0; c < 3; ++c)
        to[c] = (uint8_t)Div255Scalar(((color >> (8 * c)) & 0xFF) * alpha + (uint32_t)to[c] * (255 - alpha));
    }
  }
}

// Sets the fourth byte of `height` rows of `width` pixels to 255: the canvas reads it as alpha, and the
// window's pixels leave it unset.
__attribute__((export_name("opaque"))) void Opaque(uint8_t* pixels, int pitch, int width, int height) {
  const v128_t alpha = wasm_i32x4_splat((int32_t)0xFF000000u);
  for (int y = 0; y < height; ++y) {
    uint8_t* to = pixels + (intptr_t)y * pitch;
    int x = 0;
    for (; x + 4 <= width; x += 4, to += 16)
      wasm_v128_store(to, wasm_v128_or(wasm_v128_load(to), alpha));
    for (; x < width; ++x, to += 4)
      to[3] = 255;
  }
}

#pragma once

#include "platform/core/Sprite.h"
#include "platform/render/PixelImage.h"

// A sprite's pixels, whether it keeps them (made in memory) or reads them from its file.
inline platform::PixelImage PixelsOf(const platform::Sprite& pSprite) {
  return {pSprite.width, pSprite.height, pSprite.reload ? pSprite.reload() : pSprite.rgba};
}

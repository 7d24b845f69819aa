#pragma once

namespace platform {

// Registers the drawing and UI components under their type names for scene and template files:
// "Canvas", "Image", "Text", "Button", "Camera", "SpriteRenderer", "SpriteMask".
void RegisterPresentationComponents();

}  // namespace platform

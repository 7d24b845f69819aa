#pragma once

#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class Scene;
}

namespace app {

// Where the object at `path` is drawn on screen (pixels, origin lower-left): its canvas position through
// the canvas conversion. Nothing, with the reason in `whyNot`, when it is missing or not under a canvas.
std::optional<platform::Vec2> ObjectOnScreen(const platform::Scene& scene, const std::string& path,
                                             std::string& whyNot);

// Where the centre of a board cell is on screen (pixels, origin lower-left), if the play scene has a
// board and the cell is inside its border ring.
std::optional<platform::Vec2> CellOnScreen(int column, int row);

}  // namespace app

#include "platform/sdl/Renderer.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/sdl/DisplayBackend.h"

namespace platform {

Renderer::Renderer(SDL_Renderer* target, std::string fontPath)
    : mTarget(target),
      mKeepsPicture(target != nullptr && DisplayBackend::KeepsPicture(target)),
      mFontPath(std::move(fontPath)),
      mExecutor(target, DisplayBackend::TextureBudget()),
      mBuilder(mExecutor, mExecutor.Software(), [this] { return FontForTexts(); }) {}

Renderer::~Renderer() = default;

const Font* Renderer::FontForTexts() {
  if (!mFontTried) {
    mFontTried = true;
    std::string error;
    mFont = Font::Load(mFontPath, error);
    if (!mFont)
      Log::Error("The font '" + mFontPath + "' could not be loaded (" + error + "); texts are not drawn.");
  }
  return mFont.get();
}

bool Renderer::Draw(const Scene& scene, int screenWidth, int screenHeight, double seconds) {
  if (mTarget == nullptr)
    return false;
  mExecutor.NewFrame(seconds, screenWidth, screenHeight);
  if (scene.Name() != mSceneName) {
    mSceneName = scene.Name();
    mExecutor.NewScene();
  }
  mBuilder.Build(scene, screenWidth, screenHeight, mCommands);
  // The listed copies hold what this frame draws; the rest may go.
  mExecutor.LetGoOfUnused();
  std::optional<std::vector<DamageTracker::Area>> changes =
      mDamage.Changes(mCommands, screenWidth, screenHeight);
  if (changes && changes->empty())
    return false;
  // Where the target keeps its picture only the changed areas are drawn again.
  mExecutor.Execute(mCommands, changes && mKeepsPicture ? &*changes : nullptr);
  mChangedAreas.reset();
  if (changes) {
    mChangedAreas.emplace();
    for (const DamageTracker::Area& area : *changes)
      mChangedAreas->push_back(area.rect);
  }
  mDamage.Shown(mCommands, screenWidth, screenHeight);
  return true;
}

}  // namespace platform

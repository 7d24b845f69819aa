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
      mBuilder(mExecutor, /*resizesSlowly=*/mExecutor.Software(), [this] { return FontForTexts(); }) {}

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
  const std::size_t shownBefore = mExecutor.Counts().firstShowings;
  mBuilder.Build(scene, screenWidth, screenHeight, mCommands);
  mShowedNewPictures = mExecutor.Counts().firstShowings != shownBefore;
  // The listed copies hold what this frame draws; the rest may go.
  mExecutor.LetGoOfUnused();
  // A scrolled list's pixels are shifted only where the target's pixels can be reached.
  const std::optional<ScrollRun> scroll = mExecutor.CanShift() ? mBuilder.Scrolled() : std::nullopt;
  std::optional<DamageTracker::Damage> changes =
      mDamage.Changes(mCommands, scroll, screenWidth, screenHeight);
  if (changes && changes->areas.empty() && !changes->shift)
    return false;
  // Where the target keeps its picture only the changed areas are drawn again; shifted pixels are right
  // once the changed areas are drawn over them.
  if (changes && (!mKeepsPicture || (changes->shift && !mExecutor.Shift(*changes->shift))))
    changes.reset();
  mExecutor.Execute(mCommands, changes ? &changes->areas : nullptr);
  mDrawnAreas.reset();
  if (changes) {
    mDrawnAreas.emplace();
    for (const DamageTracker::Area& area : changes->areas)
      mDrawnAreas->push_back(area.rect);
    if (changes->shift)
      mDrawnAreas->push_back(changes->shift->viewport);
  }
  mDamage.Shown(mCommands, scroll, screenWidth, screenHeight);
  return true;
}

}  // namespace platform

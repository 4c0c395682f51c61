// The test binary paints the game's icons into its atlases, as every program does at start.

#include "app/common/GameIcons.h"
#include "render/SpriteAtlas.h"

namespace {

struct WireGameIcons {
  WireGameIcons() { render::SpriteAtlas::SetIcons(stackrunner::GameIcons()); }
} wireGameIcons;

}  // namespace

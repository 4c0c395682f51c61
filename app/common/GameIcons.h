#pragma once
/// GameIcons: the game's interface icons (the coin, the gem, the magnet, the crown, the skins'
/// pictures, the buttons' symbols), as painting recipes for render::SpritePainter. The
/// renderer knows no game type: each program gives it these at start,
///   render::SpriteAtlas::SetIcons(stackrunner::GameIcons());
/// before anything draws. The names and looks are listed in docs/RENDERING.md; the web app's
/// home-screen icons are painted from them too (app/web/icons/MakeIcons.cpp).

#include <vector>

#include "render/SpritePainter.h"

namespace stackrunner {

/// Every icon of the game, in atlas order (the small ones, then the pictures painted finer).
const std::vector<render::PaintedSprite>& GameIcons();

}  // namespace stackrunner

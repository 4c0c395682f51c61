/*
 * Builds the Ease name table in a loop over EaseName, while the LoopType and RotateMode names are
 * written out by hand, so a value added to either of those enums needs its own pair here.
 */
#include "engine/tween/TweenContent.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenPath.h"

namespace engine {

void RegisterTweenContent(ComponentRegistry& registry) {
  std::vector<std::pair<std::string, Ease>> eases;
  // The casts need the Ease values to run from 0 to kEaseCount - 1 without gaps.
  for (int i = 0; i < kEaseCount; ++i)
    eases.emplace_back(EaseName(static_cast<Ease>(i)), static_cast<Ease>(i));
  registry.RegisterEnum<Ease>("Ease", std::move(eases));
  registry.RegisterEnum<LoopType>("LoopType", {{"Restart", LoopType::Restart},
                                               {"Yoyo", LoopType::Yoyo},
                                               {"Incremental", LoopType::Incremental}});
  registry.RegisterEnum<RotateMode>(
      "RotateMode", {{"Shortest", RotateMode::Shortest}, {"Beyond360", RotateMode::Beyond360}});
  registry.Register<TweenPath>("TweenPath");
}

}  // namespace engine

// A scene's look: the one enabled last sets the sky, fog and light; it gives them back to
// the defaults when it goes, unless a newer look already holds (a map rebuilt in one frame).
#include "engine/graphics/SceneLook.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/graphics/RenderSettings.h"

namespace {

using engine::GameObject;
using engine::RenderSettings;
using engine::SceneLook;

SceneLook* MakeLook(const char* name, const engine::Color& sky) {
  GameObject* object = GameObject::Create(name);
  object->SetActive(false);
  SceneLook* look = object->AddComponent<SceneLook>();
  look->skyTopColor = sky;
  look->fogColor = sky;
  look->fogEndDistance = 80.f;
  look->sunTint = {1.f, 0.8f, 0.6f, 1.f};
  look->sunIntensity = 0.9f;
  return look;
}

TEST(SceneLook, TheLookEnabledLastHoldsAndADefaultSkyComesBackWhenItGoes) {
  engine::Engine e;
  RenderSettings::Reset();
  const RenderSettings defaults;
  const engine::Color red{1.f, 0.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
  SceneLook* first = MakeLook("first", red);
  SceneLook* second = MakeLook("second", blue);

  first->GetGameObject()->SetActive(true);
  const RenderSettings& s = RenderSettings::Current();
  EXPECT_EQ(s.skyTopColor, red);
  EXPECT_EQ(s.fogColor, red);
  EXPECT_EQ(s.fogEndDistance, 80.f);
  EXPECT_EQ(s.sunTint, (engine::Color{1.f, 0.8f, 0.6f, 1.f}));
  EXPECT_EQ(s.sunIntensity, 0.9f);

  // The map is rebuilt: the new one's look comes before the old one goes.
  second->GetGameObject()->SetActive(true);
  engine::Object::Destroy(first->GetGameObject());
  e.Step(0.02f);
  EXPECT_EQ(SceneLook::Holding(), second);
  EXPECT_EQ(s.skyTopColor, blue) << "the old map going must not undo the new map's look";

  // The last map goes with nothing after it: the default sky again.
  engine::Object::Destroy(second->GetGameObject());
  e.Step(0.02f);
  EXPECT_EQ(SceneLook::Holding(), nullptr);
  EXPECT_EQ(s.skyTopColor, defaults.skyTopColor);
  EXPECT_EQ(s.fogEndDistance, defaults.fogEndDistance);
  EXPECT_EQ(s.sunTint, defaults.sunTint);
}

}  // namespace

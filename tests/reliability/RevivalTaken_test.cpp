// A revival the player watched a video for always restarts the run at the checkpoint, with the
// checkpoint's cubes and distance, whatever the player does while the map is rebuilt and
// however long the frames are. The rebuilt map's runner is put back 0.1 s after it appears;
// until then it must not run: with the drag held through the rebuild it ran from the map's
// start with no cubes, and that stretch was counted in the revived run's distance (the road
// bar and its flags ahead of the runner); a hazard that near the start would have lost the run.
//
// The run is map 2 straight on: it fails after its first flag and the revival is offered.

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"
#include "tests/game/core/TestSaves.h"
#include "tests/reliability/GameBot.h"
#include "tests/reliability/HeadlessGame.h"

namespace reliability {
namespace {

using stackrunner::KeySave;
using stackrunner::PlayerMoverment;

constexpr float kFrame = 0.05f;

template <class P>
P* Open(const UIGamePlay& ui) {
  for (engine::Transform* child : ui.GetTransform()->Children())
    if (P* p = child->GetGameObject()->GetComponent<P>(); p != nullptr && !p->IsDestroying())
      return p;
  return nullptr;
}

TEST(RevivalTaken, RestartsAtTheCheckpointWithItsCubesWhateverTheDragAndTheFrames) {
  struct Case {
    float drag;  ///< the steering held from the press on, -1..1
    float dt;    ///< frames from the press on, seconds
  };
  for (const Case c :
       {Case{0.f, kFrame}, Case{1.f, kFrame}, Case{-1.f, 0.2f}, Case{1.f, 1.f / 3}}) {
    SCOPED_TRACE("drag " + std::to_string(c.drag) + ", frames of " + std::to_string(c.dt) + " s");
    game_test::TestSaves saves;
    for (const auto& [key, value] : {std::pair{KeySave::FirstPlay, 1},
                                     {KeySave::CurrentLevel, 2},
                                     {KeySave::CurrentLevelUI, 2},
                                     {KeySave::IsTutAddCube, 1},
                                     {KeySave::IsTutShootBall, 1},
                                     {KeySave::StartCubeNumber, 2}})
      engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
    HeadlessGame game;
    game.Boot();
    GameBot bot(game.Engine(), 1u, kFrame);
    ASSERT_TRUE(bot.WaitForGamePlay()) << bot.Problem();
    engine::Engine& engine = game.Engine();
    const UIGamePlay& ui = *bot.Screen();
    const auto& controller = GamePlayController::instance;

    engine::Input::SetAxisOverride("Horizontal", 0.001f);
    engine.Step(kFrame);
    engine::Input::SetAxisOverride("Horizontal", 0.f);
    PanelReturnCheckPoint* offer = nullptr;
    for (int i = 0; i < 2000 && (offer = Open<PanelReturnCheckPoint>(ui)) == nullptr; ++i)
      engine.Step(kFrame);
    ASSERT_NE(offer, nullptr) << bot.Situation();
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // a moment to read the offer
    const int cubes = controller->currentCubeCheckPoint;
    const float distance = controller->checkPointLenght;
    ASSERT_GT(cubes, 0);

    offer->btnRevival->Click();  // the stand-in video is granted at once
    engine::Input::SetAxisOverride("Horizontal", c.drag);
    const PlayerMoverment* restored = nullptr;
    for (float t = 0.f; t < 1.f && restored == nullptr; t += c.dt) {
      engine.Step(c.dt);
      const auto* runner = engine.GetWorld().FindObjectOfType<PlayerMoverment>();
      if (runner != nullptr && runner->GetTransform()->Position() == controller->playerPos)
        restored = runner;
    }
    engine::Input::ClearAxisOverride("Horizontal");
    ASSERT_NE(restored, nullptr) << "not back at the flag within 1 s; " << bot.Situation();
    EXPECT_EQ(restored->cubeList.size(), static_cast<size_t>(cubes));
    EXPECT_EQ(restored->distanceTravelled, distance);
    EXPECT_EQ(Open<PanelLose>(ui), nullptr);
  }
}

}  // namespace
}  // namespace reliability

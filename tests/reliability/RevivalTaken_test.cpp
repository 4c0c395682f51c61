// A revival the player watched a video for always restarts the run at the checkpoint, with the
// checkpoint's cubes and distance, whatever the player does while the map is rebuilt and
// however long the frames are. The rebuilt map's runner is put back 0.1 s after it appears;
// until then it must not run: with the drag held through the rebuild it ran from the map's
// start with no cubes, and that stretch was counted in the revived run's distance (the road
// bar and its flags ahead of the runner); a hazard that near the start would have lost the run.
//
// The run is map 2 straight on: it fails after its first flag and the revival is offered.
// Declining the offer and retrying: that attempt loses at once, the one after is offered again.

#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/core/KeySave.h"
#include "tests/reliability/BootedGame.h"

namespace reliability {
namespace {

using stackrunner::KeySave;
using stackrunner::PlayerMoverment;

constexpr float kFrame = 0.05f;

/// The shipped game on map 2, booted and waiting at home.
class Map2Game : public BootedGame {
 public:
  Map2Game()
      : BootedGame({{KeySave::FirstPlay, 1},
                    {KeySave::CurrentLevel, 2},
                    {KeySave::CurrentLevelUI, 2},
                    {KeySave::IsTutAddCube, 1},
                    {KeySave::IsTutShootBall, 1},
                    {KeySave::StartCubeNumber, 2}},
                   kFrame) {}

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Engine().Step(dt);
  }
  /// Starts a run straight on and plays until dialog P opens (with a moment to read it, so its
  /// buttons work) or another end-of-run dialog does; P or null.
  template <class P>
  P* RunStraightUntil() {
    StartRun();
    for (int i = 0; i < 2000; ++i) {
      if (Bot().OpenPanel<P>() != nullptr) break;
      if (Bot().OpenPanel<PanelReturnCheckPoint>() || Bot().OpenPanel<PanelLose>() ||
          Bot().OpenPanel<PanelWin>())
        return nullptr;
      Frames(1);
    }
    Frames(10);
    return Bot().OpenPanel<P>();
  }
};

TEST(RevivalTaken, RestartsAtTheCheckpointWithItsCubesWhateverTheDragAndTheFrames) {
  struct Case {
    float drag;  ///< the steering held from the press on, -1..1
    float dt;    ///< frames from the press on, seconds
  };
  for (const Case c :
       {Case{0.f, kFrame}, Case{1.f, kFrame}, Case{-1.f, 0.2f}, Case{1.f, 1.f / 3}}) {
    SCOPED_TRACE("drag " + std::to_string(c.drag) + ", frames of " + std::to_string(c.dt) + " s");
    Map2Game game;
    ASSERT_TRUE(game.Ready()) << game.Bot().Problem();
    const auto& controller = GamePlayController::instance;
    auto* offer = game.RunStraightUntil<PanelReturnCheckPoint>();
    ASSERT_NE(offer, nullptr) << game.Bot().Situation();
    const int cubes = controller->currentCubeCheckPoint;
    const float distance = controller->checkPointLenght;
    ASSERT_GT(cubes, 0);

    offer->btnRevival->Click();  // the stand-in video is granted at once
    engine::Input::SetAxisOverride("Horizontal", c.drag);
    const PlayerMoverment* restored = nullptr;
    for (float t = 0.f; t < 1.f && restored == nullptr; t += c.dt) {
      game.Frames(1, c.dt);
      const auto* runner = game.Engine().GetWorld().FindObjectOfType<PlayerMoverment>();
      if (runner != nullptr && runner->GetTransform()->Position() == controller->playerPos)
        restored = runner;
    }
    engine::Input::ClearAxisOverride("Horizontal");
    ASSERT_NE(restored, nullptr) << "not back at the flag within 1 s; " << game.Bot().Situation();
    EXPECT_EQ(restored->cubeList.size(), static_cast<size_t>(cubes));
    EXPECT_EQ(restored->distanceTravelled, distance);
    EXPECT_EQ(game.Bot().OpenPanel<PanelLose>(), nullptr);
  }
}

// A declined offer stays marked as shown through the retry: that attempt's first failure after
// a flag is a final loss, which clears the mark, and the attempt after it is offered again.
TEST(RevivalOffer, AfterADeclineTheRetryLosesAtOnceAndTheNextAttemptIsOfferedAgain) {
  Map2Game game;
  ASSERT_TRUE(game.Ready()) << game.Bot().Problem();
  auto* offer = game.RunStraightUntil<PanelReturnCheckPoint>();
  ASSERT_NE(offer, nullptr) << game.Bot().Situation();
  game.Frames(static_cast<int>(PanelReturnCheckPoint::kNoThankDelay / kFrame) + 1);
  offer->btnNoThank->Click();
  game.Frames(10);
  const auto retry = [&game] {
    auto* lose = game.Bot().OpenPanel<PanelLose>();
    ASSERT_NE(lose, nullptr) << game.Bot().Situation();
    lose->BtnReTry->Click();
    game.Frames(40);
    ASSERT_EQ(game.Bot().OpenPanel<PanelLose>(), nullptr);
  };
  retry();

  EXPECT_NE(game.RunStraightUntil<PanelLose>(), nullptr)
      << "the retry is offered a revival again; " << game.Bot().Situation();
  retry();
  EXPECT_NE(game.RunStraightUntil<PanelReturnCheckPoint>(), nullptr)
      << "the attempt after the final loss has no offer; " << game.Bot().Situation();
}

}  // namespace
}  // namespace reliability

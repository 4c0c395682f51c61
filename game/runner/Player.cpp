/// Player: contact rows by tag. On enter every matching row runs (an object has one tag, so
/// at most one does); touched pick-ups are destroyed at the end of the frame, so their exit
/// follows then and matches no row. Ground pieces update the centre line on every physics
/// step they are touched, the first one included.

#include "game/runner/Player.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/audio/Vibration.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GemManager.h"
#include "game/core/GoldManager.h"
#include "game/core/KeySave.h"
#include "game/core/KeyTags.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GamePlayController.h"
#include "game/runner/PlayerMoverment.h"
#include "game/track/LadderCollider.h"

namespace stackrunner {

namespace {

// Looked up at each use, since the controller can be absent or replaced; callers check for null.
GamePlayController* Controller() {
  return GamePlayController::instance.Get();
}

}  // namespace

void Player::OnTriggerEnter(engine::Collider& other) {
  PlayerMoverment* runner = playerMoverment.Get();
  if (runner == nullptr) return;
  engine::GameObject* touched = other.GetGameObject();
  const std::string& tag = touched->Tag();

  if (tag == KeyTags::Obstacle) {
    if (GamePlayController* c = Controller()) c->canAddCube = false;
    Vibration::Play(Vibration::Moment::WallHit);
    // Only schedules the check: it runs kCheckCubeDelay later, once the wall has had time to hold
    // cubes back.
    runner->CheckCube();
  } else if (tag == KeyTags::CollectCube) {
    engine::Object::Destroy(touched);
    runner->AddCube();
  } else if (tag == KeyTags::TurnLeft || tag == KeyTags::TurnRight) {
    // Once per zone: a second entry would turn the runner away from the road it just took.
    if (turnZoneTaken_.Get() == touched) return;
    // Only the latest zone is remembered, so taking another one replaces it.
    turnZoneTaken_ = touched;
    if (tag == KeyTags::TurnLeft)
      runner->TurnLeft();
    else
      runner->TurnRight();
    // Update releases the lock when the quarter turn is complete. Until then it skips steering and
    // the sideways limit, which could otherwise pull the runner towards the old road's centre
    // line.
    runner->LockControlOnTurn(true);
  } else if (tag == KeyTags::Speed1) {
    // The index is one less than the tag's number. ChangeSpeed(0) acts only while the speed equals
    // forwardSpeedNormal * SpeedRatio, and the other two only up to a ceiling, so a zone may
    // change nothing.
    runner->ChangeSpeed(0);
  } else if (tag == KeyTags::Speed2) {
    runner->ChangeSpeed(1);
  } else if (tag == KeyTags::Speed3) {
    runner->ChangeSpeed(2);
  } else if (tag == KeyTags::FinishLine) {
    // The runner keeps moving past the line. From here ConfigCamera starts no new transitions, and
    // running out of cubes below the top ladder step ends the run as a win.
    runner->finish = true;
    if (GamePlayController* c = Controller()) c->isFinished = true;
  } else if (tag == KeyTags::End) {
    runner->End();
  } else if (tag == KeyTags::LadderCollider) {
    const LadderCollider* step = touched->GetComponent<LadderCollider>();
    GamePlayController* c = Controller();
    // RemoveCube and CheckCube compare this number with kTopLadderNumber to decide whether an
    // empty stack ends the run.
    if (step != nullptr && c != nullptr) c->Xnumber = step->ladderNumber;
  } else if (tag == KeyTags::Magnet) {
    engine::Object::Destroy(touched);
    runner->OnMagnet();
  } else if (tag == KeyTags::Gem) {
    engine::Object::Destroy(touched);
    GemManager::AddGem(1);
  } else if (tag == KeyTags::Gold) {
    engine::Object::Destroy(touched);
    GoldManager::AddGold(1);
    runner->OnGetCoin();
    // Posted after OnGetCoin has raised coinsHasGot, so listeners find the new count.
    EventDispatcherExtension::PostEvent(this, EventID::UpdateCoin);
  } else if (tag == KeyTags::Bridge) {
    runner->OnTouchBridge();
  } else if (tag == KeyTags::Lava) {
    // With no cubes left this loses at once; otherwise one cube goes now and another after each
    // kLavaInterval, until the exit below stops the routine.
    runner->OnTouchLava(true);
  } else if (tag == KeyTags::CylinderTurnAround) {
    // While this is off OnGroundContact returns early, so the centre line keeps its last value.
    runner->checkCenterGroundPoint = false;
  } else if (tag == KeyTags::Ground) {
    runner->OnGroundContact(*touched);
  }
}

void Player::OnTriggerStay(engine::Collider& other) {
  PlayerMoverment* runner = playerMoverment.Get();
  if (runner == nullptr) return;
  engine::GameObject* touched = other.GetGameObject();
  // Repeating the contact matters when a piece was entered while checkCenterGroundPoint was off:
  // it can set the centre line as soon as the flag is back on, without being entered again.
  if (touched->CompareTag(KeyTags::Ground)) runner->OnGroundContact(*touched);
}

void Player::OnTriggerExit(engine::Collider& other) {
  PlayerMoverment* runner = playerMoverment.Get();
  if (runner == nullptr) return;
  engine::GameObject* touched = other.GetGameObject();
  const std::string& tag = touched->Tag();

  if (tag == KeyTags::Obstacle) {
    if (GamePlayController* c = Controller()) c->canAddCube = true;
  } else if (tag == KeyTags::CheckPoint) {
    // Taken on leaving, so the snapshot holds the distance, cube count, position and heading at
    // that moment.
    runner->SaveCheckPoint(touched->GetComponent<CheckPoint>());
    // CallShowTutAddCube tests the level again against kTutAddCubeLevel, so moving the tutorial
    // means changing both. It also posts at most once per runner.
    if (engine::Prefs::GetInt(KeySave::CurrentLevel, 0) == 2) runner->CallShowTutAddCube();
  } else if (tag == KeyTags::Lava) {
    runner->OnTouchLava(false);
  } else if (tag == KeyTags::CylinderTurnAround) {
    runner->checkCenterGroundPoint = true;
  }
}

void Player::Describe(engine::TypeDescriptor<Player>& d) {
  // turnZoneTaken_ is left out because it is state of the run, not something content sets.
  d.Field("playerMoverment", &Player::playerMoverment);
}

}  // namespace stackrunner

/// PlayerMoverment: the runner.
///
/// Movement (every frame, scaled dt; nothing moves while paused)
/// - Joystick "Horizontal" steers along the heading's right-hand side unless the controls are
///   locked; the first accepted input starts the run, posts ChangeUI (true) once per runner
///   and asks for the shoot-ball tutorial.
/// - Forward: before any turn only heading 0 moves (+z). After a turn the step blends from
///   the old heading A to the new one B with weight |angle| / 90, so the runner curves while
///   it pivots 150 degrees per second about the cube holder; when the quarter turn is done the
///   yaw is snapped with RoundAngle, the speed reset to forwardSpeedNormal * SpeedRatio and the
///   controls unlocked.
/// - Distance is measured in the plane of travel and height ((x, y) along x, (y, z) along z),
///   so sideways steering never counts; it is written to the controller every running frame.
/// - Sideways limit: within 2 units of the current centre line, except while locked.
///
/// Camera: SetCam detaches the rig (sibling of the runner); SyncCamera puts it on the centre
/// line level with the runner every running frame. Each change of the cube count starts a
/// 20-second transition of the camera's local height and depth towards
/// AsisCam * (1 + 3.1 r, 1 + 1.4 r), r = cubes / maxCubeNum; transitions are not cancelled,
/// each keeps writing its own value until it lands.
///
/// Stack: the cubes are physical bodies under the cube holder. Adding raises the body and
/// every cube by exactly 1 unit and puts the new cube at the holder's origin (the bottom);
/// nothing ever lowers the stack: when a cube goes, the physics lets what was above it
/// settle. Walls hold cubes back through solid contacts; 0.1 s after a wall is entered the
/// stack check drops every cube more than 0.7 behind the holder or more than 1 to a side.
///
/// Outcome: End posts Win; Lose offers one revival (ShowRevival) once a checkpoint is saved,
/// else posts Lose and clears the attempt. A checkpoint snapshot lives in the controller;
/// a new runner is restored from it by LoadCheckPoint, and takes no steering (so does not
/// start) before that.
///
/// Assumptions: the template sets the references Describe marks Required(); a missing one is
/// logged once at start and the steps that need it are skipped. The cube holder holds
/// only cubes (the body is not one of its children).

#include "game/runner/PlayerMoverment.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "engine/content/RequiredFields.h"
#include "engine/content/Resources.h"
#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Vibration.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/Extension.h"
#include "game/core/KeySave.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"

namespace stackrunner {

namespace {

constexpr const char* kTag = "PlayerMoverment";
constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

GamePlayController* Controller() {
  return GamePlayController::instance.Get();
}

SoundManager* Sound() {
  return SoundManager::instance.Get();
}

engine::Transform* TransformOf(const engine::Ref<engine::GameObject>& ref) {
  engine::GameObject* go = ref.Get();
  return go != nullptr ? go->GetTransform() : nullptr;
}

void RaiseWorld(engine::Transform* t, float height) {
  if (t != nullptr) t->SetPosition(t->Position() + glm::vec3(0.f, height, 0.f));
}

void CentreLocal(engine::Transform* t) {
  if (t != nullptr) t->SetLocalPosition({0.f, t->LocalPosition().y, 0.f});
}

// The heading code as a whole number; codes that are not whole numbers fall outside the table.
bool HeadingCode(float sttRun, int& code) {
  if (sttRun != std::trunc(sttRun)) return false;
  code = static_cast<int>(sttRun);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Headings

glm::vec3 PlayerMoverment::HeadingVector(float sttRun) {
  int code = 0;
  if (!HeadingCode(sttRun, code)) return glm::vec3(0.f);
  switch (code) {
    case 0:
      return {0.f, 0.f, 1.f};
    case 1:
      return {1.f, 0.f, 0.f};
    case -1:
      return {-1.f, 0.f, 0.f};
    case 2:
    case -2:
      return {0.f, 0.f, -1.f};
    default:
      return glm::vec3(0.f);
  }
}

glm::vec3 PlayerMoverment::RightVector(float sttRun) {
  int code = 0;
  if (!HeadingCode(sttRun, code)) return glm::vec3(0.f);
  switch (code) {
    case 0:
      return {1.f, 0.f, 0.f};
    case 1:
      return {0.f, 0.f, -1.f};
    case -1:
      return {0.f, 0.f, 1.f};
    case 2:
    case -2:
      return {-1.f, 0.f, 0.f};
    default:
      return glm::vec3(0.f);
  }
}

void PlayerMoverment::TurnLeft() {
  angle = 0.f;
  sttRun -= 1.f;
  if (sttRun == -3.f) sttRun = 1.f;
  turn = -1;
}

void PlayerMoverment::TurnRight() {
  angle = 0.f;
  sttRun += 1.f;
  if (sttRun == 3.f) sttRun = -1.f;
  turn = 1;
}

void PlayerMoverment::LockControlOnTurn(bool _lock) {
  _lockControl = _lock;
}

void PlayerMoverment::ChangeSpeed(int speedNum) {
  const float afterTurn = forwardSpeedNormal * SpeedRatio;
  switch (speedNum) {
    case 0:
      if (forwardSpeed == afterTurn) forwardSpeed = forwardSpeedTurn1;
      break;
    case 1:
      if (forwardSpeed <= afterTurn) forwardSpeed = forwardSpeedTurn2;
      break;
    case 2:
      if (forwardSpeed <= forwardSpeedTurn2) forwardSpeed = forwardSpeedTurn3;
      break;
    default:
      break;
  }
}

float PlayerMoverment::RoundAngle(float angle) {
  const float q = angle / 90.f;
  // NOTE: the exact half-way values (45, 135, 225) and everything from 315 on round to 0.
  if (q < 0.5f) return 0.f;
  if (q > 0.5f && q < 1.5f) return 90.f;
  if (q > 1.5f && q < 2.5f) return 180.f;
  if (q > 2.5f && q < 3.5f) return 270.f;
  return 0.f;
}

void PlayerMoverment::Stop() {
  run = false;
  _lockControl = true;
  // A runner stopped inside lava would burn on and lose (again) half a second later: a
  // wall that ends the run as lava is entered opened a second lose dialog.
  stopped_ = true;
  StopRoutine(std::string(kLavaRoutineName));
  if (engine::Rigidbody* body = _rigidbody.Get())
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
}

// ---------------------------------------------------------------------------------------------
// Creation and the frame

void PlayerMoverment::Start() {
  engine::LogUnsetRequiredFields(*this, kTag);
  if (maxCubeNum <= 0) {
    engine::Log::Error(std::string(kTag) + ": [" + GetGameObject()->Name() + "] maxCubeNum " +
                       std::to_string(maxCubeNum) + " is not positive, using 1");
    maxCubeNum = 1;
  }

  CheckListCube();
  SetSkinCube(engine::Prefs::GetInt(KeySave::CurrentSkin, 0));
  run = false;
  horizontalInput = 0.f;

  if (GameManager* manager = GameManager::instance.Get();
      manager != nullptr && !manager->DeviceQuality) {
    engine::GameObject* cam = MainCam.Get();
    if (engine::Camera* camera = cam != nullptr ? cam->GetComponent<engine::Camera>() : nullptr)
      camera->farClipPlane = manager->CameraFarLow;
  }

  // The listeners go through a weak reference: a listener outliving its runner does nothing.
  engine::Ref<PlayerMoverment> self(this);
  EventDispatcherExtension::RegisterListener(this, EventID::AddCube,
                                             [self](engine::Component*, const std::any&) {
                                               if (PlayerMoverment* r = self.Get()) r->AddCube();
                                             });
  EventDispatcherExtension::RegisterListener(this, EventID::ShootBall,
                                             [self](engine::Component*, const std::any&) {
                                               if (PlayerMoverment* r = self.Get()) r->ShootBall();
                                             });
  EventDispatcherExtension::RegisterListener(this, EventID::SetSkin,
                                             [self](engine::Component*, const std::any& param) {
                                               // A parameter that is not an int throws here; the
                                               // bus logs and drops this listener.
                                               const int skin = std::any_cast<int>(param);
                                               if (PlayerMoverment* r = self.Get())
                                                 r->SetSkinCube(skin);
                                             });

  const GamePlayController* controller = Controller();
  const bool restoring = controller != nullptr && controller->loadFromCheckPoint;
  // NOTE: the camera's base is read on a restart too, although LoadCheckPoint reads it again:
  // the restored cubes start their camera transitions on the same frame as that read, and
  // must not aim at an unset base.
  if (engine::Transform* cam = TransformOf(MainCam)) AsisCam = cam->LocalPosition();
  if (!restoring) {
    checkCenterGroundPoint = true;
    SetStartCubeNumer();
    SetCam();
  } else {
    // Until LoadCheckPoint puts it at the flag with its cubes, a drag held through the
    // rebuild must not start it: it ran from the map's start with no cubes and that run
    // was counted in the revived run's distance.
    _lockControl = true;
  }
  lastPosition = GetTransform()->Position();
  if (restoring) distanceTravelled = controller->checkPointLenght;
}

void PlayerMoverment::Update() {
  const float dt = engine::Time::DeltaTime();
  engine::Transform* t = GetTransform();

  horizontalInput = engine::Input::GetAxis("Horizontal");
  if (horizontalInput != 0.f && !_lockControl) {
    t->SetPosition(t->Position() + RightVector(sttRun) * (horizontalInput * sidewaysSpeed * dt));
    run = true;
    if (!isPushChangeUI) {
      isPushChangeUI = true;
      EventDispatcherExtension::PostEvent(this, EventID::ChangeUI, std::any(true));
      CallShowTutShootBall();
    }
  }
  if (!run) return;

  // Forward motion.
  const float d = forwardSpeed * dt;
  if (turn != 1 && turn != -1) {
    if (sttRun == 0.f) t->SetPosition(t->Position() + glm::vec3(0.f, 0.f, d));
  } else {
    const glm::vec3 to = HeadingVector(sttRun);
    if (to != glm::vec3(0.f)) {
      // The heading before the latest turn: a quarter turn back the other way.
      float before = turn == 1 ? sttRun - 1.f : sttRun + 1.f;
      if (before == -3.f) before = 1.f;
      if (before == 3.f) before = -1.f;
      const glm::vec3 from = HeadingVector(before);
      const float w = std::clamp(std::abs(angle) / 90.f, 0.f, 1.f);
      t->SetPosition(t->Position() + glm::mix(from * d, to * d, w));
    }
  }

  SyncCamera(xzAxis);

  // Distance in the plane of travel and height.
  const glm::vec3 now = t->Position();
  const glm::vec2 a = xzAxis ? glm::vec2(now.x, now.y) : glm::vec2(now.y, now.z);
  const glm::vec2 b = xzAxis ? glm::vec2(lastPosition.x, lastPosition.y)
                             : glm::vec2(lastPosition.y, lastPosition.z);
  distanceTravelled += glm::distance(a, b);
  lastPosition = now;
  if (GamePlayController* controller = Controller()) controller->currentLenght = distanceTravelled;

  // The blended quarter turn about the cube holder.
  const float step = kTurnDegreesPerSecond * dt;
  engine::Transform* holder = TransformOf(CubeParent);
  const glm::vec3 pivot = holder != nullptr ? holder->Position() : t->Position();
  auto finishTurn = [this, t](float end) {
    _lockControl = false;
    angle = end;
    forwardSpeed = forwardSpeedNormal * SpeedRatio;
    const glm::vec3 e = t->EulerAngles();
    t->SetEulerAngles({e.x, RoundAngle(e.y), e.z});
  };
  if (turn == -1 && angle > -90.f) {
    t->RotateAround(pivot, kUp, -step);
    angle -= step;
    if (angle <= -90.f) finishTurn(-90.f);
  }
  if (turn == 1 && angle < 90.f) {
    t->RotateAround(pivot, kUp, step);
    angle += step;
    if (angle >= 90.f) finishTurn(90.f);
  }

  if (_lockControl) return;

  // Sideways limit about the centre line.
  const float c = currentCenterGroundPoint;
  glm::vec3 p = t->Position();
  if (xzAxis)
    p.z = std::clamp(p.z, c - kSidewaysLimit, c + kSidewaysLimit);
  else
    p.x = std::clamp(p.x, c - kSidewaysLimit, c + kSidewaysLimit);
  if (p != t->Position()) t->SetPosition(p);
}

void PlayerMoverment::OnDestroy() {
  // With the bus already gone (a scene change) there is nothing to remove, and looking it up
  // would make a new one.
  if (!EventDispatcher::HasInstance() || EventDispatcher::Instance()->IsDestroying()) return;
  EventDispatcherExtension::_RemoveEvent(this, EventID::AddCube);
  EventDispatcherExtension::_RemoveEvent(this, EventID::ShootBall);
  EventDispatcherExtension::_RemoveEvent(this, EventID::SetSkin);
}

// ---------------------------------------------------------------------------------------------
// Camera

void PlayerMoverment::SetCam() {
  engine::Transform* rig = TransformOf(CameraParent);
  if (rig == nullptr) return;
  rig->SetParent(GetTransform()->Parent(), true);
  rig->SetLocalScale(GetTransform()->LocalScale());
}

void PlayerMoverment::SyncCamera(bool xzAsis) {
  engine::Transform* rig = TransformOf(CameraParent);
  if (rig == nullptr) return;
  const engine::Transform* t = GetTransform();
  const glm::quat rotation = t->Rotation();
  if (rig->Rotation() != rotation) rig->SetRotation(rotation);
  const glm::vec3 p = t->Position();
  const float c = currentCenterGroundPoint;
  rig->SetPosition(xzAsis ? glm::vec3(p.x, p.y, c) : glm::vec3(c, p.y, p.z));
}

void PlayerMoverment::ConfigCamera(float currentCube) {
  if (finish) return;
  const float n = currentCube == 1.f ? 0.f : currentCube;
  StartRoutine(_ConfigCamera(n), "_ConfigCamera");
}

engine::Routine PlayerMoverment::_ConfigCamera(float n) {
  engine::Transform* cam = TransformOf(MainCam);
  if (cam == nullptr) co_return;
  const engine::Ref<engine::GameObject> camObject = MainCam;
  const float t0 = engine::Time::TimeSinceStart();
  const float r = n / static_cast<float>(maxCubeNum);
  glm::vec3 v = cam->LocalPosition();
  const float height = AsisCam.y * (1.f + kCameraHeightGain * r);
  const float depth = AsisCam.z * (1.f + kCameraDepthGain * r);
  while (v.y != height) {
    const float w = std::clamp(kCameraRate * (engine::Time::TimeSinceStart() - t0), 0.f, 1.f);
    // glm::mix lands exactly on the target at w = 1.
    v.y = glm::mix(v.y, height, w);
    v.z = glm::mix(v.z, depth, w);
    engine::GameObject* go = camObject.Get();
    if (go == nullptr) co_return;
    go->GetTransform()->SetLocalPosition(v);
    co_await engine::NextFrame();
  }
}

// ---------------------------------------------------------------------------------------------
// Cube stack

void PlayerMoverment::CheckListCube() {
  cubeList.clear();
  engine::Transform* holder = TransformOf(CubeParent);
  if (holder == nullptr) return;
  for (engine::Transform* child : holder->Children()) cubeList.emplace_back(child->GetGameObject());
}

void PlayerMoverment::SetStartCubeNumer() {
  const int count = engine::Prefs::GetInt(KeySave::StartCubeNumber, 0);
  for (int i = 0; i < count; ++i) AddCube();
}

void PlayerMoverment::AddCube() {
  if (static_cast<int>(cubeList.size()) > maxCubeNum) return;
  engine::Transform* holder = TransformOf(CubeParent);
  if (holder == nullptr) return;

  RaiseWorld(TransformOf(human), kCubeHeight);
  for (const engine::Ref<engine::GameObject>& cube : cubeList)
    RaiseWorld(TransformOf(cube), kCubeHeight);

  engine::GameObject* cube = engine::Resources::Instantiate(kCubeTemplatePath, holder);
  if (cube == nullptr) {
    engine::Log::Error(std::string(kTag) + ": [" + kCubeTemplatePath +
                       "] no cube template, the stack is raised without a new cube");
  } else {
    cube->GetTransform()->SetLocalPosition(glm::vec3(0.f));
    cubeList.emplace_back(cube);
  }

  if (SoundManager* sound = Sound()) sound->PlayCollectCube();
  if (engine::ParticleSystem* effect = parAddCube.Get()) effect->Play();

  Extension::StartDelayAction(this, kRecentreDelay, false, [this] {
    for (const engine::Ref<engine::GameObject>& c : cubeList) CentreLocal(TransformOf(c));
    ConfigCamera(static_cast<float>(cubeList.size()));
  });

  const size_t texts = std::min<size_t>(txtAddCube.size(), 3);
  for (size_t i = 0; i < texts; ++i) {
    engine::GameObject* text = txtAddCube[i].Get();
    if (text != nullptr && !text->ActiveSelf()) {
      PlayTextAddCube(text);
      break;
    }
  }
}

void PlayerMoverment::PlayTextAddCube(engine::GameObject* text) {
  if (text == nullptr) return;
  text->SetActive(true);
  engine::Transform* t = text->GetTransform();
  const glm::vec3 s = t->LocalScale();
  t->SetLocalScale(glm::vec3(0.f));
  const engine::Ref<engine::GameObject> ref(text);
  engine::Tween::Scale(t, s * kTextPopScale, kTextGrowSeconds).OnComplete([ref, s] {
    engine::GameObject* go = ref.Get();
    if (go == nullptr) return;
    engine::Tween::Scale(go->GetTransform(), glm::vec3(0.f), kTextShrinkSeconds)
        .OnComplete([ref, s] {
          engine::GameObject* done = ref.Get();
          if (done == nullptr) return;
          done->GetTransform()->SetLocalScale(s);
          done->SetActive(false);
        });
  });
}

void PlayerMoverment::RemoveCube(engine::GameObject* _cube, bool isDelay) {
  if (_cube == nullptr) return;
  auto at =
      std::find_if(cubeList.begin(), cubeList.end(),
                   [_cube](const engine::Ref<engine::GameObject>& c) { return c.Get() == _cube; });
  if (at != cubeList.end()) cubeList.erase(at);
  // A cube already being destroyed goes with its tree: the map was rebuilt earlier in this
  // frame (a retry while lava burns or a stack check is due). Taken out of that tree, it
  // would escape the destruction and stay in the world for ever (a second Destroy of an
  // object already being destroyed does nothing).
  if (_cube->IsDestroying()) return;

  if (SoundManager* sound = Sound()) sound->PlayDropCube();
  Vibration::Play(Vibration::Moment::CubeLost);

  const GamePlayController* controller = Controller();
  const int multiplier = controller != nullptr ? controller->Xnumber : 0;
  if (cubeList.empty() && finish && multiplier < kTopLadderNumber) End();

  _cube->GetTransform()->SetParent(nullptr, true);
  engine::Object::Destroy(_cube, isDelay ? kLostCubeLifetime : 0.f);

  if (finish && multiplier == kTopLadderNumber) {
    if (engine::Transform* trail = TransformOf(Trail)) {
      glm::vec3 p = trail->LocalPosition();
      p.y = kTopTrailHeight;
      trail->SetLocalPosition(p);
    }
    Extension::StartDelayAction(this, kTopTrailSortDelay, false, [this] {
      engine::GameObject* trail = Trail.Get();
      if (engine::TrailRenderer* r =
              trail != nullptr ? trail->GetComponent<engine::TrailRenderer>() : nullptr)
        r->sortingOrder = 1;
    });
  }

  ConfigCamera(static_cast<float>(cubeList.size()));
}

void PlayerMoverment::RemoveLastCube() {
  if (cubeList.empty()) return;
  RemoveCube(cubeList.back().Get(), false);
}

void PlayerMoverment::CheckCube() {
  Extension::StartDelayAction(this, kCheckCubeDelay, false, [this] {
    if (cubeList.empty()) {
      const GamePlayController* controller = Controller();
      if (finish && controller != nullptr && controller->Xnumber < kTopLadderNumber) End();
    } else {
      // Over a copy: a removal must not make the walk skip the cube after it.
      const std::vector<engine::Ref<engine::GameObject>> stack = cubeList;
      for (const engine::Ref<engine::GameObject>& ref : stack) {
        engine::GameObject* cube = ref.Get();
        if (cube == nullptr) continue;
        const glm::vec3 p = cube->GetTransform()->LocalPosition();
        if (p.z < -kHeldBackLimit || std::abs(p.x) > kPushedAsideLimit)
          RemoveCube(cube, true);
        else
          CentreLocal(cube->GetTransform());
      }
    }
    CentreLocal(TransformOf(human));
  });
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PlayerMoverment::OnGroundContact(const engine::GameObject& ground) {
  if (!checkCenterGroundPoint) return;
  const engine::Transform* t = ground.GetTransform();
  const float yaw = t->LocalEulerAngles().y;
  const float c = currentCenterGroundPoint;
  if (yaw == 0.f) {
    if (!xzAxis && c < 0.f) return;
    xzAxis = false;
    currentCenterGroundPoint = t->Position().x;
  } else {
    if (xzAxis && c < 0.f) return;
    xzAxis = true;
    currentCenterGroundPoint = t->Position().z;
  }
}

void PlayerMoverment::OnTouchLava(bool isTouch) {
  if (!isTouch || stopped_) {
    StopRoutine(std::string(kLavaRoutineName));
    return;
  }
  if (cubeList.empty()) {
    Lose();
    return;
  }
  StartRoutine(_OnTouchLava(), kLavaRoutineName);
}

engine::Routine PlayerMoverment::_OnTouchLava() {
  RemoveLastCube();
  co_await engine::WaitForSeconds(kLavaInterval);
  if (stopped_) co_return;
  if (cubeList.empty())
    Lose();
  else
    StartRoutine(_OnTouchLava(), kLavaRoutineName);
}

void PlayerMoverment::OnTouchBridge() {
  using engine::RigidbodyConstraints;
  for (const engine::Ref<engine::GameObject>& ref : cubeList)
    if (engine::GameObject* cube = ref.Get())
      if (auto* body = cube->GetComponent<engine::Rigidbody>())
        body->constraints = RigidbodyConstraints::FreezeRotation |
                            RigidbodyConstraints::FreezePositionX |
                            RigidbodyConstraints::FreezePositionZ;
  Extension::StartDelayAction(this, kBridgeHoldSeconds, false, [this] {
    for (const engine::Ref<engine::GameObject>& ref : cubeList)
      if (engine::GameObject* cube = ref.Get())
        if (auto* body = cube->GetComponent<engine::Rigidbody>())
          body->constraints = engine::RigidbodyConstraints::FreezeRotation;
  });
}

void PlayerMoverment::OnMagnet() {
  if (engine::GameObject* field = MagnetGameObject.Get()) field->SetActive(true);
  if (SoundManager* sound = Sound()) sound->PlayMagnet();
  Extension::StartDelayAction(this, timeMagnet, false, [this] {
    if (engine::GameObject* field = MagnetGameObject.Get()) field->SetActive(false);
  });
}

void PlayerMoverment::OnGetCoin() {
  if (SoundManager* sound = Sound()) sound->PlayCoin();
  if (GamePlayController* controller = Controller()) controller->coinsHasGot += 1;
  if (engine::ParticleSystem* effect = parAddCoin.Get()) {
    effect->Stop();
    effect->Play();
  }
}

// ---------------------------------------------------------------------------------------------
// Run outcome and checkpoints

// A run ends once: a stack burnt away in lava and a wall met in the same frame would
// otherwise open the revival offer and the lose dialog together, and a wall after the finish
// line would lose a won run.
void PlayerMoverment::End() {
  if (stopped_) return;
  Stop();
  EventDispatcherExtension::PostEvent(this, EventID::Win);
  if (GamePlayController* controller = Controller()) {
    controller->loadFromCheckPoint = false;
    controller->isShowRevival = false;
    controller->isFinished = false;
  }
}

void PlayerMoverment::Lose() {
  if (stopped_) return;
  Stop();
  GamePlayController* controller = Controller();
  if (controller != nullptr && controller->currentCheckPoint >= 0 && !controller->isShowRevival) {
    EventDispatcherExtension::PostEvent(this, EventID::ShowRevival);
    return;
  }
  EventDispatcherExtension::PostEvent(this, EventID::Lose);
  // The listeners may have replaced the controller; read it again.
  if ((controller = Controller()) != nullptr) {
    controller->loadFromCheckPoint = false;
    controller->isShowRevival = false;
    controller->isFinished = false;
    controller->coinsHasGot = 0;
  }
}

void PlayerMoverment::SaveCheckPoint(CheckPoint* checkPoint) {
  GamePlayController* controller = Controller();
  if (controller == nullptr) return;
  controller->checkPointLenght = distanceTravelled;
  controller->SaveCheckPoint(static_cast<int>(cubeList.size()), checkPoint, GetTransform(), sttRun,
                             static_cast<float>(turn));
}

void PlayerMoverment::LoadCheckPoint() {
  const GamePlayController* controller = Controller();
  if (controller == nullptr) return;
  run = false;
  _lockControl = stopped_;  // steering is free from here (a stopped runner stays stopped)
  if (engine::GameObject* trail = Trail.Get()) trail->SetActive(false);
  for (int i = 0; i < controller->currentCubeCheckPoint; ++i) AddCube();

  engine::Transform* t = GetTransform();
  t->SetPosition(controller->playerPos);
  t->SetRotation(controller->playerRotate);
  t->SetLocalScale(controller->playerScale);
  sttRun = controller->sttRun;
  turn = static_cast<int>(controller->turn);
  if (turn == -1) angle = -90.f;
  if (turn == 1) angle = 90.f;
  checkCenterGroundPoint = true;
  // The map was just placed; distance counts from here, not from the template's start.
  lastPosition = t->Position();

  Extension::StartDelayAction(this, kRestoreCameraDelay, true, [this] {
    SetCam();
    SyncCamera(xzAxis);
    if (engine::Transform* cam = TransformOf(MainCam)) AsisCam = cam->LocalPosition();
    if (engine::GameObject* trail = Trail.Get()) trail->SetActive(true);
  });
}

void PlayerMoverment::CallShowTutAddCube() {
  if (isPushTut) return;
  if (engine::Prefs::GetInt(KeySave::CurrentLevel, 0) != kTutAddCubeLevel) return;
  if (engine::Prefs::GetInt(KeySave::IsTutAddCube, 0) > 0) return;
  isPushTut = true;
  EventDispatcherExtension::PostEvent(this, EventID::ShowTutAddcube);
}

void PlayerMoverment::CallShowTutShootBall() {
  Extension::StartDelayAction(this, kTutShootBallDelay, false, [this] {
    if (isPushTutShotBall) return;
    if (engine::Prefs::GetInt(KeySave::CurrentLevelUI, 0) != kTutShootBallLevelUI) return;
    if (engine::Prefs::GetInt(KeySave::IsTutShootBall, 0) > 0) return;
    isPushTutShotBall = true;
    EventDispatcherExtension::PostEvent(this, EventID::ShowTutShootBall);
  });
}

// ShootBall and SetSkinCube live in PlayerMoverment_Ball.cpp and PlayerMoverment_Skin.cpp.

// ---------------------------------------------------------------------------------------------
// Content

void PlayerMoverment::Describe(engine::TypeDescriptor<PlayerMoverment>& d) {
  using P = PlayerMoverment;
  d.Field("_rigidbody", &P::_rigidbody).Required();
  d.Field("SpeedRatio", &P::SpeedRatio).Range(0.f, 100.f);
  d.Field("forwardSpeed", &P::forwardSpeed).Range(0.f, 1000.f);
  d.Field("forwardSpeedTurn1", &P::forwardSpeedTurn1).Range(0.f, 1000.f);
  d.Field("forwardSpeedTurn2", &P::forwardSpeedTurn2).Range(0.f, 1000.f);
  d.Field("forwardSpeedTurn3", &P::forwardSpeedTurn3).Range(0.f, 1000.f);
  d.Field("forwardSpeedNormal", &P::forwardSpeedNormal).Range(0.f, 1000.f);
  d.Field("sidewaysSpeed", &P::sidewaysSpeed).Range(0.f, 1000.f);
  d.Field("CubeParent", &P::CubeParent).Required();
  d.Field("human", &P::human).Required();
  d.Field("maxCubeNum", &P::maxCubeNum).Range(1, 1000);
  d.Field("currentCenterGroundPoint", &P::currentCenterGroundPoint);
  d.Field("xzAxis", &P::xzAxis);
  d.Field("MainCam", &P::MainCam).Required();
  d.Field("Trail", &P::Trail).Required();
  d.Field("MagnetGameObject", &P::MagnetGameObject).Required();
  d.Field("timeMagnet", &P::timeMagnet).Range(0.f, 1000.f);
  d.Field("txtAddCube", &P::txtAddCube);
  d.Field("parAddCoin", &P::parAddCoin);
  d.Field("parAddCube", &P::parAddCube);
  d.Field("CameraParent", &P::CameraParent).Required();
  d.Field("SkinObject", &P::SkinObject).Required();
  d.Field("skinMaterial", &P::skinMaterial);
  d.Field("skinColorTrail", &P::skinColorTrail);
}

}  // namespace stackrunner

// ContentCheck: the game's expectations of its content, checked on built objects.
//
// Each file is instantiated under an inactive scratch object, so no hook runs (nothing
// registers on a bus, starts a service or loads a map) and the fields, references resolved,
// can be read off the components. A scene is built the same way, its roots under a stand-in
// root (a scene's reference paths start at its roots, a template's at its root: the same
// paths). The engine's own file checks come first and are reported as they are.

#include "tools/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Layers.h"
#include "engine/content/RequiredFields.h"
#include "engine/content/Resources.h"
#include "engine/content/Tags.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateLoader.h"
#include "engine/content/Validation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenPath.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/FirstPlayData.h"
#include "game/core/KeyTags.h"
#include "game/flow/CheckPoint.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayController.h"
#include "game/flow/MapManager.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerCheckLose.h"
#include "game/runner/PlayerMoverment.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/SocialEventService.h"
#include "game/track/FinishLine.h"
#include "game/track/LadderCollider.h"
#include "game/ui/UIGamePlay.h"
#include "game/ui/panels/PanelSkin.h"
#include "game/ui/panels/PanelWin.h"
#include "tools/LevelTools.h"

namespace stackrunner::tools {

namespace fs = std::filesystem;

namespace {

// The object path of `go` below the scratch root ("Canvas/UIPlay/BtnAddCube").
std::string PathOf(const engine::GameObject* go, const engine::GameObject* stop) {
  // Climbs from the object to the stop object and puts each name in front: "BtnAddCube",
  // "UIPlay/BtnAddCube", "Canvas/UIPlay/BtnAddCube". The stop object's own name is left out, so
  // asking for the path of the tree's root gives ".".
  std::string path;
  for (const engine::Transform* t = go->GetTransform(); t != nullptr; t = t->Parent()) {
    const engine::GameObject* o = t->GetGameObject();
    if (o == stop) break;
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  return path.empty() ? "." : path;
}

// Runs the checks once over one content root and collects what they find in problems_. The checks
// share state: the GamePlay scene's screens, the largest flag count of the maps and the runner
// template's findings are kept by one check for a later one. Run hands the list away, so a Checker
// serves for a single run.
class Checker {
 public:
  explicit Checker(std::string root) : root_(std::move(root)) {}

  // The order of the checks matters. CheckGamePlayScene gives the level count to CheckMaps and the
  // screens to CheckScreenFlags; CheckRunnerTemplate must come before CheckMaps so that repeated
  // runner findings can be dropped; CheckScreenFlags needs the flag maximum that CheckMaps
  // gathers.
  std::vector<CheckProblem> Run() {
    // 1. What any load would report.
    for (const engine::ContentProblem& p : engine::ValidateAll(root_))
      problems_.push_back({p.file, p.pointer, p.message, false});

    engine::LogCapture quiet;  // the loads below log what ValidateAll already listed
    scratch_ = engine::GameObject::Create("ContentCheck");
    scratch_->SetActive(false);

    CheckTagsAndLayers();
    CheckGameTemplates();
    CheckLoadingScene();
    const int maxLevel = CheckGamePlayScene();
    CheckRunnerTemplate();
    CheckMaps(maxLevel);
    CheckPanels();
    CheckScreenFlags();
    CheckLevelSources();

    // Each built tree hangs under scratch_, and gamePlay_ and screens_ point into them, so this
    // comes after the last check that reads an object.
    engine::Object::Destroy(scratch_);
    // The move is written out because problems_ is a member, which a plain return would copy.
    return std::move(problems_);
  }

 private:
  void Problem(const std::string& file, const std::string& where, const std::string& message,
               bool warning = false) {
    problems_.push_back({file, where, message, warning});
  }

  // Returns null when the template does not load. Callers then leave quietly, because ValidateAll
  // has already put the file's own fault in the list. The tree belongs to scratch_, and callers do
  // not destroy it.
  engine::GameObject* BuildTemplate(const std::string& path) {
    std::shared_ptr<const engine::Template> tpl = engine::Resources::Load(path);
    if (tpl == nullptr) return nullptr;
    return engine::Resources::Instantiate(*tpl, scratch_->GetTransform());
  }

  // Copies the scene's root specs under a single "Scene" spec, so that one pointer stands for the
  // whole scene, as with a template. The loaded scene itself is const and stays as it was. Callers
  // pass the returned object to PathOf as the stop, which keeps the name "Scene" out of the
  // reported paths.
  engine::GameObject* BuildScene(const std::string& name) {
    std::shared_ptr<const engine::Template> scene = engine::Resources::Loader().LoadScene(name);
    if (scene == nullptr) return nullptr;
    engine::Template wrapper(scene->File(), false);
    engine::ObjectSpec root;
    root.name = "Scene";
    root.children = scene->Roots();
    wrapper.MutableRoots().push_back(std::move(root));
    return engine::Resources::Instantiate(wrapper, scratch_->GetTransform());
  }

  template <class T>
  std::vector<T*> All(engine::GameObject* tree) {
    // A null tree gives an empty list, so callers can loop over the result without a test of their
    // own.
    return tree != nullptr ? tree->GetComponentsInChildren<T>(true) : std::vector<T*>{};
  }

  // Every reference the component's type declares required is set (the type's Describe
  // says which; its start check reads the same declaration).
  void NeedRequired(const std::string& file, engine::GameObject* tree, const engine::Component* c) {
    // The place reads path, colon, type, slash, field. CheckRunner cuts at that colon to compare
    // findings, so a change of this form has to be made there too.
    const std::string where = PathOf(c->GetGameObject(), tree) + ":" + c->TypeName() + "/";
    for (const std::string& field : engine::UnsetRequiredFields(*c))
      Problem(file, where + field,
              field.find('/') == std::string::npos ? "not set; the game skips what needs it"
                                                   : "not set");
  }

  void CheckTagsAndLayers() {
    // The list is written out by hand: a constant added to KeyTags is checked only once it is
    // added here as well.
    const std::vector<std::string> tags = {KeyTags::Obstacle,   KeyTags::CollectCube,
                                           KeyTags::TurnLeft,   KeyTags::TurnRight,
                                           KeyTags::Ground,     KeyTags::Speed1,
                                           KeyTags::Speed2,     KeyTags::Speed3,
                                           KeyTags::FinishLine, KeyTags::LadderCollider,
                                           KeyTags::End,        KeyTags::Magnet,
                                           KeyTags::Player,     KeyTags::CheckPoint,
                                           KeyTags::Gem,        KeyTags::Gold,
                                           KeyTags::Bridge,     KeyTags::Lava,
                                           KeyTags::Background, KeyTags::CylinderTurnAround,
                                           KeyTags::BoxBreak,   KeyTags::Ball};
    for (const std::string& tag : tags)
      if (!engine::Tags::IsKnown(tag))
        Problem("tags.json", "", "no tag \"" + tag + "\"; the game tags or tests objects with it");
    // NameToLayer answers with a negative number for a name it does not know; 0 counts as a valid
    // layer.
    for (const char* layer : {"Ground", "BoxBreak"})
      if (engine::Layers::NameToLayer(layer) < 0)
        Problem("layers.json", "",
                std::string("no layer \"") + layer + "\"; walls and broken boxes are put on it");
  }

  void CheckGameTemplates() {
    // Looks only for the files and builds nothing. CheckPanels later opens PanelSkin and PanelWin
    // and relies on this loop to report them when they are absent. The paths are relative to
    // Resources and lack the extension, in the form the game passes to its loader.
    for (const char* path :
         {"Cube/Cube", "Ball", "UI/PanelWin", "UI/PanelLose", "UI/PanelReturnCheckPoint",
          "UI/PanelPause", "UI/PanelSetting", "UI/PanelRate", "UI/PanelSkin"})
      if (!fs::exists(fs::path(root_) / "Resources" / (std::string(path) + ".json")))
        Problem(std::string("Resources/") + path + ".json", "",
                "missing; the game loads this template by its path");
  }

  void CheckLoadingScene() {
    const std::string file = "Scenes/Loading.json";
    engine::GameObject* scene = BuildScene("Loading");
    if (scene == nullptr) {
      Problem(file, "", "missing or unreadable; the game starts with it");
      return;
    }
    // The bar is looked up by object name rather than by component, so renaming the object in the
    // scene is enough to raise this problem. The search covers the whole tree, whatever the
    // object's depth.
    bool fill = false;
    for (engine::Transform* t : scene->GetComponentsInChildren<engine::Transform>(true))
      fill = fill || t->GetGameObject()->Name() == "ImageFill";
    if (!fill) Problem(file, "", "no object named \"ImageFill\": the loading bar is found by it");
    // One component of the type anywhere in the scene is enough; the message is the same for each
    // type because the loading scene waits for all of them.
    auto needOne = [&](bool found, const char* type) {
      if (!found)
        Problem(file, "", std::string("no ") + type + "; the loading waits for it for ever");
    };
    needOne(!All<GameManager>(scene).empty(), "GameManager");
    needOne(!All<MusicManager>(scene).empty(), "MusicManager");
    needOne(!All<AdsManager>(scene).empty(), "AdsManager");
    needOne(!All<AnalyticsService>(scene).empty(), "AnalyticsService");
    needOne(!All<SocialEventService>(scene).empty(), "SocialEventService");
    const std::vector<SoundManager*> sounds = All<SoundManager>(scene);
    needOne(!sounds.empty(), "SoundManager");
    for (const SoundManager* s : sounds) {
      const std::string where = PathOf(s->GetGameObject(), scene) + ":SoundManager";
      NeedRequired(file, scene, s);
      // Counts the entries that are set, not the length of the list: a colectCube of three entries
      // with one null has 2 set, less than the 3 needed, and is reported as "2 clip(s)".
      auto clips = [&](const std::vector<std::shared_ptr<engine::AudioClip>>& list, size_t need,
                       const char* field) {
        size_t set = 0;
        for (const auto& c : list) set += c != nullptr ? 1 : 0;
        if (set < need)
          Problem(file, where + "/" + field,
                  std::to_string(set) + " clip(s); the sound player draws from the first " +
                      std::to_string(need));
      };
      clips(s->colectCube, 3, "colectCube");
      clips(s->coin, 2, "coin");
      // Pairs the address of each clip field with its name, so one loop can test them all without
      // copying the shared pointers. A new single sound needs a row here to be checked.
      const std::pair<const std::shared_ptr<engine::AudioClip>*, const char*> singles[] = {
          {&s->click, "click"},         {&s->dropCube, "dropCube"},
          {&s->magnet, "magnet"},       {&s->win, "win"},
          {&s->lose, "lose"},           {&s->checkPoint, "checkPoint"},
          {&s->shootball, "shootball"}, {&s->dropBox, "dropBox"}};
      for (const auto& [clip, field] : singles)
        if (*clip == nullptr) Problem(file, where + "/" + field, "no clip; that sound is silent");
    }
  }

  // Returns maxLevelNumber, or 0 when the scene or its controller is absent. With 0, CheckMaps
  // asks for no particular map and calls none of them surplus, so one broken scene does not
  // produce a report for each map. The scene and its screens are kept for CheckScreenFlags.
  int CheckGamePlayScene() {
    const std::string file = "Scenes/GamePlay.json";
    engine::GameObject* scene = BuildScene("GamePlay");
    if (scene == nullptr) {
      Problem(file, "", "missing or unreadable; the loading scene goes to it");
      return 0;
    }
    gamePlay_ = scene;
    const std::vector<GamePlayController*> controllers = All<GamePlayController>(scene);
    if (controllers.empty()) {
      Problem(file, "", "no GamePlayController; no map is ever loaded");
      return 0;
    }
    const int max = controllers.front()->maxLevelNumber;
    // With 3 maps the draw from 2 to maxLevelNumber - 1 has the single choice 2; with 2 maps it
    // would run from 2 to 1, which is empty.
    if (max < 3)
      Problem(file,
              PathOf(controllers.front()->GetGameObject(), scene) +
                  ":GamePlayController/maxLevelNumber",
              std::to_string(max) + ": after the last map the next one is drawn from 2 to " +
                  "maxLevelNumber - 1, which needs at least 3 maps");
    screens_ = All<UIGamePlay>(scene);
    if (screens_.empty()) Problem(file, "", "no UIGamePlay; the game has no screen");
    for (const UIGamePlay* s : screens_) {
      const std::string where = PathOf(s->GetGameObject(), scene) + ":UIGamePlay";
      // Tested for equality, so surplus icons are reported as well as missing ones.
      if (s->cubeUIs.size() != static_cast<size_t>(UIGamePlay::kCubeIconCount))
        Problem(file, where + "/cubeUIs",
                std::to_string(s->cubeUIs.size()) + " cube icons; the screen shows exactly " +
                    std::to_string(UIGamePlay::kCubeIconCount));
      NeedRequired(file, scene, s);
    }
    return max;
  }

  // The runner's parts, wherever a runner is built (its template and every map). A map's
  // runner that only repeats what its template already got reported is not listed again.
  void CheckRunner(const std::string& file, engine::GameObject* tree, const PlayerMoverment* r) {
    // CheckRunnerParts adds its findings straight to problems_, so the old size marks where this
    // runner's begin. Those before it are kept untouched; those after it are filtered one by one.
    const size_t before = problems_.size();
    CheckRunnerParts(file, tree, r);
    const bool isTemplate = file == kRunnerFile;
    std::vector<CheckProblem> kept(problems_.begin(),
                                   problems_.begin() + static_cast<long>(before));
    for (size_t i = before; i < problems_.size(); ++i) {
      const CheckProblem& p = problems_[i];
      // The object path in front of the colon depends on where the runner sits in its tree, so it
      // is cut off. "Runner:PlayerMoverment/human" in a map and ".:PlayerMoverment/human" in the
      // template both become ":PlayerMoverment/human". A place without a colon is compared whole.
      // The message is part of the key, so a map whose runner has a different count of entries is
      // still reported.
      const std::string field =
          p.where.substr(p.where.find(':') == std::string::npos ? 0 : p.where.find(':'));
      const std::string key = field + "|" + p.message;
      // The template's findings are remembered and also kept. For a map, a key already remembered
      // is dropped, while a finding that only the map has goes through.
      if (isTemplate)
        runnerTemplateProblems_.insert(key);
      else if (runnerTemplateProblems_.count(key) > 0)
        continue;
      kept.push_back(p);
    }
    problems_ = std::move(kept);
  }

  void CheckRunnerParts(const std::string& file, engine::GameObject* tree,
                        const PlayerMoverment* r) {
    const std::string where = PathOf(r->GetGameObject(), tree) + ":PlayerMoverment";
    NeedRequired(file, tree, r);
    // The reference is tested before it is followed. An unset one passes here, since NeedRequired
    // above reports it if the type declares it required.
    if (r->human.IsLive() && r->human->GetComponent<engine::MeshRenderer>() == nullptr)
      Problem(file, where + "/human", "has no MeshRenderer; the skins set its material");
    if (r->Trail.IsLive() && r->Trail->GetComponent<engine::TrailRenderer>() == nullptr)
      Problem(file, where + "/Trail", "has no TrailRenderer; the skins colour it");
    if (r->MainCam.IsLive() && r->MainCam->GetComponent<engine::Camera>() == nullptr)
      Problem(file, where + "/MainCam", "has no Camera");
    size_t texts = 0;
    for (const auto& t : r->txtAddCube) texts += t.IsLive() ? 1 : 0;
    if (texts < 3)
      Problem(file, where + "/txtAddCube",
              std::to_string(texts) + " pop-up text(s); adding a cube looks at the first three");
    // The three skin lists are indexed alike, so each is measured against the skin count, and the
    // materials and trail colours against SkinObject too.
    const size_t skins = static_cast<size_t>(SkinCount());
    if (r->SkinObject.size() < skins)
      Problem(file, where + "/SkinObject",
              std::to_string(r->SkinObject.size()) + " entries; \"SkinOwn\" has " +
                  std::to_string(skins) + " skins");
    // The list must cover both the skins and the SkinObject entries. With 10 skins, 12 objects and
    // 11 materials, 11 is enough for the skins but less than 12, and the message asks for the
    // larger number, 12.
    if (r->skinMaterial.size() < r->SkinObject.size() || r->skinMaterial.size() < skins)
      Problem(file, where + "/skinMaterial",
              std::to_string(r->skinMaterial.size()) + " entries; needs one per skin (" +
                  std::to_string(std::max(skins, r->SkinObject.size())) + ")");
    if (r->skinColorTrail.size() < r->SkinObject.size() || r->skinColorTrail.size() < skins)
      Problem(file, where + "/skinColorTrail",
              std::to_string(r->skinColorTrail.size()) + " entries; needs one per skin (" +
                  std::to_string(std::max(skins, r->SkinObject.size())) + ")");
    for (size_t i = 0; i < r->skinMaterial.size(); ++i)
      if (r->skinMaterial[i] == nullptr)
        Problem(file, where + "/skinMaterial/" + std::to_string(i), "no material");
    // The two flags are set by different rules. Any Player below the runner sets contact, and a
    // wrong tag or reference on it gets a report of its own; a PlayerCheckLose counts only if it
    // refers to this very runner.
    bool contact = false, loseCheck = false;
    for (const Player* p : All<Player>(r->GetGameObject())) {
      contact = true;
      if (!p->GetGameObject()->CompareTag(KeyTags::Player))
        Problem(file, PathOf(p->GetGameObject(), tree),
                "the contact volume is not tagged \"Player\"; flags are raised only by it");
      if (p->playerMoverment.Get() != r)
        Problem(file, PathOf(p->GetGameObject(), tree) + ":Player/playerMoverment",
                "is not this runner");
    }
    for (const PlayerCheckLose* p : All<PlayerCheckLose>(r->GetGameObject()))
      loseCheck = loseCheck || p->playerMoverment.Get() == r;
    if (!contact) Problem(file, where, "no Player contact volume: the runner meets nothing");
    if (!loseCheck) Problem(file, where, "no PlayerCheckLose of this runner: walls never lose");
  }

  void CheckRunnerTemplate() {
    // A content root without the template is accepted here. runnerTemplateProblems_ then stays
    // empty, and the runner in each map is reported in full.
    if (!fs::exists(fs::path(root_) / kRunnerFile)) return;
    engine::GameObject* tree = BuildTemplate("Player/Runner");
    if (tree == nullptr) return;
    for (const PlayerMoverment* r : All<PlayerMoverment>(tree)) CheckRunner(kRunnerFile, tree, r);
  }

  void CheckMaps(int maxLevel) {
    const fs::path maps = fs::path(root_) / "Resources" / "Maps";
    // Holds the numbers of the map files found. Being sorted, it makes the maps checked and
    // reported in number order, whatever order the folder lists them in.
    std::set<int> present;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty loop instead of an
    // exception, and the count below then reports 0 maps.
    for (const auto& e : fs::directory_iterator(maps, ec)) {
      const std::string stem = e.path().stem().string();
      // rfind with position 0 tests whether the name starts with "Map".
      if (e.path().extension() != ".json" || stem.rfind("Map", 0) != 0) continue;
      const std::string digits = stem.substr(3);
      // Takes "Map12" as 12 and passes over names such as "MapTest" or plain "Map". At most nine
      // digits are let through because 999999999 still fits an int, while stoi throws on a number
      // that does not.
      if (!digits.empty() && digits.size() <= 9 &&
          digits.find_first_not_of("0123456789") == std::string::npos)
        present.insert(std::stoi(digits));
    }
    if (present.size() < 3)
      Problem("Resources/Maps", "",
              std::to_string(present.size()) +
                  " map(s); the game needs at least 3 (Map1, Map2, Map3...)");
    for (int n = 1; n <= maxLevel; ++n)
      if (present.count(n) == 0)
        Problem("Resources/Maps/Map" + std::to_string(n) + ".json", "",
                "missing; maxLevelNumber is " + std::to_string(maxLevel) +
                    " (the game would load map 1 instead)");
    // Walks the maps that exist, so one missing from the range gets only the report above. Maps
    // beyond maxLevelNumber are reported as never played and still checked in full.
    for (int n : present) {
      if (maxLevel > 0 && n > maxLevel)
        Problem("Resources/Maps/Map" + std::to_string(n) + ".json", "",
                "beyond maxLevelNumber " + std::to_string(maxLevel) +
                    ": never played; raise maxLevelNumber in Scenes/GamePlay.json");
      CheckMap(n);
    }
  }

  // Checks one built map: its manager, its runner, its flags against the path and then the end of
  // the track. A map without a manager stops at once, because the marks and the path are read from
  // it.
  void CheckMap(int n) {
    const std::string path = "Maps/Map" + std::to_string(n);
    const std::string file = "Resources/" + path + ".json";
    engine::GameObject* map = BuildTemplate(path);
    if (map == nullptr) return;
    const MapManager* manager = map->GetComponent<MapManager>();
    if (manager == nullptr) {
      Problem(file, ".", "no MapManager on the map's root");
      return;
    }
    const std::vector<PlayerMoverment*> runners = All<PlayerMoverment>(map);
    if (runners.size() != 1)
      Problem(file, "", std::to_string(runners.size()) + " runners; a map has exactly one");
    for (const PlayerMoverment* r : runners) CheckRunner(file, map, r);

    // Flags: under one parent, in track order, one mark each at the flag's own way-point.
    const std::vector<CheckPoint*> flags = All<CheckPoint>(map);
    // Updated before the returns below, so a map without a path still counts towards the flag
    // widgets that CheckScreenFlags asks for.
    maxFlags_ = std::max(maxFlags_, flags.size());
    // A set, so flags that share a parent count as one. Sibling indices are comparable only under
    // a common parent, and the sort below depends on them.
    std::set<const engine::Transform*> parents;
    for (const CheckPoint* f : flags) {
      parents.insert(f->GetTransform()->Parent());
      if (!f->FlagParent.IsLive())
        Problem(file, PathOf(f->GetGameObject(), map) + ":CheckPoint/FlagParent", "not set");
      if (!f->GetGameObject()->CompareTag(KeyTags::CheckPoint))
        Problem(file, PathOf(f->GetGameObject(), map),
                "a CheckPoint not tagged \"CheckPoint\": leaving it saves nothing");
    }
    if (parents.size() > 1)
      Problem(file, "",
              "the flags are under " + std::to_string(parents.size()) +
                  " parents; keep them under one, in track order");
    const engine::TweenPath* path_ = manager->trackPath.Get();
    // The marks are way-point numbers of this path, so without it there is nothing to compare them
    // with. The checks after this point, those of the track's end included, run only for a map
    // that has one.
    if (path_ == nullptr) {
      Problem(file, ".:MapManager/trackPath", "not set; the road bar has no length");
      return;
    }
    const std::vector<int>& marks = manager->CheckPointMark;
    if (!flags.empty() && marks.size() != flags.size())
      Problem(file, ".:MapManager/CheckPointMark",
              std::to_string(marks.size()) + " marks for " + std::to_string(flags.size()) +
                  " flags; one mark per flag, in flag order");
    // Marks must rise strictly, so an equal neighbour is out of order too: 4, 9, 9 is reported at
    // index 2.
    for (size_t i = 1; i < marks.size(); ++i)
      if (marks[i] <= marks[i - 1])
        Problem(file, ".:MapManager/CheckPointMark/" + std::to_string(i),
                "out of order: " + std::to_string(marks[i]) + " after " +
                    std::to_string(marks[i - 1]) + "; marks follow the track");
    const std::vector<glm::vec3> points = path_->WorldWayPoints();
    std::vector<CheckPoint*> ordered = flags;
    // Puts the flags in sibling order, which is the order the marks follow: mark 0 belongs to the
    // first sibling, and so on. Flags with the same index under different parents keep the order
    // in which the tree gave them.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CheckPoint* a, const CheckPoint* b) {
      return a->GetTransform()->GetSiblingIndex() < b->GetTransform()->GetSiblingIndex();
    });
    // Stops at the shorter of the two lists; a difference in length has been reported above.
    for (size_t i = 0; i < marks.size() && i < ordered.size(); ++i) {
      const int m = marks[i];
      // For a path of 5 way-points the marks 0 to 4 are valid. The continue keeps a mark outside
      // that range from being used as an index below.
      if (m < 0 || m >= static_cast<int>(points.size())) {
        Problem(file, ".:MapManager/CheckPointMark/" + std::to_string(i),
                std::to_string(m) + " is not a way-point of the path (0.." +
                    std::to_string(static_cast<int>(points.size()) - 1) + ")");
        continue;
      }
      const glm::vec3 flag = ordered[i]->GetTransform()->Position();
      const glm::vec3 p = points[static_cast<size_t>(m)];
      // Measured on the ground plane, with height left out. A flag at x 10, z 40 and a way-point
      // at x 12, z 41 are about 2.2 apart and pass; at x 13, z 42 the distance is about 3.6 and is
      // reported.
      if (glm::distance(glm::vec2(flag.x, flag.z), glm::vec2(p.x, p.z)) > 3.f)
        Problem(file, ".:MapManager/CheckPointMark/" + std::to_string(i),
                "way-point " + std::to_string(m) + " is not at " +
                    ordered[i]->GetGameObject()->Name() + " (flag " + std::to_string(i + 1) +
                    " in sibling order); build the map again");
    }

    // The end of the track.
    if (All<FinishLine>(map).empty()) Problem(file, "", "no FinishLine: the ladder never counts");
    // Gathers the numbers of all steps, but only the top one is asked for; gaps lower down are not
    // reported.
    std::set<int> steps;
    for (const LadderCollider* l : All<LadderCollider>(map)) steps.insert(l->ladderNumber);
    if (steps.count(PlayerMoverment::kTopLadderNumber) == 0)
      Problem(file, "",
              "no ladder step " + std::to_string(PlayerMoverment::kTopLadderNumber) + " (the top)");
    bool end = false;
    for (engine::Transform* t : map->GetComponentsInChildren<engine::Transform>(true))
      end = end || t->GetGameObject()->CompareTag(KeyTags::End);
    if (!end) Problem(file, "", "nothing tagged \"End\": a run that keeps cubes never ends");
  }

  void CheckPanels() {
    const size_t skins = static_cast<size_t>(SkinCount());
    // The file is looked for before it is built, so a missing panel is reported once, by
    // CheckGameTemplates.
    if (engine::GameObject* shop = fs::exists(fs::path(root_) / "Resources/UI/PanelSkin.json")
                                       ? BuildTemplate("UI/PanelSkin")
                                       : nullptr) {
      for (const PanelSkin* p : All<PanelSkin>(shop)) {
        const std::string where = PathOf(p->GetGameObject(), shop) + ":PanelSkin";
        // The shop's three lists must match the skin count exactly. PanelWin below is held to a
        // minimum only, so extra pictures there are accepted.
        auto count = [&](size_t n, const char* field) {
          if (n != skins)
            Problem("Resources/UI/PanelSkin.json", where + "/" + field,
                    std::to_string(n) + " entries; one per skin (" + std::to_string(skins) + ")");
        };
        count(p->skinItems.size(), "skinItems");
        count(p->gameObjectsSkin.size(), "gameObjectsSkin");
        count(p->materialsSkin.size(), "materialsSkin");
      }
    }
    if (engine::GameObject* win = fs::exists(fs::path(root_) / "Resources/UI/PanelWin.json")
                                      ? BuildTemplate("UI/PanelWin")
                                      : nullptr) {
      for (const PanelWin* p : All<PanelWin>(win))
        if (p->spritesSkin.size() < skins)
          Problem("Resources/UI/PanelWin.json",
                  PathOf(p->GetGameObject(), win) + ":PanelWin/spritesSkin",
                  std::to_string(p->spritesSkin.size()) + " pictures; one per skin (" +
                      std::to_string(skins) + ")");
    }
  }

  void CheckScreenFlags() {
    // Compares each screen with the map that has the most flags. Without any map flags the maximum
    // is 0 and no screen can fall short. This is the one finding passed as a warning; the others
    // count as errors.
    for (const UIGamePlay* s : screens_)
      if (s->CheckPointFlag.size() < maxFlags_)
        Problem("Scenes/GamePlay.json",
                PathOf(s->GetGameObject(), gamePlay_) + ":UIGamePlay/CheckPointFlag",
                std::to_string(s->CheckPointFlag.size()) + " flag widgets; a map has " +
                    std::to_string(maxFlags_) + " checkpoints (the extra ones get no flag)",
                true);
  }

  void CheckLevelSources() {
    const std::string levels = LevelsFolder(root_);
    // Content without a levels folder skips the source checks, those of the themes included.
    if (!fs::is_directory(levels)) return;
    std::vector<SourceProblem> sourceProblems;
    const std::vector<BuiltLevel> built = BuildLevels(levels, root_, sourceProblems);
    // Paths are made relative to the content root, to match the other reports. A line number of 0
    // or less means the problem has no line, and the place is left empty.
    for (const SourceProblem& p : sourceProblems)
      Problem(fs::path(p.file).lexically_relative(root_).string(),
              p.line > 0 ? "line " + std::to_string(p.line) : "", p.message);
    // Every level is dressed by a theme; a theme file no level names is checked too.
    std::set<std::string> themesUsed;
    for (const BuiltLevel& level : built) {
      // Levels without a positive map number need no theme and do not mark one as used.
      if (level.source.map <= 0) continue;
      themesUsed.insert(level.source.theme);
      if (level.source.theme.empty())
        Problem(fs::path(level.sourcePath).lexically_relative(root_).string(), "",
                "names no theme; add `theme NAME` for content/themes/NAME.json");
    }
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(ThemesFolder(root_), ec)) {
      const std::string name = e.path().stem().string();
      if (e.path().extension() != ".json" || themesUsed.count(name) > 0) continue;
      std::vector<SourceProblem> themeProblems;
      // The theme that is read is not needed here; only the problems it puts in the list are.
      ReadLevelTheme(root_, name, themeProblems);
      for (const SourceProblem& p : themeProblems)
        Problem(fs::path(p.file).lexically_relative(root_).string(), "", p.message);
    }
    // A fault in any source ends the check here, since comparing map files with text built from
    // faulty sources would add misleading differences. Problems in unused themes do not stop it,
    // as no level was built from them.
    if (!sourceProblems.empty()) return;
    for (const BuiltLevel& level : built) {
      std::string current;
      const std::string map = fs::path(level.mapPath).lexically_relative(root_).string();
      // The whole text is compared, so a map edited by hand is reported as well as one left behind
      // by a change to its source.
      if (!ReadTextFile(level.mapPath, current))
        Problem(map, "", "missing; run stackrunner-cli build-levels");
      else if (current != level.text)
        Problem(map, "",
                "differs from what " +
                    fs::path(level.sourcePath).lexically_relative(root_).string() +
                    " gives; run stackrunner-cli build-levels");
    }
  }

  // Serves both as the path below the content root and as the name by which CheckRunner recognises
  // the template, so the two uses must stay the same string.
  static constexpr const char* kRunnerFile = "Resources/Player/Runner.json";

  std::string root_;
  std::vector<CheckProblem> problems_;
  std::set<std::string> runnerTemplateProblems_;  // field and message, as reported for it
  // These pointers do not keep anything alive: the objects exist as long as the tree under
  // scratch_, which Run destroys at its end.
  engine::GameObject* scratch_ = nullptr;
  engine::GameObject* gamePlay_ = nullptr;
  std::vector<UIGamePlay*> screens_;
  size_t maxFlags_ = 0;
};

}  // namespace

std::string CheckProblem::ToString() const {
  // An empty place is left out with its separator, giving "tags.json: message"; otherwise the line
  // reads "file: place: message", after "warning: " if it is one.
  return (warning ? "warning: " : "") + file + (where.empty() ? "" : ": " + where) + ": " + message;
}

int SkinCount() {
  // Taken from the first-launch data, so the skin checks follow a change of that constant.
  return FirstPlayData::kFirstLaunchSkinCount;
}

std::vector<CheckProblem> CheckContent(const std::string& contentRoot) {
  // The content root is held by the engine, not by the Checker, and stays set after the call. It
  // has to be right before Run, because the loads go through engine::Resources.
  if (engine::Resources::ContentRoot() != contentRoot)
    engine::Resources::SetContentRoot(contentRoot);
  return Checker(contentRoot).Run();
}

}  // namespace stackrunner::tools

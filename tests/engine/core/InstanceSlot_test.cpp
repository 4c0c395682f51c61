#include "engine/core/InstanceSlot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::InstanceSlot;
using engine::Ref;

constexpr float kFrame = 1.f / 60.f;

// A single-instance component whose creation hook runs the rule a case picks.
class Solo : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Solo";
  const char* TypeName() const override { return kTypeName; }
  static inline InstanceSlot<Solo> instance;
  static inline std::function<void(Solo*)> claim;
  void Awake() override {
    if (claim) claim(this);
  }
};

// Clears the rule a test leaves (the slot empties itself with its engine).
class InstanceSlotTest : public ::testing::Test {
 protected:
  ~InstanceSlotTest() override { Solo::claim = nullptr; }
};

Solo* MakeSolo(const std::string& name) {
  return GameObject::Create(name)->AddComponent<Solo>();
}

TEST_F(InstanceSlotTest, EachRuleDecidesWhoIsTheInstanceAndWhoSurvives) {
  struct Case {
    const char* rule;
    std::function<void(Solo*)> claim;
    bool secondIsInstance;    // after both were created
    bool secondObjectLives;   // after the frame's destroys
    bool firstSurvivesALoad;  // of another scene
  };
  const Case cases[] = {
      {"Claim", [](Solo* s) { Solo::instance.Claim(s); }, false, false, false},
      {"ClaimPersistent", [](Solo* s) { Solo::instance.ClaimPersistent(s); }, false, false, true},
      {"ClaimIfFree", [](Solo* s) { Solo::instance.ClaimIfFree(s); }, false, true, false},
      {"Take", [](Solo* s) { Solo::instance.Take(s); }, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Engine engine;
    engine.Scenes().SetLoader([](const std::string&) { return true; });  // an empty scene
    Solo::claim = c.claim;
    Solo* first = MakeSolo("first");
    Solo* second = MakeSolo("second");
    const Ref<GameObject> secondObject(second->GetGameObject());
    EXPECT_EQ(Solo::instance.Get(), c.secondIsInstance ? second : first);
    engine.Step(kFrame);
    EXPECT_EQ(secondObject.IsLive(), c.secondObjectLives);

    const Ref<Solo> firstRef(first);
    engine.Scenes().LoadScene("Next");
    engine.Step(kFrame);
    EXPECT_EQ(firstRef.IsLive(), c.firstSurvivesALoad);
    EXPECT_EQ(Solo::instance.IsLive(), c.firstSurvivesALoad && !c.secondIsInstance);
  }
}

TEST_F(InstanceSlotTest, ClaimsReturnWhetherTheCallerIsTheInstance) {
  Engine engine;
  Solo* first = MakeSolo("first");
  Solo* second = MakeSolo("second");
  EXPECT_TRUE(Solo::instance.Claim(first));
  EXPECT_TRUE(Solo::instance.Claim(first));  // claiming again keeps it
  EXPECT_FALSE(Solo::instance.ClaimIfFree(second));
  EXPECT_FALSE(Solo::instance.ClaimPersistent(second));
  EXPECT_TRUE(second->GetGameObject()->IsDestroying());
  EXPECT_FALSE(first->GetGameObject()->IsDestroying());
}

TEST_F(InstanceSlotTest, TheEngineLetsGoOfItsInstanceWhenItIsDestroyed) {
  std::weak_ptr<engine::LifeToken> token;
  {
    Engine engine;
    Solo* solo = MakeSolo("solo");
    Solo::instance.ClaimPersistent(solo);
    token = solo->Token();
  }
  // No static reference keeps anything of the dead engine, and the next engine starts with
  // no instance, without a hand reset.
  EXPECT_TRUE(token.expired());
  EXPECT_FALSE(Solo::instance.IsLive());
  Engine next;
  Solo* fresh = MakeSolo("fresh");
  EXPECT_TRUE(Solo::instance.Claim(fresh));
}

TEST_F(InstanceSlotTest, AnEngineEmptiesOnlyTheSlotsHoldingItsOwnObjects) {
  Engine outer;
  Solo* kept = MakeSolo("kept");
  Solo::instance.Take(kept);
  InstanceSlot<Solo> innerSlot;
  std::weak_ptr<engine::LifeToken> innerToken;
  {
    Engine inner;  // current while it lives
    Solo* innerSolo = MakeSolo("inner");
    innerSlot.Take(innerSolo);
    innerToken = innerSolo->Token();
    Solo::instance.Take(MakeSolo("moved"));  // the static slot now holds one of inner's
    Solo::instance.Take(kept);               // and one of outer's again
    {
      InstanceSlot<Solo> shortLived;  // goes before the engine that owns its instance
      shortLived.Take(MakeSolo("brief"));
    }
  }
  EXPECT_TRUE(innerToken.expired());
  EXPECT_FALSE(innerSlot.IsLive());
  EXPECT_EQ(Solo::instance.Get(), kept);
}

TEST_F(InstanceSlotTest, FindOrCreateTakesALiveOneOrMakesANamedObject) {
  Engine engine;
  Solo* made = Solo::instance.FindOrCreate();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "Solo");
  EXPECT_EQ(Solo::instance.FindOrCreate(), made);

  Solo::instance.Reset();
  engine::Object::Destroy(made->GetGameObject());  // being destroyed: skipped
  Solo* placed = MakeSolo("placed");
  EXPECT_EQ(Solo::instance.FindOrCreate(), placed);
}

}  // namespace

// Every field kind reads from JSON, reaches the component and dumps back in a form that reads
// the same again; a value of the wrong shape keeps the default with a message saying so.
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/platform/Log.h"

using content_test::ContentTest;
using content_test::KindsProbe;
using content_test::Mode;
using engine::GameObject;
using nlohmann::json;

namespace {

// Turns a set of field values into a live component: the values become the one component of a JSON
// document, the document is parsed to a template, and the template is instantiated. Reading and
// dumping are thus tested through the same calls that load content.
class FieldKinds : public ContentTest {
 protected:
  // Instantiates a root with one KindsProbe whose fields are `fields`.
  KindsProbe* Probe(const json& fields) {
    // A copy, because the "type" key has to be added and the caller's object stays as it is.
    json component = fields;
    component["type"] = "KindsProbe";
    // The document is passed in directly; the path given with it is the name that the expected
    // messages in WrongShapesKeepTheDefaultAndSaySo quote.
    keep_ = engine::Resources::Loader().Parse(json{{"components", json::array({component})}},
                                              "Resources/Test.json", false);
    GameObject* root = engine::Resources::Instantiate(*keep_);
    // Null when no object was made, so callers assert on the result before they use it.
    return root ? root->GetComponent<KindsProbe>() : nullptr;
  }
  // Holds the template of the latest Probe call; the next call replaces it.
  std::shared_ptr<const engine::Template> keep_;
};

// One field, the value written for it and the form it must dump in.
struct RoundTrip {
  const char* field;
  json input;
  json dumped;  // what the dump shows (null: the same as the input)
};

TEST_F(FieldKinds, EveryKindReadsAndDumpsBackTheSame) {
  // Where the two forms differ, the dump has one fixed spelling. A color becomes "#rrggbbaa": 255,
  // 128, 0, 64 gives ff, 80, 00, 40, and a missing alpha gives ff. A tint becomes four numbers, so
  // the alpha 80 (128) shows as 128 / 255 = 0.5019608. A yaw of -90 shows as 270.
  const RoundTrip cases[] = {
      {"flag", true, nullptr},
      {"count", 7, nullptr},
      {"count", 4.0, 4},
      {"speed", 12.5, nullptr},
      {"speed", 0.1, nullptr},
      {"precise", 0.125, nullptr},
      {"label", "hello", nullptr},
      {"size", {3, 4.5}, nullptr},
      {"offset", {1, -2, 0.5}, nullptr},
      {"tint", {0.5, 0.25, 1, 1}, nullptr},
      {"tint", "#ff000080", {1, 0, 0, 0.5019608}},
      {"turn", {0, 90, 0}, nullptr},
      {"turn", {30, 45, 60}, nullptr},
      {"turn", {0, -90, 0}, {0, 270, 0}},
      {"color", {255, 128, 0, 64}, "#ff800040"},
      {"color", {1, 2, 3}, "#010203ff"},
      {"color", "#A0B0C0", "#a0b0c0ff"},
      {"mode", "Crazy", nullptr},
      {"icon", "Sprites/Gem", nullptr},
      {"icon", nullptr, nullptr},
      {"sprite", "Sprites/Coin", nullptr},
      {"counts", {1, 2, 3}, nullptr},
      {"names", {"a", "b"}, nullptr},
      {"points", {{1, 2, 3}, {4, 5, 6}}, nullptr},
      {"modes", {"Fast", "Slow"}, nullptr},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input.dump());
    engine::LogCapture log;
    // A braced list of pairs that start with a string becomes a JSON object, here with the one key
    // c.field.
    KindsProbe* probe = Probe(json{{c.field, c.input}});
    ASSERT_NE(probe, nullptr);
    // The streamed part runs only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
    const json dump = engine::DumpObject(probe->GetGameObject())["components"][0];
    // A case whose input is itself null works as well, since both choices are then null.
    const json expected = c.dumped.is_null() ? c.input : c.dumped;
    // Lists of numbers get a tolerance, as angles and color channels pass through floating-point
    // conversions. The size test comes before expected[0] so that an empty list is not indexed.
    if (expected.is_array() && expected.size() > 0 && expected[0].is_number()) {
      // Stops the test on a length mismatch, before the loop indexes the dump by the expected
      // size.
      ASSERT_EQ(dump[c.field].size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(dump[c.field][i].get<double>(), expected[i].get<double>(), 1e-5);
    } else {
      // Exact even for single numbers: a speed of 0.1 must dump as 0.1, not as the 0.10000000149
      // that widening a float to double would give.
      EXPECT_EQ(dump[c.field], expected);
    }
    // The dump reads back to the same value.
    KindsProbe* again = Probe(json{{c.field, dump[c.field]}});
    // No tolerance here, even for lists: the dumped form must reproduce itself. A yaw of -90 dumps
    // as 270, and 270 must then dump as 270 again.
    EXPECT_EQ(engine::DumpObject(again->GetGameObject())["components"][0][c.field], dump[c.field]);
  }
}

// Checks the C++ members rather than a dump, so a reader and a dumper that made the same mistake
// could not hide it from each other.
TEST_F(FieldKinds, ValuesReachTheComponent) {
  KindsProbe* p = Probe(json::parse(R"({
    "flag": true, "count": 9, "speed": 2.5, "label": "x", "offset": [1, 2, 3],
    "tint": "#00ff00", "turn": [0, 90, 0], "color": "#10203040", "mode": "Fast",
    "icon": "Sprites/Gem", "sprite": "Sprites/Coin", "counts": [4], "modes": ["Crazy"]})"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, 9);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "x");
  EXPECT_EQ(p->offset, glm::vec3(1, 2, 3));
  // Six hex digits leave the alpha at 1.
  EXPECT_EQ(p->tint, glm::vec4(0, 1, 0, 1));
  const glm::vec3 turned = p->turn * glm::vec3(0, 0, 1);  // a yaw of +90 turns +z to +x
  EXPECT_NEAR(turned.x, 1.f, 1e-5f);
  EXPECT_EQ(p->color, (engine::Color32{0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(p->mode, Mode::Fast);
  // The icon field holds the path as text, while the sprite field points to an object that carries
  // that name.
  EXPECT_EQ(p->icon.path, "Sprites/Gem");
  ASSERT_NE(p->sprite, nullptr);
  EXPECT_EQ(p->sprite->name, "Sprites/Coin");
  EXPECT_EQ(p->counts, std::vector<int>{4});
  EXPECT_EQ(p->modes, std::vector<Mode>{Mode::Crazy});
}

// The defaults checked here are the ones the messages in the next test quote, such as 3 for count
// and 90 for speed; a changed default has to be updated in both.
TEST_F(FieldKinds, FieldsNotInTheFileKeepTheirDefaults) {
  KindsProbe* p = Probe(json::object());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 3);
  EXPECT_FLOAT_EQ(p->speed, 90.f);
  EXPECT_EQ(p->label, "none");
  EXPECT_EQ(p->size, glm::vec2(1, 2));
}

struct BadValue {
  const char* field;
  json input;
  const char* message;  // after "Content: [Resources/Test.json] /components/0/"
};

TEST_F(FieldKinds, WrongShapesKeepTheDefaultAndSaySo) {
  // Three rules are covered. A value of the wrong type falls back to the field's default. A whole
  // number outside the range moves to the nearest bound, so 11 becomes 10 and not the default 3. A
  // bad list item gets a plain value of its own, 0 or the first mode, and the message points to
  // its index.
  const BadValue cases[] = {
      {"speed", "fast", "speed: expected a number, got \"fast\"; using the default 90"},
      {"flag", 1, "flag: expected true or false, got 1; using the default false"},
      {"count", 1.5, "count: expected a whole number in 0..10, got 1.5; using the default 3"},
      {"count", 11, "count: 11 is out of range 0..10; using 10"},
      {"label", 5, "label: expected a string, got 5; using the default \"none\""},
      {"offset", {1, 2}, "offset: expected [x, y, z], got [1,2]; using the default [0,0,0]"},
      {"turn", "up",
       "turn: expected Euler degrees [x, y, z], got \"up\"; using the default [0,0,0]"},
      {"color",
       {256, 0, 0},
       "color: expected [r, g, b, a] with 0..255 channels or \"#rrggbb[aa]\", "
       "got [256,0,0]; using the default \"#ffffffff\""},
      {"color", "#12345",
       "color: expected [r, g, b, a] with 0..255 channels or \"#rrggbb[aa]\", "
       "got \"#12345\"; using the default \"#ffffffff\""},
      {"mode", "Quick",
       "mode: expected one of Slow, Fast, Crazy, got \"Quick\"; using the default \"Slow\""},
      {"icon", "Icons/Gem", "icon: no TestSprite named \"Icons/Gem\"; using the default null"},
      {"sprite", "Icons/Gem",
       "sprite: expected the name of a TestSprite, or null, got \"Icons/Gem\"; "
       "using the default null"},
      {"counts", 4,
       "counts: expected a list, each item a whole number in 0..10, got 4; using the "
       "default []"},
      {"counts",
       {1, "two", 30},
       "counts/1: expected a whole number in 0..10, got \"two\"; using 0"},
      {"modes",
       {"Fast", "Slowest"},
       "modes/1: expected one of Slow, Fast, Crazy, got \"Slowest\"; using \"Slow\""},
  };
  for (const BadValue& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.input.dump());
    engine::LogCapture log;
    KindsProbe* probe = Probe(json{{c.field, c.input}});
    ASSERT_NE(probe, nullptr);
    // At least one entry, not exactly one: the list {1, "two", 30} is also reported for its 30.
    // The expected text is that of the first entry.
    ASSERT_GE(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              std::string("Content: [Resources/Test.json] /components/0/") + c.message);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
  }
}

TEST_F(FieldKinds, BadListItemsKeepTheirPlaceAndOutOfRangeNumbersAreClamped) {
  engine::LogCapture log;
  KindsProbe* p = Probe(json{{"counts", {1, "two", 30}}, {"count", -4}});
  ASSERT_NE(p, nullptr);
  // The 1 stays, "two" becomes 0 and 30 is clamped to 10. The bad item is replaced and not
  // removed, so the items after it keep their index.
  EXPECT_EQ(p->counts, (std::vector<int>{1, 0, 10}));
  EXPECT_EQ(p->count, 0);
  // One error each for "two", for 30 and for the count of -4.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

}  // namespace

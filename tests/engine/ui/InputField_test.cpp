/*
 * Drives a text field with taps, typed text and keys, and checks its text, its focus and the
 * change and end-of-edit events it raises. A shared scene builds the field and records both events
 * in order, so a test queues input, steps a frame and compares the lists.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing_support::UiTestScene;

// The listeners capture this, so a FieldScene must stay where it was constructed.
struct FieldScene : UiTestScene {
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes;
  std::vector<std::string> ends;

  FieldScene() {
    RectTransform* box = Widget("Feedback", nullptr, {0, 200}, {800, 300});
    // An image catches presses and a label does not, so the box has an Image for the taps to land
    // on.
    box->GetGameObject()->AddComponent<Image>();
    shown = Widget("Text", box->GetTransform(), {0, 0}, {780, 280})
                ->GetGameObject()
                ->AddComponent<Text>();
    hint = Widget("Placeholder", box->GetTransform(), {0, 0}, {780, 280})
               ->GetGameObject()
               ->AddComponent<Text>();
    field = box->GetGameObject()->AddComponent<InputField>();
    field->textComponent = shown;
    field->placeholder = hint;
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }
};

TEST(InputField, TypesOnlyAfterAClickAndKeepsToItsLimit) {
  FieldScene s;
  s.field->characterLimit = 4;
  Input::TypeText("ignored");
  s.Step();
  EXPECT_EQ(s.field->GetText(), "");

  s.Tap({0, 200});
  EXPECT_TRUE(s.field->IsFocused());
  Input::TypeText("h\xC3\xA9llo");  // "héllo": five characters, six bytes
  s.Step();
  EXPECT_EQ(s.field->GetText(), "h\xC3\xA9ll");
  for (int i = 0; i < 3; ++i) {  // the third takes the two-byte character whole
    Input::KeyDown(Key::Backspace);
    Input::KeyUp(Key::Backspace);
  }
  s.Step();
  EXPECT_EQ(s.field->GetText(), "h");
  // The typed text raises one change, already cut to four characters, and each Backspace raises
  // its own, even with all three in one frame.
  EXPECT_EQ(s.changes, (std::vector<std::string>{"h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h"}));
  s.Step();
  EXPECT_EQ(s.shown->text, "h");
  EXPECT_FALSE(s.hint->Enabled()) << "the placeholder hides once there is text";

  Input::KeyDown(Key::Enter);
  s.Step();
  EXPECT_FALSE(s.field->IsFocused());
  EXPECT_EQ(s.ends, (std::vector<std::string>{"h"}));
}

TEST(InputField, APressElsewhereEndsTheEdit) {
  FieldScene s;
  s.field->multiLine = true;
  s.Tap({0, 200});
  Input::TypeText("a\nb");
  Input::KeyDown(Key::Enter);  // a new line, not the end
  s.Step();
  EXPECT_EQ(s.field->GetText(), "a\nb\n");
  EXPECT_TRUE(s.field->IsFocused());
  // The box spans y 50 to 350, so this press falls outside it.
  s.Tap({0, -600});
  EXPECT_FALSE(s.field->IsFocused());
  EXPECT_EQ(s.ends, (std::vector<std::string>{"a\nb\n"}));
}

}  // namespace
}  // namespace engine

#pragma once
/// InputField: a line (or block) of text the player types. A click focuses it; while it is
/// focused the characters the app feeds (Input::TypeText, Backspace, Enter) edit it; a
/// press elsewhere, Enter on a single line, or disabling it ends the edit. It shows its
/// text in `textComponent` and shows `placeholder` while the text is empty.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

template <class T>
class TypeDescriptor;

class Text;

class InputField : public Selectable {
 public:
  const char* TypeName() const override { return "InputField"; }
  /// Its content fields (UiContent.cpp).
  static void Describe(TypeDescriptor<InputField>& d);

  /// Most characters (Unicode code points) it holds; 0: no limit.
  int characterLimit = 0;
  bool multiLine = false;   ///< Enter starts a new line instead of ending the edit
  Ref<Text> textComponent;  ///< shows the text
  Ref<Text> placeholder;    ///< shown (enabled) only while the text is empty
  UiEvent<const std::string&> onValueChanged;  ///< after every change of the text
  UiEvent<const std::string&> onEndEdit;       ///< when a focused edit ends

  const std::string& GetText() const { return text_; }
  /// Replaces the text (cut to the limit); runs onValueChanged when it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool IsFocused() const { return focused_; }
  /// Focuses it (ending the edit of any other field); refused when not interactable.
  void ActivateInputField();
  /// Ends the edit (runs onEndEdit) if it is focused.
  void DeactivateInputField();

  /// Typed characters (UTF-8): appended up to the limit; control characters are dropped,
  /// a line break only kept on a multi-line field. Ignored unless focused.
  void AppendText(std::string_view utf8);
  /// Removes the last character. Ignored unless focused.
  void Backspace();
  /// Enter: a new line on a multi-line field, else the end of the edit.
  void Submit();

  void UpdateVisualState() override;
  void OnPointerClick(const PointerEventData& data) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Change(std::string text, bool notify);

  std::string text_;
  bool focused_ = false;
};

/// Number of Unicode code points in UTF-8 text.
int Utf8Length(std::string_view text);
/// The first `count` code points of UTF-8 text.
std::string_view Utf8Prefix(std::string_view text, int count);

}  // namespace engine

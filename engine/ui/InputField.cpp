/*
 * Holds the text as UTF-8 and lets the player edit it at its end. Setters, typing and backspace
 * pass through Change, which applies the limit, refreshes the shown text and then notifies if
 * asked. Focus is kept twice, in focused_ and in the PointerRouter, so activating, ending and
 * destroying must update both.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx; other bytes start a character.
  return (c & 0xC0) == 0x80;
}

}  // namespace

int Utf8Length(std::string_view text) {
  int n = 0;
  for (const char c : text) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

std::string_view Utf8Prefix(std::string_view text, int count) {
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text[i]))) continue;
    // Tested before counting, so the cut falls where the next character starts: C3 A9 61 with
    // count 1 keeps two bytes.
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

void InputField::SetText(std::string_view text) {
  Change(std::string(text), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  Change(std::string(text), false);
}

void InputField::Change(std::string text, bool notify) {
  if (characterLimit > 0 && Utf8Length(text) > characterLimit)
    text = std::string(Utf8Prefix(text, characterLimit));
  // Unchanged text, such as after typing at the limit, triggers no event.
  if (text == text_) return;
  text_ = std::move(text);
  UpdateVisualState();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  UiSystem* ui = UiSystem::Current();
  if (ui != nullptr) ui->Router().SetFocus(this);  // ends the other field's edit first
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a listener that ends the edit again finds it already over and onEndEdit runs
  // once.
  focused_ = false;
  if (UiSystem* ui = UiSystem::Current()) ui->Router().ClearFocus(this);
  onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view utf8) {
  if (!focused_) return;
  std::string next = text_;
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r') continue;
    if (c == '\n' && !multiLine) continue;
    if (u < 0x20 && c != '\n' && c != '\t') continue;
    if (u == 0x7F) continue;
    next.push_back(c);
  }
  // Characters past the limit are dropped whole (never half a UTF-8 sequence).
  Change(std::move(next), true);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back to the first byte of the last character: 61 C3 A9 is cut to 61.
  size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  Change(text_.substr(0, end), true);
}

void InputField::Submit() {
  if (!focused_) return;
  if (multiLine)
    AppendText("\n");
  else
    DeactivateInputField();
}

void InputField::UpdateVisualState() {
  Selectable::UpdateVisualState();
  if (Text* shown = textComponent.Get()) {
    if (shown->text != text_) shown->text = text_;
  }
  if (Text* hint = placeholder.Get(); hint != nullptr && hint->Enabled() != text_.empty())
    hint->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
  ActivateInputField();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnDestroy() {
  // Unlike OnDisable, this drops the focus without running onEndEdit.
  if (focused_) {
    focused_ = false;
    if (UiSystem* ui = UiSystem::Current()) ui->Router().ClearFocus(this);
  }
}

}  // namespace engine

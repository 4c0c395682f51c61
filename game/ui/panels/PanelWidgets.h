#pragma once
/// PanelWidgets: the few widget chores every dialog repeats, written once: showing and hiding
/// referenced objects, writing labels, binding a button to a member operation, and asking for
/// a rewarded video whose completion reaches the dialog only while it still exists.
/// Every helper skips a reference that is not set or no longer live (a template without that
/// widget), so a dialog never touches a destroyed object.

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdsManager.h"

namespace stackrunner::panel {

/// Shows or hides a referenced object.
inline void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

/// Shows or hides the object a referenced widget sits on.
template <class W>
void ShowObjectOf(const engine::Ref<W>& widget, bool shown) {
  if (W* w = widget.Get()) w->GetGameObject()->SetActive(shown);
}

/// Writes a label.
inline void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.Get()) t->text = std::move(text);
}

/// Makes a button run `action` of `owner` on every click; the listener is dropped with the
/// owner, so a button that outlives its dialog never calls into it.
template <class T>
void Bind(const engine::Ref<engine::Button>& button, T* owner, void (T::*action)()) {
  if (engine::Button* b = button.Get())
    b->onClick.AddListener(owner, [owner, action] { (owner->*action)(); });
}

/// Requests a rewarded video whose completion runs `action` of `owner`, if `owner` still
/// exists then and is not being closed. Nothing happens without a live AdsManager.
template <class T>
void RequestVideo(T* owner, void (T::*action)()) {
  if (!AdsManager::instance.IsLive()) return;
  AdsManager::instance->ShowRewardBasedVideo([self = engine::Ref<T>(owner), action] {
    T* live = self.Get();
    if (live != nullptr && !live->IsDestroying()) (live->*action)();
  });
}

}  // namespace stackrunner::panel

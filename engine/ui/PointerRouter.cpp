// PointerRouter: how pointer events reach the interface.
//
// Requirements
// - Press, release and click go to the topmost interactable widget under the pointer, as
//   drawn: root canvases by sorting order, later siblings over earlier ones, children over
//   their parent. Only active objects and enabled components take part.
// - Any graphic with raycastTarget catches a press, whether or not it handles pointers: a
//   backdrop image shields the buttons below it. Labels (Text) do not by default.
// - A click is a press and a release on the same widget. A widget that is not interactable
//   does not fire, but still catches the press (nothing below it gets it).
// - Widgets work at any time scale: routing reads no game time.
// - Other components on a widget's object (press feedback) get the same calls through
//   IPointerHandler.
//
// Algorithm
// - Down: UiSystem::Raycast finds the topmost raycast target (laying out first, so a panel
//   opened by an earlier event of the same frame is already there). The press target is
//   that object or its nearest ancestor with an enabled IPointerHandler (a caption or icon
//   inside a button presses the button). Every enabled handler on the target gets
//   OnPointerDown, in component order. A focused input field other than the target loses
//   the keyboard.
// - Move: the press target gets OnDrag with the movement, wherever the pointer is.
// - Up: the press target gets OnPointerUp; then, when the release point's press target is
//   the same object, OnPointerClick.
// - Each pointer id is a separate press (multi-touch); a second Down for a held id first
//   releases the old press without a click.
// - Targets are held as Ref: a widget destroyed during a press gets nothing more. Handlers
//   may open, close or destroy widgets; the component list is read by index and the
//   target's liveness is checked before each call.

#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

bool HasHandler(const GameObject& object) {
  for (const auto& c : object.Components())
    if (dynamic_cast<const IPointerHandler*>(c.get()) != nullptr && c->IsActiveAndEnabled())
      return true;
  return false;
}

// Calls `call` on every enabled pointer handler of `target`, in component order.
template <class Call>
void Dispatch(GameObject* target, Call call) {
  if (target == nullptr) return;
  const Ref<GameObject> live(target);
  const size_t count = target->Components().size();  // handlers added meanwhile wait
  for (size_t i = 0; i < count && i < target->Components().size(); ++i) {
    if (!live.IsLive()) return;
    Component* c = target->Components()[i].get();
    auto* handler = dynamic_cast<IPointerHandler*>(c);
    if (handler != nullptr && c->IsActiveAndEnabled()) call(*handler);
  }
}

}  // namespace

PointerRouter::PointerRouter(UiSystem& ui) : ui_(ui) {
  presses_.reserve(4);
}

GameObject* PointerRouter::HandlerFor(GameObject* hit) {
  for (Transform* t = hit != nullptr ? hit->GetTransform() : nullptr; t != nullptr; t = t->Parent())
    if (HasHandler(*t->GetGameObject())) return t->GetGameObject();
  return nullptr;
}

PointerRouter::Press* PointerRouter::Find(int id) {
  for (Press& p : presses_)
    if (p.id == id) return &p;
  return nullptr;
}

GameObject* PointerRouter::PressTarget(int id) const {
  for (const Press& p : presses_)
    if (p.id == id) return p.target.Get();
  return nullptr;
}

PointerRouter::PressResult PointerRouter::PointerDown(int id, const glm::vec2& screenPoint) {
  if (Press* old = Find(id)) {
    // A lost release: end that press quietly.
    const Press ended = *old;
    std::erase_if(presses_, [id](const Press& p) { return p.id == id; });
    PointerEventData data{id,         ended.position,     ended.pressPosition,
                          {0.f, 0.f}, ended.target.Get(), nullptr};
    Dispatch(ended.target.Get(), [&](IPointerHandler& h) { h.OnPointerUp(data); });
  }

  const UiRaycastHit hit = ui_.Raycast(screenPoint);
  GameObject* target = HandlerFor(hit.object);
  if (InputField* field = focused_.Get(); field != nullptr && field->GetGameObject() != target)
    field->DeactivateInputField();

  presses_.push_back(Press{id, Ref<GameObject>(target), screenPoint, screenPoint});
  PointerEventData data{id, screenPoint, screenPoint, {0.f, 0.f}, target, hit.object};
  Dispatch(target, [&](IPointerHandler& h) { h.OnPointerDown(data); });
  return PressResult{hit.object, target};
}

void PointerRouter::PointerMove(int id, const glm::vec2& screenPoint) {
  Press* press = Find(id);
  if (press == nullptr || press->position == screenPoint) return;
  const glm::vec2 delta = screenPoint - press->position;
  press->position = screenPoint;
  GameObject* target = press->target.Get();
  PointerEventData data{id, screenPoint, press->pressPosition, delta, target, nullptr};
  Dispatch(target, [&](IPointerHandler& h) { h.OnDrag(data); });
}

void PointerRouter::PointerUp(int id, const glm::vec2& screenPoint) {
  Press* found = Find(id);
  if (found == nullptr) return;
  const Press press = *found;
  std::erase_if(presses_, [id](const Press& p) { return p.id == id; });

  GameObject* target = press.target.Get();
  PointerEventData data{id,     screenPoint, press.pressPosition, screenPoint - press.position,
                        target, nullptr};
  Dispatch(target, [&](IPointerHandler& h) { h.OnPointerUp(data); });
  if (!press.target.IsLive()) return;

  const UiRaycastHit hit = ui_.Raycast(screenPoint);
  data.hitObject = hit.object;
  if (HandlerFor(hit.object) == target)
    Dispatch(target, [&](IPointerHandler& h) { h.OnPointerClick(data); });
}

void PointerRouter::SetFocus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  focused_ = field;
  if (old != nullptr) old->DeactivateInputField();
}

void PointerRouter::ClearFocus(InputField* field) {
  if (focused_.Get() == field) focused_.Reset();
}

void PointerRouter::TypeText(std::string_view utf8) {
  if (InputField* field = focused_.Get()) field->AppendText(utf8);
}

void PointerRouter::Backspace() {
  if (InputField* field = focused_.Get()) field->Backspace();
}

void PointerRouter::Submit() {
  if (InputField* field = focused_.Get()) field->Submit();
}

}  // namespace engine

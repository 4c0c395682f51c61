/// NotiRW: the toast.
///
/// Three elements, each a widget of its own: the amount `txtNum` and its icon `imgRw` (a
/// reward toast) and the message `txtContent` (a text toast). At rest an element is hidden,
/// opaque white, at (restX, 0, 0) in its parent's layout units.
///
/// Showing an element: it is first put back to rest, which also stops its running tweens
/// without their completion steps (so an earlier toast's "back to rest" cannot hide the new
/// one); then it is filled, shown, and two tweens start from rest:
/// - the rise: local position + (0, 650, 0) over 1.5 s, quartic ease-out, real time;
/// - the fade: colour to white with alpha 200/255 over 2 s in game time; its completion puts
///   the element back to rest.
/// So a toast lasts 2 s of game time and stays up while the game is paused. The reward and
/// the message use different elements and can show together.

#include "game/ui/NotiRW.h"

#include <functional>
#include <string>

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Color.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace stackrunner {

void NotiRW::Start() {
  instance.Take(this);
}

void NotiRW::SetLastSibling() {
  GetTransform()->SetAsLastSibling();
}

void NotiRW::ToRest(engine::Graphic* element, float restX) {
  if (element == nullptr) return;
  engine::GameObject* object = element->GetGameObject();
  element->color = engine::kWhite;
  object->GetTransform()->SetLocalPosition(glm::vec3(restX, 0.f, 0.f));
  engine::Tween::Kill(object);
}

void NotiRW::Rise(engine::Graphic* element, float restX) {
  if (element == nullptr) return;
  engine::GameObject* object = element->GetGameObject();
  engine::Transform* transform = object->GetTransform();
  object->SetActive(true);
  const glm::vec3 from = transform->LocalPosition();
  engine::Tween::MoveLocal(transform, from + glm::vec3(0.f, kRise, 0.f), kRiseSeconds)
      .SetEase(engine::Ease::OutQuart)
      .SetUpdate(true);
  // The completion captures a Ref: it only runs while the element lives anyway (the tween
  // belongs to it), but the Ref keeps that obvious.
  engine::Ref<engine::Graphic> ref(element);
  const engine::Color faded{1.f, 1.f, 1.f, kFadeAlpha / 255.f};
  engine::Tween::WidgetColor(element, faded, kFadeSeconds).OnComplete([ref, restX] {
    engine::Graphic* g = ref.Get();
    if (g == nullptr) return;
    ToRest(g, restX);
    g->GetGameObject()->SetActive(false);
  });
}

void NotiRW::ShowRW(int type, int num) {
  SetLastSibling();
  engine::Text* amount = txtNum.Get();
  engine::Image* icon = imgRw.Get();
  ToRest(amount, kNumRestX);
  ToRest(icon, kIconRestX);
  if (amount != nullptr) amount->text = "+" + std::to_string(num);
  if (icon != nullptr) {
    if (type >= 0 && type < static_cast<int>(spritesRW.size())) {
      icon->sprite = spritesRW[static_cast<size_t>(type)];
    } else {
      engine::Log::Warning("NotiRW: [spritesRW] no reward icon for type " + std::to_string(type) +
                           ", keeping the icon as it is");
    }
  }
  Rise(amount, kNumRestX);
  Rise(icon, kIconRestX);
}

void NotiRW::ShowText(const std::string& s) {
  SetLastSibling();
  engine::Text* content = txtContent.Get();
  ToRest(content, kContentRestX);
  if (content != nullptr) content->text = s;
  Rise(content, kContentRestX);
}

void NotiRW::Describe(engine::TypeDescriptor<NotiRW>& d) {
  d.Field("txtNum", &NotiRW::txtNum);
  d.Field("txtContent", &NotiRW::txtContent);
  d.Field("imgRw", &NotiRW::imgRw);
  d.Field("spritesRW", &NotiRW::spritesRW);
}

}  // namespace stackrunner

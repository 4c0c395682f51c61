/*
 * Turns one referenced object on or off on request; without a live `ImgRedFlag` the call does
 * nothing.
 */
#include "game/ui/ImageCheckPoint.h"

#include "engine/content/TypeDescriptor.h"
#include "engine/core/GameObject.h"

namespace stackrunner {

void ImageCheckPoint::OnOffRedFlag(bool onOff) {
  if (engine::GameObject* flag = ImgRedFlag.Get()) flag->SetActive(onOff);
}

void ImageCheckPoint::Describe(engine::TypeDescriptor<ImageCheckPoint>& d) {
  d.Field("ImgRedFlag", &ImageCheckPoint::ImgRedFlag);
}

}  // namespace stackrunner

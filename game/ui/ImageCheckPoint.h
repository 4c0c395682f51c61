#pragma once
/// ImageCheckPoint: one checkpoint flag of the road bar; its red flag shows once the runner
/// has reached the checkpoint.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class GameObject;
}  // namespace engine

namespace stackrunner {

class ImageCheckPoint : public engine::Component {
 public:
  const char* TypeName() const override { return "ImageCheckPoint"; }

  /// Editor: the red flag image, shown once the checkpoint has been reached.
  engine::Ref<engine::GameObject> ImgRedFlag;

  /// Shows the red flag when `onOff`, hides it otherwise.
  void OnOffRedFlag(bool onOff);

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<ImageCheckPoint>& d);
};

}  // namespace stackrunner

#pragma once
/// CommonOnScreenControl: a marker component of the interface templates, with no fields and
/// no behaviour.

#include "engine/core/Component.h"

namespace stackrunner {

class CommonOnScreenControl : public engine::Component {
 public:
  const char* TypeName() const override { return "CommonOnScreenControl"; }
};

}  // namespace stackrunner

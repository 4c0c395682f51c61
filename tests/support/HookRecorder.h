#pragma once
// A component that writes every hook call into a shared journal, for frame-order tests.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

class HookRecorder : public engine::Component {
 public:
  HookRecorder(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_.push_back(label_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string label_;
};

}  // namespace testing_support

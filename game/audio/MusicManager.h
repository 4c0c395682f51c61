#pragma once
/// MusicManager: holds the background music sources (they start and loop as the content sets
/// them up) and makes them follow the music volume saved under "MusicVolume" (1.0 when
/// absent): at start, and whenever the stored value changes (the settings and pause sliders
/// store it). Each source plays at its authored volume times the saved music volume.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeDescriptor;
class AudioSource;
}  // namespace engine

namespace stackrunner {

class MusicManager : public engine::Component {
 public:
  const char* TypeName() const override { return "MusicManager"; }

  /// The live music holder: the first MusicManager to start.
  static inline engine::InstanceSlot<MusicManager> instance;

  /// Editor: the background music sources.
  std::vector<engine::Ref<engine::AudioSource>> audioBG;

  /// Pauses every source of audioBG, in order.
  void PauseBGMusic();
  /// Resumes every source of audioBG, in order, from where it was paused.
  void UnPauseBGMusic();
  /// Some source of audioBG is playing (not paused, not stopped).
  bool IsPlaying() const;
  /// Applies the saved "MusicVolume" to every source now (the sliders may call it; Update
  /// also notices a changed value on the next frame).
  void SetVolume();

  /// Declares the editor fields for content.
  static void Describe(engine::TypeDescriptor<MusicManager>& d);

  /// Becomes `instance` when none is live; remembers the authored volumes; SetVolume.
  void Start() override;
  /// Follows a changed "MusicVolume".
  void Update() override;

 private:
  std::vector<float> authoredVolume_;  // per audioBG entry, taken at Start
  float appliedVolume_ = -1.f;         // the saved value last applied
};

}  // namespace stackrunner

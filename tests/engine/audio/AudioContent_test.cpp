/*
 * Takes an audio source's fields through the content system: JSON values are checked, applied to a
 * component made from its registered type, and one is dumped back. Problems go through a sink into
 * a list, so the test can count them and see which field each one points at.
 */
#include "engine/audio/AudioContent.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentProblem.h"
#include "engine/content/RefScope.h"

namespace engine {
namespace {

using Json = nlohmann::json;

TEST(AudioContent, SourceFieldsReadClipsByNameAndLimitVolume) {
  ComponentRegistry registry;
  RegisterAudioContent(registry);
  auto coin = AudioSynth(0.1f).Add(SynthTone{.startHz = 988.f}).Build("Sounds/CoinTest");
  // The clip field finds names in the shared library, so the clip has to be added before the
  // values are checked.
  AudioClipLibrary::Shared().Add(coin);

  const ComponentType* type = registry.Find("AudioSource");
  ASSERT_NE(type, nullptr);
  std::unique_ptr<Component> c = type->Create();
  std::vector<ContentProblem> problems;
  const ProblemSink sink = CollectProblems(problems);
  const Json file = {{"clip", "Sounds/CoinTest"}, {"volume", 1.5}, {"pitch", 1.25}, {"loop", true},
                     {"playOnAwake", false},      {"mute", false}};
  for (const auto& [key, value] : file.items()) {
    const FieldInfo* field = type->FindField(key);
    ASSERT_NE(field, nullptr) << key;
    // Check gives a value to apply or nothing. A volume of 1.5 is reported and still yields 1,
    // which is why the source ends up changed although there is a problem.
    if (auto checked = field->Check(value, {"music.json", "/" + key, &sink, &type->Prototype()}))
      field->Apply(*c, *checked, RefScope());
  }
  auto* source = static_cast<AudioSource*>(c.get());
  EXPECT_EQ(source->clip, coin);
  EXPECT_FLOAT_EQ(source->volume, 1.f) << "clamped to 0..1";
  EXPECT_FLOAT_EQ(source->pitch, 1.25f);
  EXPECT_TRUE(source->loop);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].pointer, "/volume");
  EXPECT_EQ(type->FindField("clip")->Dump(*c, RefScope()), "Sounds/CoinTest");

  // Emptied so that the count below covers the unknown clip name alone.
  problems.clear();
  type->FindField("clip")->Check("Sounds/Nothing", {"music.json", "/clip", &sink, nullptr});
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].pointer, "/clip");
}

}  // namespace
}  // namespace engine

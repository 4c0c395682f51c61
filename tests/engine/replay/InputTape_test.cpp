// The input tape: what goes in before a frame comes back out the same, bit for bit, and a
// damaged stream ends playback with a message instead of feeding garbage.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/replay/InputTape.h"

namespace {

using engine::InputSystem;
using engine::TapeMark;
using engine::TapeReader;
using engine::TapeWriter;

// One frame as fed: its dt, then what a caller does to the input before stepping.
struct FedFrame {
  float dt;
  void (*feed)(InputSystem&);
};

// A frame's input as the engine would apply it, comparable bit for bit.
struct Seen {
  float dt = 0.f;
  std::vector<std::string> lines;
  bool operator==(const Seen&) const = default;
};

Seen Look(const InputSystem& input, float dt) {
  Seen s;
  s.dt = dt;
  for (const InputSystem::Event& e : input.PendingEvents())
    s.lines.push_back(std::to_string(static_cast<int>(e.type)) + " " + std::to_string(e.id) + " " +
                      std::to_string(std::bit_cast<uint32_t>(e.position.x)) + " " +
                      std::to_string(std::bit_cast<uint32_t>(e.position.y)) + " " +
                      std::to_string(static_cast<int>(e.key)) + " " +
                      std::string(input.PendingText().substr(e.textBegin, e.textLength)));
  for (const InputSystem::Override& o : input.AxisOverrides())
    s.lines.push_back("axis " + o.name + " " + std::to_string(std::bit_cast<uint32_t>(o.value)));
  return s;
}

TEST(InputTape, EveryKindOfInputComesBackBitForBit) {
  const std::vector<FedFrame> frames = {
      {1.f / 60.f, [](InputSystem&) {}},  // quiet frames, a run of them
      {1.f / 60.f, [](InputSystem&) {}},
      {1.f / 60.f,
       [](InputSystem& i) {
         i.PointerDown(0, {540.f, 300.f});
       }},  // on the grid
      {0.0167f,
       [](InputSystem& i) {
         i.PointerMove(0, {541.125f, 299.5f});
       }},
      {0.0171f,
       [](InputSystem& i) {
         i.PointerMove(0, {541.3333f, 12.0001f});
       }},  // off it
      {0.0171f,
       [](InputSystem& i) {
         i.PointerMove(0, {-20.f, 4000.f});
       }},  // back on
      {0.0171f,
       [](InputSystem& i) {
         i.PointerUp(0, {-20.f, 4000.f});
         i.PointerDown(3, {100.f, 100.f});  // a second finger in the same frame
       }},
      {0.02f,
       [](InputSystem& i) {
         i.KeyDown(engine::Key::Left);
         i.TypeText("héllo");
         i.KeyUp(engine::Key::Left);
       }},
      {0.02f, [](InputSystem& i) { i.SetAxisOverride("Horizontal", 0.123456789f); }},
      {0.02f, [](InputSystem&) {}},  // the override held: nothing to write
      {0.02f, [](InputSystem& i) { i.SetAxisOverride("Horizontal", -1.f); }},
      {0.02f, [](InputSystem& i) { i.SetAxisOverride("Vertical", 0.5f); }},
      {std::numeric_limits<float>::denorm_min(),
       [](InputSystem& i) { i.ClearAxisOverride("Horizontal"); }},
      {0.f, [](InputSystem& i) { i.ClearAxisOverrides(); }},
  };

  engine::Engine recording;
  InputSystem& in = *recording.GetSystem<InputSystem>();
  TapeWriter writer;
  std::vector<Seen> fed;
  for (size_t f = 0; f < frames.size(); ++f) {
    frames[f].feed(in);
    if (f == 4) writer.Mark({7, -123456});
    fed.push_back(Look(in, frames[f].dt));
    writer.BeforeStep(in, frames[f].dt);
    recording.Step(frames[f].dt);
  }
  const std::vector<uint8_t> bytes = writer.Bytes();
  EXPECT_EQ(writer.Frames(), static_cast<long>(frames.size()));

  engine::Engine playing;
  InputSystem& out = *playing.GetSystem<InputSystem>();
  TapeReader reader(bytes);
  std::vector<TapeMark> marks;
  for (size_t f = 0; f < frames.size(); ++f) {
    const std::optional<float> dt =
        reader.FeedNext(out, [&](const TapeMark& m) { marks.push_back(m); });
    ASSERT_TRUE(dt) << "frame " << f << ": " << reader.Error();
    EXPECT_EQ(Look(out, *dt), fed[f]) << "frame " << f;
    playing.Step(*dt);
  }
  EXPECT_FALSE(reader.FeedNext(out, nullptr));
  EXPECT_TRUE(reader.Error().empty());
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].kind, 7);
  EXPECT_EQ(marks[0].value, -123456);
}

TEST(InputTape, ADamagedStreamStopsWithWhereItBrokeAndNeverFeedsPastIt) {
  engine::Engine e;
  InputSystem& in = *e.GetSystem<InputSystem>();
  TapeWriter writer;
  for (int f = 0; f < 40; ++f) {
    if (f % 3 == 0) in.PointerMove(0, {10.f * f, 20.f + f / 3.f});
    if (f % 7 == 0) in.SetAxisOverride("Horizontal", f / 40.f);
    if (f == 20) in.TypeText("abc");
    writer.BeforeStep(in, f < 20 ? 1.f / 60.f : 0.0169f);
    e.Step(1.f / 60.f);
  }
  const std::vector<uint8_t> whole = writer.Bytes();
  // Every cut of the stream, and every byte flipped to 0xff: playback ends (cleanly at a
  // frame boundary or with an error), never crashes, never runs past the bytes it has.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    for (int flip = 0; flip < 2; ++flip) {
      std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
      if (flip == 1 && cut > 0) bytes[cut - 1] = 0xff;
      engine::Engine p;
      InputSystem& out = *p.GetSystem<InputSystem>();
      TapeReader reader(bytes);
      long frames = 0;
      while (reader.FeedNext(out, nullptr)) {
        ++frames;
        p.Step(1.f / 60.f);
        ASSERT_LE(frames, 40);
      }
      if (!reader.Error().empty()) {
        EXPECT_NE(reader.Error().find("damaged replay stream"), std::string::npos);
      }
    }
  }
}

}  // namespace

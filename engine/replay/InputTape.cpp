// InputTape: the byte stream of a replay's frames.
//
// Format (little-endian; varint = unsigned LEB128, zigzag for signed values)
// - A run of quiet frames (same dt as the frame before, nothing fed, overrides unchanged, no
//   marks): the byte 0x00, then the run's length.
// - Any other frame: a flags byte (0x01 always, 0x02 dt, 0x04 events, 0x08 overrides,
//   0x10 marks), then, in that order, what the flags say:
//   - dt: varint (q << 1) when dt is exactly q / 10000 s (the players step in such ticks),
//     else varint 1 and the float's four bytes;
//   - marks: a count, then per mark its kind byte and its zigzag value;
//   - events: a count, then per event a type byte (the InputSystem's event type; 0x80 set
//     when the position is on the 1/8 pixel grid) and: pointer events the pointer id and the
//     position, as zigzag steps of 1/8 pixel from the last position written or as two raw
//     floats; key events the key; text its length and bytes;
//   - overrides: the whole set, a count, then per axis a name index (one past the known
//     names: a new name follows, length and bytes) and the value's four bytes.
// Floats are written bit for bit, so a played back frame sees exactly the recorded values.

#include "engine/replay/InputTape.h"

#include <bit>
#include <cmath>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

constexpr uint8_t kQuiet = 0x00;
constexpr uint8_t kFrame = 0x01;
constexpr uint8_t kDt = 0x02;
constexpr uint8_t kEvents = 0x04;
constexpr uint8_t kOverrides = 0x08;
constexpr uint8_t kMarks = 0x10;
constexpr uint8_t kOnGrid = 0x80;
constexpr float kDtTicks = 10000.f;
constexpr float kGrid = 8.f;

void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

void PutSigned(std::vector<uint8_t>& out, int64_t v) {
  PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  const uint32_t bits = std::bit_cast<uint32_t>(f);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, std::string_view text) {
  PutVarint(out, text.size());
  out.insert(out.end(), text.begin(), text.end());
}

// The whole number q with q / scale == v exactly, when there is one of a sane size.
std::optional<int64_t> OnGrid(float v, float scale) {
  const float scaled = v * scale;
  if (!std::isfinite(scaled) || std::fabs(scaled) > 16777216.f) return std::nullopt;
  const float q = std::round(scaled);
  if (q / scale != v) return std::nullopt;
  return static_cast<int64_t>(q);
}

bool IsPointer(InputSystem::EventType type) {
  return type == InputSystem::EventType::Down || type == InputSystem::EventType::Move ||
         type == InputSystem::EventType::Up;
}

// Reads the stream; every read says whether the bytes were there.
class Cursor {
 public:
  Cursor(std::span<const uint8_t> bytes, size_t& at) : bytes_(bytes), at_(at) {}
  bool Byte(uint8_t& b) {
    if (at_ >= bytes_.size()) return false;
    b = bytes_[at_++];
    return true;
  }
  bool Varint(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return true;
    }
    return false;
  }
  bool Signed(int64_t& v) {
    uint64_t u = 0;
    if (!Varint(u)) return false;
    v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    return true;
  }
  bool Float(float& f) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      bits |= static_cast<uint32_t>(b) << (8 * i);
    }
    f = std::bit_cast<float>(bits);
    return true;
  }
  bool Text(std::string& s, size_t most) {
    uint64_t n = 0;
    if (!Varint(n) || n > most || n > bytes_.size() - at_) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
    at_ += n;
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t& at_;
};

constexpr size_t kMostText = 4096;
constexpr uint64_t kMostPerFrame = 4096;

}  // namespace

void TapeWriter::FlushQuiet() {
  if (quiet_ == 0) return;
  bytes_.push_back(kQuiet);
  PutVarint(bytes_, static_cast<uint64_t>(quiet_));
  quiet_ = 0;
}

const std::vector<uint8_t>& TapeWriter::Bytes() {
  FlushQuiet();
  return bytes_;
}

void TapeWriter::BeforeStep(const InputSystem& input, float dt) {
  ++frames_;
  const auto& events = input.PendingEvents();

  // The override set as name indices; unchanged sets cost nothing.
  bool overridesChanged = input.AxisOverrides().size() != overrides_.size();
  for (size_t i = 0; i < input.AxisOverrides().size() && !overridesChanged; ++i) {
    const auto& o = input.AxisOverrides()[i];
    overridesChanged =
        names_[static_cast<size_t>(overrides_[i].first)] != o.name ||
        std::bit_cast<uint32_t>(overrides_[i].second) != std::bit_cast<uint32_t>(o.value);
  }
  const bool dtChanged = std::bit_cast<uint32_t>(dt) != std::bit_cast<uint32_t>(dt_);
  if (!dtChanged && events.empty() && !overridesChanged && marks_.empty()) {
    ++quiet_;
    return;
  }
  FlushQuiet();

  uint8_t flags = kFrame;
  if (dtChanged) flags |= kDt;
  if (!events.empty()) flags |= kEvents;
  if (overridesChanged) flags |= kOverrides;
  if (!marks_.empty()) flags |= kMarks;
  bytes_.push_back(flags);

  if (dtChanged) {
    dt_ = dt;
    if (const auto q = OnGrid(dt, kDtTicks); q && *q >= 0) {
      PutVarint(bytes_, static_cast<uint64_t>(*q) << 1);
    } else {
      PutVarint(bytes_, 1);
      PutFloat(bytes_, dt);
    }
  }
  if (!marks_.empty()) {
    PutVarint(bytes_, marks_.size());
    for (const TapeMark& m : marks_) {
      bytes_.push_back(m.kind);
      PutSigned(bytes_, m.value);
    }
    marks_.clear();
  }
  if (!events.empty()) {
    PutVarint(bytes_, events.size());
    const std::string_view text = input.PendingText();
    for (const InputSystem::Event& e : events) {
      const auto type = static_cast<uint8_t>(e.type);
      if (IsPointer(e.type)) {
        const auto qx = OnGrid(e.position.x, kGrid);
        const auto qy = OnGrid(e.position.y, kGrid);
        const bool grid = qx && qy && OnGrid(lastX_, kGrid) && OnGrid(lastY_, kGrid);
        bytes_.push_back(grid ? (type | kOnGrid) : type);
        PutVarint(bytes_, static_cast<uint64_t>(e.id));
        if (grid) {
          PutSigned(bytes_, *qx - *OnGrid(lastX_, kGrid));
          PutSigned(bytes_, *qy - *OnGrid(lastY_, kGrid));
        } else {
          PutFloat(bytes_, e.position.x);
          PutFloat(bytes_, e.position.y);
        }
        lastX_ = e.position.x;
        lastY_ = e.position.y;
      } else if (e.type == InputSystem::EventType::Text) {
        bytes_.push_back(type);
        PutText(bytes_, text.substr(e.textBegin, e.textLength));
      } else {
        bytes_.push_back(type);
        bytes_.push_back(static_cast<uint8_t>(e.key));
      }
    }
  }
  if (overridesChanged) {
    overrides_.clear();
    PutVarint(bytes_, input.AxisOverrides().size());
    for (const auto& o : input.AxisOverrides()) {
      size_t index = 0;
      while (index < names_.size() && names_[index] != o.name) ++index;
      PutVarint(bytes_, index);
      if (index == names_.size()) {
        names_.push_back(o.name);
        PutText(bytes_, o.name);
      }
      PutFloat(bytes_, o.value);
      overrides_.emplace_back(static_cast<int>(index), o.value);
    }
  }
}

std::optional<float> TapeReader::FeedNext(InputSystem& input,
                                          const std::function<void(const TapeMark&)>& onMark) {
  if (!error_.empty()) return std::nullopt;
  if (quiet_ > 0) {
    --quiet_;
    ++frames_;
    return dt_;
  }
  if (at_ >= bytes_.size()) return std::nullopt;
  const size_t start = at_;
  if (!ReadFrame(input, onMark)) {
    error_ = "damaged replay stream at byte " + std::to_string(start) + " (frame " +
             std::to_string(frames_ + 1) + ")";
    return std::nullopt;
  }
  ++frames_;
  return dt_;
}

bool TapeReader::ReadFrame(InputSystem& input, const std::function<void(const TapeMark&)>& onMark) {
  Cursor in(bytes_, at_);
  uint8_t flags = 0;
  if (!in.Byte(flags)) return false;
  if (flags == kQuiet) {
    uint64_t n = 0;
    if (!in.Varint(n) || n == 0) return false;
    quiet_ = static_cast<long>(n - 1);
    return true;
  }
  if ((flags & kFrame) == 0 || (flags & ~0x1f) != 0) return false;

  if (flags & kDt) {
    uint64_t q = 0;
    if (!in.Varint(q)) return false;
    if (q == 1) {
      if (!in.Float(dt_)) return false;
    } else {
      dt_ = static_cast<float>(q >> 1) / kDtTicks;
    }
  }
  uint64_t count = 0;
  if (flags & kMarks) {
    if (!in.Varint(count) || count > kMostPerFrame) return false;
    for (uint64_t i = 0; i < count; ++i) {
      TapeMark mark;
      int64_t value = 0;
      if (!in.Byte(mark.kind) || !in.Signed(value)) return false;
      mark.value = static_cast<int32_t>(value);
      if (onMark) onMark(mark);
    }
  }
  if (flags & kEvents) {
    if (!in.Varint(count) || count > kMostPerFrame) return false;
    std::string text;
    for (uint64_t i = 0; i < count; ++i) {
      uint8_t type = 0;
      if (!in.Byte(type)) return false;
      const bool grid = (type & kOnGrid) != 0;
      const auto kind = static_cast<InputSystem::EventType>(type & ~kOnGrid);
      if (IsPointer(kind)) {
        uint64_t id = 0;
        if (!in.Varint(id) || id > 1000000) return false;
        float x = 0.f, y = 0.f;
        if (grid) {
          int64_t dx = 0, dy = 0;
          if (!in.Signed(dx) || !in.Signed(dy)) return false;
          x = static_cast<float>(std::round(lastX_ * kGrid) + static_cast<float>(dx)) / kGrid;
          y = static_cast<float>(std::round(lastY_ * kGrid) + static_cast<float>(dy)) / kGrid;
        } else if (!in.Float(x) || !in.Float(y)) {
          return false;
        }
        lastX_ = x;
        lastY_ = y;
        const glm::vec2 p{x, y};
        const int pointer = static_cast<int>(id);
        if (kind == InputSystem::EventType::Down) input.PointerDown(pointer, p);
        if (kind == InputSystem::EventType::Move) input.PointerMove(pointer, p);
        if (kind == InputSystem::EventType::Up) input.PointerUp(pointer, p);
      } else if (kind == InputSystem::EventType::Text) {
        if (!in.Text(text, kMostText)) return false;
        input.TypeText(text);
      } else if (kind == InputSystem::EventType::KeyDown || kind == InputSystem::EventType::KeyUp) {
        uint8_t key = 0;
        if (!in.Byte(key) || key >= kKeyCount) return false;
        if (kind == InputSystem::EventType::KeyDown) input.KeyDown(static_cast<Key>(key));
        if (kind == InputSystem::EventType::KeyUp) input.KeyUp(static_cast<Key>(key));
      } else {
        return false;
      }
    }
  }
  if (flags & kOverrides) {
    if (!in.Varint(count) || count > 64) return false;
    overrides_.clear();
    input.ClearAxisOverrides();
    for (uint64_t i = 0; i < count; ++i) {
      uint64_t index = 0;
      if (!in.Varint(index) || index > names_.size()) return false;
      if (index == names_.size()) {
        std::string name;
        if (!in.Text(name, 256)) return false;
        names_.push_back(std::move(name));
      }
      float value = 0.f;
      if (!in.Float(value)) return false;
      input.SetAxisOverride(names_[index], value);
      overrides_.emplace_back(static_cast<int>(index), value);
    }
  }
  return true;
}

}  // namespace engine

/// SoundBank: how the game's clips are made.
///
/// Every sound is built from the engine's synthesiser (engine/audio/AudioSynth.h) out of a
/// few soft tones: triangle and sine waves (no harsh square or saw leads), attacks of a few
/// milliseconds (no clicks), short decays, and a final Normalize so effects sit at a similar
/// loudness below full scale. Pickups rise in pitch, losses fall; pitches come from the C
/// major scale so effects never clash with the music.
///
/// The music is 16 bars at 120 beats per minute (32 s) in C major over the progression
/// C - G - Am - F (one chord a bar): a soft pad, a plucked bass on beats 1 and 3, an
/// eighth-note arpeggio, a gentle kick, snare and hat, and a melody from bar 5 on. It is built
/// with WrapAround so the tails of the last bar continue at the start: the loop has no seam.
/// The music is built at 22050 Hz (half the effect rate) to keep its memory small; the mixer
/// resamples it.
///
/// Each clip is a recipe (length, rate, the steps that compose it). Register adds clips made
/// on first use: their lengths are known at once, and their samples are synthesised the first
/// time the mixer plays them aloud, so a headless run (no sound output) synthesises nothing.
/// The desktop and web players call Prepare before the first frame so no sound is made
/// during play.

#include "game/audio/SoundBank.h"

#include <array>
#include <utility>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSynth.h"

namespace stackrunner {
namespace {

using engine::AudioClip;
using engine::AudioSynth;
using engine::Envelope;
using engine::SynthNoise;
using engine::SynthTone;
using engine::Waveform;

Envelope Shape(float attack, float decay, float sustain, float release) {
  Envelope e;
  e.attack = attack;
  e.decay = decay;
  e.sustain = sustain;
  e.release = release;
  return e;
}

SynthTone Tone(Waveform wave, float startHz, float endHz, float at, float seconds, float volume,
               Envelope envelope) {
  SynthTone t;
  t.wave = wave;
  t.startHz = startHz;
  t.endHz = endHz;
  t.at = at;
  t.seconds = seconds;
  t.volume = volume;
  t.envelope = envelope;
  return t;
}

SynthNoise Noise(float at, float seconds, float volume, Envelope envelope, float lowpassStartHz,
                 float lowpassEndHz, uint32_t seed) {
  SynthNoise n;
  n.at = at;
  n.seconds = seconds;
  n.volume = volume;
  n.envelope = envelope;
  n.lowpassStartHz = lowpassStartHz;
  n.lowpassEndHz = lowpassEndHz;
  n.seed = seed;
  return n;
}

float Hz(int midi) {
  return AudioSynth::NoteHz(midi);
}

// A plucked note: triangle with a quiet sine an octave up for shine.
void Pluck(AudioSynth& s, int midi, float at, float seconds, float volume) {
  const Envelope env = Shape(0.006f, seconds * 0.6f, 0.25f, 0.05f);
  s.Add(Tone(Waveform::Triangle, Hz(midi), 0.f, at, seconds, volume, env));
  s.Add(Tone(Waveform::Sine, Hz(midi + 12), 0.f, at, seconds, volume * 0.25f, env));
}

void Click(AudioSynth& s) {
  s.Add(Tone(Waveform::Sine, 1400.f, 900.f, 0.f, 0.05f, 0.6f, Shape(0.002f, 0.04f, 0.f, 0.008f)));
  s.Add(Tone(Waveform::Triangle, 2800.f, 1800.f, 0.f, 0.03f, 0.15f,
             Shape(0.002f, 0.025f, 0.f, 0.005f)));
  s.Normalize(0.55f);
}

void CollectCube(AudioSynth& s, int variant) {
  static constexpr std::array<int, 3> kBase = {76, 79, 81};  // E5, G5, A5
  const int base = kBase[static_cast<size_t>(variant)];
  Pluck(s, base, 0.f, 0.1f, 0.5f);
  Pluck(s, base + 7, 0.06f, 0.18f, 0.5f);
  s.Normalize(0.7f);
}

void DropCube(AudioSynth& s) {
  s.Add(Tone(Waveform::Sine, 220.f, 90.f, 0.f, 0.2f, 0.7f, Shape(0.003f, 0.18f, 0.f, 0.02f)));
  s.Add(Noise(0.f, 0.12f, 0.4f, Shape(0.002f, 0.1f, 0.f, 0.02f), 1200.f, 300.f, 7));
  s.Normalize(0.7f);
}

void Magnet(AudioSynth& s) {
  const Envelope env = Shape(0.03f, 0.3f, 0.4f, 0.1f);
  s.Add(Tone(Waveform::Triangle, 330.f, 990.f, 0.f, 0.45f, 0.5f, env));
  s.Add(Tone(Waveform::Triangle, 495.f, 1485.f, 0.f, 0.45f, 0.2f, env));
  s.Normalize(0.6f);
}

void CheckPointClip(AudioSynth& s) {
  static constexpr std::array<int, 4> kArp = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (size_t i = 0; i < kArp.size(); ++i)
    Pluck(s, kArp[i], 0.07f * static_cast<float>(i), 0.3f, 0.45f);
  s.Normalize(0.7f);
}

void Win(AudioSynth& s) {
  static constexpr std::array<int, 3> kRise = {67, 72, 76};  // G4 C5 E5
  for (size_t i = 0; i < kRise.size(); ++i)
    Pluck(s, kRise[i], 0.15f * static_cast<float>(i), 0.18f, 0.5f);
  const Envelope held = Shape(0.01f, 0.3f, 0.5f, 0.45f);
  for (int midi : {72, 76, 79, 84})
    s.Add(Tone(Waveform::Triangle, Hz(midi), 0.f, 0.45f, 1.0f, 0.3f, held));
  s.Add(Tone(Waveform::Sine, Hz(91), 0.f, 0.45f, 0.8f, 0.1f, held));
  s.Normalize(0.75f);
}

void Lose(AudioSynth& s) {
  static constexpr std::array<int, 3> kFall = {67, 66, 65};  // G4 F#4 F4
  const Envelope env = Shape(0.02f, 0.15f, 0.6f, 0.06f);
  for (size_t i = 0; i < kFall.size(); ++i) {
    const float at = 0.3f * static_cast<float>(i);
    s.Add(Tone(Waveform::Triangle, Hz(kFall[i]), 0.f, at, 0.3f, 0.5f, env));
    s.Add(Tone(Waveform::Sine, Hz(kFall[i] - 12), 0.f, at, 0.3f, 0.25f, env));
  }
  const Envelope last = Shape(0.02f, 0.3f, 0.5f, 0.4f);
  s.Add(Tone(Waveform::Triangle, Hz(64), Hz(63), 0.9f, 0.8f, 0.5f, last));
  s.Add(Tone(Waveform::Sine, Hz(52), Hz(51), 0.9f, 0.8f, 0.25f, last));
  s.Normalize(0.65f);
}

void Coin(AudioSynth& s, int variant) {
  static constexpr std::array<std::pair<int, int>, 2> kNotes = {{{83, 88}, {84, 91}}};
  const auto [first, second] = kNotes[static_cast<size_t>(variant)];
  s.Add(Tone(Waveform::Triangle, Hz(first), 0.f, 0.f, 0.07f, 0.5f, Shape(0.003f, 0.f, 1.f, 0.01f)));
  s.Add(Tone(Waveform::Triangle, Hz(second), 0.f, 0.07f, 0.25f, 0.5f,
             Shape(0.003f, 0.2f, 0.1f, 0.04f)));
  s.Add(Tone(Waveform::Sine, Hz(second + 12), 0.f, 0.07f, 0.2f, 0.12f,
             Shape(0.003f, 0.15f, 0.f, 0.04f)));
  s.Normalize(0.6f);
}

void ShootBall(AudioSynth& s) {
  s.Add(Noise(0.f, 0.33f, 0.6f, Shape(0.02f, 0.3f, 0.f, 0.01f), 500.f, 4000.f, 11));
  s.Add(Tone(Waveform::Sine, 600.f, 250.f, 0.f, 0.2f, 0.3f, Shape(0.005f, 0.18f, 0.f, 0.02f)));
  s.Normalize(0.65f);
}

void DropBox(AudioSynth& s) {
  s.Add(Noise(0.f, 0.35f, 0.7f, Shape(0.002f, 0.3f, 0.f, 0.04f), 3000.f, 200.f, 23));
  s.Add(Tone(Waveform::Sine, 160.f, 50.f, 0.f, 0.25f, 0.6f, Shape(0.002f, 0.22f, 0.f, 0.03f)));
  s.Normalize(0.75f);
}

// --- music ---

constexpr int kMusicRate = 22050;
constexpr float kBeat = 0.5f;  // seconds, 120 beats per minute
constexpr float kBar = 4.f * kBeat;
constexpr int kBars = 16;

struct Chord {
  int bass;                // MIDI root in the bass register
  std::array<int, 3> pad;  // MIDI notes of the pad voicing
};
// C - G - Am - F
constexpr std::array<Chord, 4> kProgression = {{
    {48, {60, 64, 67}},
    {43, {59, 62, 67}},
    {45, {60, 64, 69}},
    {41, {60, 65, 69}},
}};

struct MelodyNote {
  int midi;  // 0 is a rest
  float beats;
};
// Four bars each; phrase A answers with phrase B.
const std::vector<MelodyNote>& PhraseA() {
  static const std::vector<MelodyNote> notes = {
      {76, 1},    {79, 1},    {76, 1},    {72, 1},     // C
      {74, 1.5f}, {71, 0.5f}, {74, 1},    {79, 1},     // G
      {72, 1},    {76, 1},    {81, 1.5f}, {79, 0.5f},  // Am
      {77, 1},    {76, 1},    {72, 2},                 // F
  };
  return notes;
}
const std::vector<MelodyNote>& PhraseB() {
  static const std::vector<MelodyNote> notes = {
      {79, 1}, {76, 0.5f}, {79, 0.5f}, {84, 1},    {79, 1},     // C
      {83, 1}, {81, 0.5f}, {79, 0.5f}, {74, 2},                 // G
      {76, 1}, {81, 1},    {84, 1},    {83, 0.5f}, {81, 0.5f},  // Am
      {81, 1}, {79, 1},    {77, 1},    {76, 0.5f}, {74, 0.5f},  // F
  };
  return notes;
}

void AddPhrase(AudioSynth& s, const std::vector<MelodyNote>& phrase, float start) {
  float t = start;
  for (const MelodyNote& n : phrase) {
    const float seconds = n.beats * kBeat;
    if (n.midi != 0) {
      const Envelope env = Shape(0.012f, 0.25f, 0.4f, 0.08f);
      s.Add(Tone(Waveform::Triangle, Hz(n.midi), 0.f, t, seconds * 0.95f, 0.16f, env));
      s.Add(Tone(Waveform::Sine, Hz(n.midi), 0.f, t, seconds * 0.95f, 0.08f, env));
    }
    t += seconds;
  }
}

void Music(AudioSynth& s) {
  s.WrapAround();
  const Envelope padEnv = Shape(0.25f, 0.5f, 0.6f, 0.4f);
  const Envelope bassEnv = Shape(0.01f, 0.3f, 0.3f, 0.08f);
  const Envelope kickEnv = Shape(0.002f, 0.16f, 0.f, 0.02f);
  const Envelope snareEnv = Shape(0.002f, 0.1f, 0.f, 0.02f);
  const Envelope hatEnv = Shape(0.001f, 0.025f, 0.f, 0.005f);
  static constexpr std::array<int, 8> kArpOrder = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kProgression[static_cast<size_t>(bar % 4)];
    const float t0 = static_cast<float>(bar) * kBar;
    // Pad: held over the bar, overlapping the next a little so the chords blend.
    for (int midi : chord.pad)
      s.Add(Tone(Waveform::Triangle, Hz(midi), 0.f, t0, kBar + 0.15f, 0.07f, padEnv));
    // Bass on beats 1 and 3, with a pickup on the last eighth.
    for (float beat : {0.f, 2.f, 3.5f}) {
      const float at = t0 + beat * kBeat;
      const int midi = beat == 3.5f ? chord.bass + 7 : chord.bass;
      s.Add(Tone(Waveform::Sine, Hz(midi), 0.f, at, 0.45f, 0.34f, bassEnv));
      s.Add(Tone(Waveform::Triangle, Hz(midi + 12), 0.f, at, 0.3f, 0.04f, bassEnv));
    }
    // Arpeggio of the chord an octave up, in eighths.
    for (size_t i = 0; i < kArpOrder.size(); ++i) {
      const float at = t0 + static_cast<float>(i) * kBeat * 0.5f;
      const int midi = chord.pad[static_cast<size_t>(kArpOrder[i])] + 12;
      s.Add(Tone(Waveform::Triangle, Hz(midi), 0.f, at, 0.22f, 0.05f,
                 Shape(0.005f, 0.15f, 0.15f, 0.04f)));
    }
    // Drums: kick on 1 and 3, a soft snare on 2 and 4, hats on the off-beats.
    for (int beat = 0; beat < 4; ++beat) {
      const float at = t0 + static_cast<float>(beat) * kBeat;
      const uint32_t seed = static_cast<uint32_t>(bar * 4 + beat + 1);
      if (beat % 2 == 0)
        s.Add(Tone(Waveform::Sine, 130.f, 45.f, at, 0.18f, 0.33f, kickEnv));
      else
        s.Add(Noise(at, 0.12f, 0.1f, snareEnv, 2500.f, 1200.f, seed));
      s.Add(Noise(at + kBeat * 0.5f, 0.03f, 0.035f, hatEnv, 0.f, 0.f, seed + 97));
    }
  }
  // Melody from bar 5: A, B, then A again, leading back into the intro.
  AddPhrase(s, PhraseA(), 4 * kBar);
  AddPhrase(s, PhraseB(), 8 * kBar);
  AddPhrase(s, PhraseA(), 12 * kBar);
  s.Normalize(0.7f);
}

// How each clip is made: its length and rate (known before any sample is made) and the
// steps that compose it on a fresh synth of that length.
struct Recipe {
  const char* name;
  float seconds;
  int sampleRate;
  void (*compose)(AudioSynth&);
};

constexpr int kEffectRate = AudioSynth::kDefaultSampleRate;

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {SoundBank::kClick, 0.07f, kEffectRate, &Click},
      {SoundBank::kCollectCube1, 0.26f, kEffectRate, [](AudioSynth& s) { CollectCube(s, 0); }},
      {SoundBank::kCollectCube2, 0.26f, kEffectRate, [](AudioSynth& s) { CollectCube(s, 1); }},
      {SoundBank::kCollectCube3, 0.26f, kEffectRate, [](AudioSynth& s) { CollectCube(s, 2); }},
      {SoundBank::kDropCube, 0.25f, kEffectRate, &DropCube},
      {SoundBank::kMagnet, 0.5f, kEffectRate, &Magnet},
      {SoundBank::kCheckPoint, 0.6f, kEffectRate, &CheckPointClip},
      {SoundBank::kWin, 1.5f, kEffectRate, &Win},
      {SoundBank::kLose, 1.7f, kEffectRate, &Lose},
      {SoundBank::kCoin1, 0.32f, kEffectRate, [](AudioSynth& s) { Coin(s, 0); }},
      {SoundBank::kCoin2, 0.32f, kEffectRate, [](AudioSynth& s) { Coin(s, 1); }},
      {SoundBank::kShootBall, 0.35f, kEffectRate, &ShootBall},
      {SoundBank::kDropBox, 0.4f, kEffectRate, &DropBox},
      {SoundBank::kMusic, SoundBank::kMusicSeconds, kMusicRate, &Music},
  };
  return recipes;
}

}  // namespace

const std::vector<std::string>& SoundBank::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Recipe& r : Recipes()) out.push_back(r.name);
    return out;
  }();
  return names;
}

std::shared_ptr<AudioClip> SoundBank::Build(const std::string& name) {
  for (const Recipe& r : Recipes()) {
    if (r.name != name) continue;
    AudioSynth s(r.seconds, r.sampleRate);
    r.compose(s);
    return s.Build(name);
  }
  return nullptr;
}

void SoundBank::Register() {
  // Made on first use: a headless game, whose mixer never reads a sample, synthesises nothing.
  static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (const Recipe& r : Recipes())
      out.push_back(AudioSynth::BuildOnFirstUse(r.name, r.seconds, r.sampleRate, r.compose));
    return out;
  }();
  engine::AudioClipLibrary& library = engine::AudioClipLibrary::Shared();
  for (const std::shared_ptr<AudioClip>& clip : clips)
    if (library.Find(clip->Name()) != clip) library.Add(clip);
}

void SoundBank::Prepare() {
  Register();
  for (const std::string& name : Names())
    if (auto clip = engine::AudioClipLibrary::Shared().Find(name)) clip->Prepare();
}

}  // namespace stackrunner

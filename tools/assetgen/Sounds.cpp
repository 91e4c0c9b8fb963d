// The game's short sounds, the three cleaning loops and a calm music loop, synthesised from
// sine partials, envelopes and filtered noise. Content tool layer.
// Loops are built on a ring: whatever rings past the end is added back at the start, and the
// noise filters run round the ring twice so their state at the end is their state at the start,
// which makes every loop repeat without a click.
#include <cmath>

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kTau = 2.0f * kPi;

using Buffer = std::vector<float>;

size_t Samples(float seconds) { return static_cast<size_t>(seconds * kRate); }

float NoteHz(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// Adds a soft bell/pluck tone: a few sine partials under a quick attack and an exponential decay.
// On a ring (wrap), samples past the end land at the start.
void AddTone(Buffer& out, float start, float hz, float length, float gain, float decay, bool wrap,
             float brightness = 0.3f, float attack = 0.006f) {
  const size_t first = Samples(start);
  const size_t count = Samples(length);
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    const float t = static_cast<float>(i) / kRate;
    const float env = std::min(1.0f, t / attack) * std::exp(-t * decay) *
                      (1.0f - SmoothStep(length - 0.05f, length, t));
    const float s = std::sin(kTau * hz * t) + brightness * std::sin(kTau * 2.0f * hz * t) * std::exp(-t * decay) +
                    0.35f * brightness * std::sin(kTau * 3.0f * hz * t) * std::exp(-t * decay * 2.0f);
    out[at] += gain * env * s;
  }
}

// A slow pad chord: detuned sines swelling in and out over its length.
void AddPad(Buffer& out, float start, const std::vector<int>& notes, float length, float gain) {
  const size_t first = Samples(start);
  const size_t count = Samples(length);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = (first + i) % out.size();
    const float t = static_cast<float>(i) / kRate;
    const float env = SmoothStep(0.0f, 0.9f, t) * (1.0f - SmoothStep(length - 1.2f, length, t));
    float s = 0.0f;
    for (int n : notes) {
      const float hz = NoteHz(n);
      s += std::sin(kTau * hz * t) + 0.6f * std::sin(kTau * hz * 1.003f * t + 1.0f) +
           0.15f * std::sin(kTau * hz * 2.0f * t);
    }
    out[at] += gain * env * s / static_cast<float>(notes.size());
  }
}

// Noise shaped by a two-pole band filter run twice round the ring (see the file header).
Buffer RingNoise(size_t length, uint64_t seed, float lowHz, float highHz) {
  Rng rng(seed);
  Buffer white(length);
  for (float& s : white) s = rng.Signed();
  const float aLow = 1.0f - std::exp(-kTau * highHz / kRate);   // smoothing: keeps below highHz
  const float aHigh = 1.0f - std::exp(-kTau * lowHz / kRate);   // the slow part, taken away
  float low1 = 0.0f;
  float low2 = 0.0f;
  float slow = 0.0f;
  Buffer out(length);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < length; ++i) {
      low1 += aLow * (white[i] - low1);
      low2 += aLow * (low1 - low2);
      slow += aHigh * (low2 - slow);
      out[i] = low2 - slow;
    }
  }
  float peak = 1e-6f;
  for (float s : out) peak = std::max(peak, std::abs(s));
  for (float& s : out) s /= peak;
  return out;
}

void Normalise(Buffer& b, float peak) {
  float m = 1e-6f;
  for (float s : b) m = std::max(m, std::abs(s));
  for (float& s : b) s *= peak / m;
}

void FadeEdges(Buffer& b, float fadeIn, float fadeOut) {
  const size_t in = Samples(fadeIn);
  const size_t out = Samples(fadeOut);
  for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

Buffer Click() {
  Buffer b(Samples(0.09f));
  AddTone(b, 0.0f, 1250.0f, 0.09f, 0.5f, 60.0f, false, 0.15f, 0.001f);
  AddTone(b, 0.0f, 620.0f, 0.07f, 0.3f, 70.0f, false, 0.0f, 0.001f);
  Rng rng(7);
  for (size_t i = 0; i < Samples(0.006f); ++i) b[i] += 0.15f * rng.Signed() * (1.0f - static_cast<float>(i) / 265.0f);
  Normalise(b, 0.6f);
  FadeEdges(b, 0.0005f, 0.01f);
  return b;
}

Buffer StartStep() {
  Buffer b(Samples(0.6f));
  AddTone(b, 0.0f, NoteHz(72), 0.5f, 0.5f, 7.0f, false);   // C5
  AddTone(b, 0.12f, NoteHz(79), 0.48f, 0.5f, 7.0f, false);  // G5
  Normalise(b, 0.55f);
  FadeEdges(b, 0.001f, 0.03f);
  return b;
}

Buffer StepComplete() {
  Buffer b(Samples(1.3f));
  const int notes[] = {72, 76, 79, 84};  // C E G C
  for (int i = 0; i < 4; ++i) AddTone(b, 0.09f * static_cast<float>(i), NoteHz(notes[i]), 1.0f, 0.45f, 4.5f, false, 0.4f);
  AddTone(b, 0.36f, NoteHz(88), 0.9f, 0.18f, 5.0f, false, 0.2f);  // a shimmer on top
  Normalise(b, 0.6f);
  FadeEdges(b, 0.001f, 0.05f);
  return b;
}

Buffer BuyItem() {
  Buffer b(Samples(0.75f));
  AddTone(b, 0.0f, NoteHz(83), 0.6f, 0.5f, 8.0f, false, 0.5f, 0.002f);   // B5
  AddTone(b, 0.08f, NoteHz(88), 0.65f, 0.5f, 6.0f, false, 0.5f, 0.002f);  // E6
  Rng rng(11);
  for (int i = 0; i < 14; ++i) AddTone(b, 0.1f + rng.Uniform(0.0f, 0.35f), rng.Uniform(2500.0f, 4200.0f), 0.12f, 0.06f, 30.0f, false, 0.0f);
  Normalise(b, 0.55f);
  FadeEdges(b, 0.001f, 0.04f);
  return b;
}

Buffer Error() {
  Buffer b(Samples(0.42f));
  // Two soft low notes stepping down, a rounded square-ish tone (odd partials only, gently).
  const float starts[] = {0.0f, 0.17f};
  const float hz[] = {311.0f, 233.0f};
  for (int k = 0; k < 2; ++k) {
    const size_t first = Samples(starts[k]);
    const size_t count = Samples(0.22f);
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float env = std::min(1.0f, t / 0.01f) * (1.0f - SmoothStep(0.12f, 0.22f, t));
      const float w = kTau * hz[k] * t;
      b[first + i] += env * (std::sin(w) + 0.25f * std::sin(3.0f * w) + 0.08f * std::sin(5.0f * w));
    }
  }
  Normalise(b, 0.45f);
  FadeEdges(b, 0.001f, 0.02f);
  return b;
}

// Scraping: a gritty band of noise in back-and-forth strokes with small crackles.
Buffer ScrapeLoop() {
  const size_t n = Samples(2.0f);
  Buffer noise = RingNoise(n, 21, 900.0f, 4200.0f);
  Buffer b(n);
  Rng rng(22);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float stroke = 0.45f + 0.55f * std::pow(std::abs(std::sin(kPi * 2.0f * t)), 0.7f);  // 4 strokes
    b[i] = noise[i] * stroke * 0.8f;
  }
  for (int k = 0; k < 60; ++k) {
    const size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(n)));
    const float g = rng.Uniform(0.1f, 0.3f);
    for (size_t i = 0; i < 90; ++i) b[(at + i) % n] += g * rng.Signed() * std::exp(-static_cast<float>(i) / 18.0f);
  }
  Normalise(b, 0.42f);
  return b;
}

// Brushing: softer, brighter swishes, two per second.
Buffer BrushLoop() {
  const size_t n = Samples(2.0f);
  Buffer noise = RingNoise(n, 31, 1200.0f, 6000.0f);
  Buffer b(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float phase = std::fmod(t * 2.0f, 1.0f);
    const float swish = std::sin(kPi * phase);
    b[i] = noise[i] * (0.2f + 0.8f * swish * swish);
  }
  Normalise(b, 0.38f);
  return b;
}

// Water from a hose: steady rushing noise with a slow swell and small bubbling droplets.
Buffer WaterLoop() {
  const size_t n = Samples(3.0f);
  Buffer rush = RingNoise(n, 41, 150.0f, 2500.0f);
  Buffer hiss = RingNoise(n, 42, 3000.0f, 8000.0f);
  Buffer b(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float swell = 0.85f + 0.15f * std::sin(kTau * t / 3.0f);  // one swell per loop
    b[i] = swell * (0.8f * rush[i] + 0.25f * hiss[i]);
  }
  Rng rng(43);
  for (int k = 0; k < 40; ++k) {  // droplets: short rising sine chirps
    const size_t at = static_cast<size_t>(rng.Range(0, static_cast<int>(n)));
    const float f0 = rng.Uniform(500.0f, 1200.0f);
    const float g = rng.Uniform(0.05f, 0.14f);
    const size_t len = Samples(0.04f);
    float ph = 0.0f;
    for (size_t i = 0; i < len; ++i) {
      const float t = static_cast<float>(i) / kRate;
      ph += kTau * f0 * (1.0f + 12.0f * t) / kRate;
      b[(at + i) % n] += g * std::sin(ph) * std::exp(-t * 90.0f) * std::min(1.0f, t / 0.002f);
    }
  }
  Normalise(b, 0.4f);
  return b;
}

// Twelve seconds at 80 beats a minute: four bars of C, A minor, F and G under a pentatonic tune.
Buffer Music() {
  constexpr float beat = 60.0f / 80.0f;
  Buffer b(Samples(16.0f * beat));
  const std::vector<std::vector<int>> chords{{48, 55, 60, 64}, {45, 52, 57, 60}, {41, 48, 53, 57}, {43, 50, 55, 59}};
  for (size_t bar = 0; bar < 4; ++bar) {
    const float start = static_cast<float>(bar) * 4.0f * beat;
    AddPad(b, start, chords[bar], 4.0f * beat + 1.0f, 0.16f);  // the tail overlaps the next bar
    AddTone(b, start, NoteHz(chords[bar][0] - 12), 4.0f * beat, 0.22f, 0.9f, true, 0.2f, 0.02f);  // bass
    for (int k = 0; k < 4; ++k) {  // soft arpeggio
      const int n = chords[bar][static_cast<size_t>(k)] + 12;
      AddTone(b, start + (static_cast<float>(k) + 0.5f) * beat, NoteHz(n), 1.6f, 0.06f, 2.5f, true, 0.2f, 0.01f);
    }
  }
  // The tune: (beat, midi note, length in beats).
  const struct {
    float at;
    int note;
    float beats;
  } tune[] = {{0, 76, 1.5f},  {1.5f, 79, 0.5f}, {2, 81, 1},      {3, 79, 1},    {4, 76, 1.5f},  {5.5f, 72, 0.5f},
              {6, 74, 2},     {8, 72, 1},       {9, 74, 0.5f},   {9.5f, 76, 0.5f}, {10, 79, 2},  {12, 74, 1.5f},
              {13.5f, 76, 0.5f}, {14, 74, 1},   {15, 71, 1}};
  for (const auto& t : tune) {
    AddTone(b, t.at * beat, NoteHz(t.note), t.beats * beat + 0.8f, 0.2f, 2.2f, true, 0.35f, 0.012f);
  }
  Normalise(b, 0.5f);
  return b;
}

}  // namespace

void GenerateSounds(AssetSink& sink) {
  sink.SaveSound("sounds/btnClick.wav", Click(), "button press: a soft short pop");
  sink.SaveSound("sounds/startStep.wav", StartStep(), "a step begins: two rising chime notes");
  sink.SaveSound("sounds/stepComplete.wav", StepComplete(), "a step is finished: a bright rising arpeggio");
  sink.SaveSound("sounds/buyItem.wav", BuyItem(), "an item is bought: two bell notes and a glitter of coins");
  sink.SaveSound("sounds/error.wav", Error(), "a refusal (not enough karma, locked): two soft low notes stepping down");
  sink.SaveSound("sounds/scrapeLoop.wav", ScrapeLoop(), "loop while scraping: gritty strokes, four per loop");
  sink.SaveSound("sounds/brushLoop.wav", BrushLoop(), "loop while brushing: soft swishes, two a second");
  sink.SaveSound("sounds/waterLoop.wav", WaterLoop(), "loop while washing: rushing water with small droplets");
  sink.SaveSound("sounds/music.wav", Music(), "calm music loop: four bars at 80 beats a minute, C Am F G");
}

}  // namespace assetgen

/*
 * Tests building sound clips from JSON: note names, layered effects, step-based music, seamless
 * loops and the library that gathers clips by name. Most checks work on the raw samples, comparing
 * lengths, peaks and the jumps between neighbours. Bad descriptions must yield null and a logged
 * error rather than a clip.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

using namespace engine;
using nlohmann::json;

namespace {
// The largest absolute sample; 0 for a clip without samples.
float Peak(const AudioClip& c) {
    float p = 0.0f;
    for (float v : c.Samples()) p = std::max(p, std::fabs(v));
    return p;
}
}  // namespace

TEST(ClipSynthTest, NotesNameEqualTemperedFrequencies) {
    EXPECT_FLOAT_EQ(ClipSynth::NoteFrequency("A4"), 440.0f);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(ClipSynth::NoteFrequency("C4"), 261.626f, 1e-3f);
    EXPECT_NEAR(ClipSynth::NoteFrequency("F#3"), ClipSynth::NoteFrequency("Gb3"), 1e-3f);
    EXPECT_NEAR(ClipSynth::NoteFrequency("A5"), 880.0f, 1e-3f);
    // A name needs a letter from A to G and a single octave digit; 0 marks a name that can't be
    // read.
    for (const char* bad : {"", "H4", "A", "A44", "C#", "x"}) EXPECT_EQ(ClipSynth::NoteFrequency(bad), 0.0f) << bad;
}

TEST(ClipSynthTest, EffectsAndMusicComeOutWithTheirLengthAndTheSameEveryTime) {
    json effect = json::parse(R"({"duration": 0.25, "layers": [
        {"wave": "noise", "gain": 0.5, "decay": 0.05, "lowpass": 2000, "lowpassEnd": 200},
        {"wave": "sine", "freq": 120, "freqEnd": 40, "gain": 0.4, "delay": 0.05}]})");
    auto a = ClipSynth::Synthesize("boom", effect, 22050);
    auto b = ClipSynth::Synthesize("boom", effect, 22050);
    ASSERT_TRUE(a && b);
    // 0.25 * 22050 is 5512.5, and the half sample is dropped.
    EXPECT_EQ(a->SampleCount(), 5512);
    // Exact equality holds even with a noise layer, so the noise has to be repeatable and not
    // seeded afresh on each call.
    EXPECT_EQ(a->Samples(), b->Samples());
    EXPECT_GT(Peak(*a), 0.05f);
    // The upper bound keeps the mixed layers clear of full scale.
    EXPECT_LE(Peak(*a), 0.9f);

    json music = json::parse(R"({"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"wave": "triangle", "notes": "C4 E4 G4:2 - C5", "gain": 0.3, "decay": 0.2},
        {"wave": "noise", "notes": "x - x -", "repeat": 2, "gain": 0.2, "decay": 0.02}]})");
    auto m = ClipSynth::Synthesize("theme", music, 8000);
    ASSERT_TRUE(m);
    // At 120 beats a minute and two steps per beat a step lasts 0.25 s. The first track has 1 + 1
    // + 2 + 1 + 1 = 6 steps, the second 4 * 2 = 8, so the clip lasts 2 s.
    EXPECT_NEAR(m->Length(), 8 * 0.25f, 1e-3f);  // the longer track sets the length
}

TEST(ClipSynthTest, ASeamlessLoopRunsOnFromItsLastSampleIntoItsFirst) {
    // A low tone keeps neighbouring samples close; a seam shows as a jump or a fade at the wrap.
    auto make = [](bool seamless) {
        // 55.5 Hz over 0.5 s is 27.75 cycles. The wave doesn't close by itself, so the synthesis
        // has to make the ends meet.
        json d = {{"duration", 0.5}, {"seamless", seamless},
                  {"layers", json::array({{{"wave", "sine"}, {"freq", 55.5}, {"gain", 0.5}, {"attack", 0}}})}};
        return ClipSynth::Synthesize("hum", d, 8000);
    };
    auto loop = make(true);
    auto plain = make(false);
    ASSERT_TRUE(loop && plain);
    EXPECT_EQ(loop->SampleCount(), 4000);
    const std::vector<float>& s = loop->Samples();
    float step = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    // A sine of this pitch and gain moves at most 2 * pi * 55.5 / 8000 * 0.5 = 0.022 per sample,
    // so a larger step would be a seam.
    EXPECT_LT(step, 0.03f);
    // The wrap from last to first sample has to meet the same limit as any step inside the clip.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.03f);
    // The plain clip fades out to near silence at its end, where the loop would jump back to the start.
    const std::vector<float>& p = plain->Samples();
    EXPECT_LT(std::fabs(p.back()), 0.02f);
    // Fading both ends to silence would also pass the wrap check, so the loop must still be loud
    // at its end.
    EXPECT_GT(std::fabs(s.back()), 0.1f);
}

TEST(ClipSynthTest, UnusableDescriptionsAreLoggedAndYieldNothing) {
    Log::StartCapture();
    const char* bad[] = {R"({"duration": 0, "layers": []})", R"({"duration": 1e9, "layers": []})",
                         R"({"duration": 0.1, "layers": [{"wave": "piano"}]})",
                         R"({"duration": 0.1, "layers": [{"freq": "high"}]})",
                         R"({"tempo": 120, "tracks": [{"notes": "C4 Q9"}]})", R"([1, 2])"};
    // Zero and huge durations, an unknown wave, text in place of a number, an unknown note and a
    // value that isn't an object: one error each, six in total.
    for (const char* text : bad) EXPECT_EQ(ClipSynth::Synthesize("bad", json::parse(text), 22050), nullptr) << text;
    EXPECT_EQ(Log::Count(LogLevel::Error), 6);
    Log::StopCapture();
}

TEST(ClipSynthTest, LibraryMakesSynthesisedAndWaveClipsAndReportsMissingNames) {
    // A 16-bit mono WAV of three samples.
    const std::string dir = ::testing::TempDir();
    {
        // The inner block closes the stream, so the file is fully written before the library reads
        // it.
        std::ofstream f(dir + "/three.wav", std::ios::binary);
        const unsigned char header[] = {'R', 'I', 'F', 'F', 42, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                        16,  0,   0,   0,   1,  0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0,
                                        2,   0,   16,  0,   'd', 'a', 't', 'a', 6, 0, 0, 0};
        const unsigned char data[] = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F};
        f.write(reinterpret_cast<const char*>(header), sizeof header);
        f.write(reinterpret_cast<const char*>(data), sizeof data);
    }
    json doc = json::parse(R"({"sampleRate": 11025, "clips": {
        "click": {"duration": 0.05, "layers": [{"wave": "square", "freq": 1500}]},
        "three": {"file": "three.wav"},
        "broken": {"duration": -1, "layers": []}}})");
    Log::StartCapture();
    ClipLibrary library;
    // Load returns the number of clips made. The broken one is left out without stopping the
    // others.
    EXPECT_EQ(library.Load(doc, dir), 2);
    auto three = library.Get("three");
    ASSERT_TRUE(three);
    // A wave file keeps its own rate; the library's 11025 applies to synthesised clips.
    EXPECT_EQ(three->Frequency(), 8000);
    // Samples are divided by 32768, so the largest positive one ends just below 1.
    EXPECT_EQ(three->Samples(), (std::vector<float>{0.5f, -0.5f, 32767.0f / 32768.0f}));
    EXPECT_EQ(library.Get("click")->Frequency(), 11025);
    EXPECT_EQ(library.Get("missing"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "no clip named \"missing\""));
    // Data that stops inside the header must give null.
    EXPECT_EQ(AudioClip::DecodeWav({'R', 'I', 'F', 'F'}, "short"), nullptr);
    Log::StopCapture();
}

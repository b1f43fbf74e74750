// In running speech the committed banks keep their five vowels apart and give no sentence an
// offset: the voice quality bench's news text read with each voice's first preset, with the
// bench's measures (bankrec's Listening) and thresholds. Every stressed vowel's median F1/F2
// lies in its Spanish region, the closest pair of medians is at least 6 semitones apart, and
// the mean of every sentence's non-zero samples is within 0.5 % of full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "banks/VoiceBanks.h"
#include "bench/BenchSupport.h"
#include "platform/core/Random.h"
#include "tests/support/Files.h"
#include "tools/bankrec/Listening.h"

using namespace banks;

namespace {

struct Spoken {
  bankrec::RunningVowels vowels;
  std::vector<double> offsets;
};

// Every voice reads the text once for both tests.
const std::vector<Spoken>& Readings() {
  static const std::vector<Spoken> readings = [] {
    const std::string text = testsupport::ReadFile(ORV_BENCH_TEXT);
    const std::vector<std::string> sentences = bench::Sentences(text);
    const testsupport::TempDir dir("running");
    const std::string wav = dir.File("sentence.wav");
    std::vector<Spoken> out(BankCount);
    for (int b = 0; b < BankCount; ++b) {
      SlotArray voice;
      for (int s = 0; s < SlotCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        voice[i] = IsEmptySlot(VoiceBankTable(b)[i]) ? EmptySlot : VoiceBankTable(b)[i];
      }
      platform::RandSeed(12345);
      std::vector<bankrec::Phone> phones;
      for (const std::string& s : sentences) {
        phones.clear();
        const bankrec::Wave x = bankrec::Speak(voice, bankrec::PresetPitch(b), 0, s, wav, &phones);
        out[b].vowels.Add(x, phones);
        out[b].offsets.push_back(bankrec::Offset(x));
      }
    }
    return out;
  }();
  return readings;
}

}  // namespace

TEST(RunningSpeech, StressedVowelsLieInTheirRegionsAndStayApart) {
  for (int b = 0; b < BankCount; ++b) {
    SCOPED_TRACE(VoiceName(b));
    const bankrec::RunningVowels& vowels = Readings()[b].vowels;
    for (int v = 0; v < 5; ++v) {
      const bankrec::VowelRegion& r = bankrec::VowelRegions[v];
      const bankrec::RunningVowels::Vowel m = vowels.Of(v);
      EXPECT_GE(m.tokens, 15) << r.vowel << ": the text holds too few stressed ones";
      ASSERT_TRUE(m.resolved) << r.vowel;
      EXPECT_TRUE(r.Holds(m.f1, m.f2)) << r.vowel << " " << m.f1 << "/" << m.f2;
    }
    int a = 0, c = 0;
    const double closest = vowels.ClosestPair(a, c);
    EXPECT_GE(closest, 6) << bankrec::VowelRegions[a].vowel << "-"
                          << bankrec::VowelRegions[c].vowel;
  }
}

TEST(RunningSpeech, NoSentenceCarriesAnOffset) {
  for (int b = 0; b < BankCount; ++b) {
    const std::vector<double>& offsets = Readings()[b].offsets;
    for (std::size_t s = 0; s < offsets.size(); ++s)
      EXPECT_LE(std::fabs(offsets[s]), 0.5) << VoiceName(b) << " sentence " << s + 1;
  }
}

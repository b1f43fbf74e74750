// The recorded periods of every voice join smoothly in the engine's own rendering: each
// vowel, l, m and n slot of every bank, rendered by the engine's period loop at every pitch
// that each of the voice's nine presets can reach, with the preset's timbre, voicing
// strength and analog speed, holds no click (a jump far above the jumps around it, as the
// voice quality bench counts them).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/VoicePresets.h"
#include "banks/SlotTable.h"
#include "banks/VoiceBanks.h"
#include "speech/CreateVoice.h"
#include "speech/RUZIZ.h"
#include "speech/Rendering.h"
#include "speech/SpeechSettings.h"
#include "tools/bankrec/Joins.h"

namespace {

// The slots recorded as one period: the vowels, l, m and n.
const std::vector<int> PeriodSlots = [] {
  std::vector<int> slots;
  for (const banks::SlotRow& row : banks::SlotTable)
    if (row.IsPeriodic()) slots.push_back(row.base);
  return slots;
}();

class Renderer : public TCreateVoice {
 public:
  Renderer() { CreateStreams(); }
};

// The voicing strength of an equaliser list item, as a load hands it to the engine: the
// bass number of "treble -bass".
std::int16_t VoicingAmpOfEqItem(int item) {
  return VoicingAmpOfBass(static_cast<std::int16_t>(item >= 1 ? item % 5 : 0));
}

// `periods` periods of one slot at a steady pitch, as the engine renders a vowel, l, m or n
// that neither glides nor fades.
bankrec::Wave Render(Renderer& v, int slot, std::int16_t pitch, int periods) {
  v.FPhoneStream->Clear();
  v.Loop.CurrentLetter = 'a';
  v.Loop.ChosenSlot = slot;
  v.Prosody.CurrentPitch = pitch;
  v.Prosody.PitchCeiling = pitch;  // the rising period step stays at the pitch
  v.Prosody.PitchFloor = pitch;
  v.Prosody.Falling = 0;
  v.Prosody.Repeats = periods;
  v.Prosody.PairBuffer.clear();
  RenderCharacter(v);
  const auto* data = reinterpret_cast<const char*>(v.FPhoneStream->Data());
  return bankrec::FromSamples(std::string(data, v.FPhoneStream->Size()));
}

// The engine set up as voice item `item` with its preset: the bank as a load with the
// preset's analog speed prepares it, speed 5, the preset's timbre and voicing strength.
// `floor` and `top` are the pitches a sentence moves between at the preset's pitch setting
// (pitch item + 1).
void SetUpPreset(int item, Renderer& v, int& floor, int& top) {
  VoicePreset preset{};
  ASSERT_TRUE(VoicePresetFor(item, preset));
  const banks::TVoiceBank& b = banks::VoiceBankTable(item / banks::VariantsPerVoice);
  for (int s = 0; s < banks::SlotCount; ++s) {
    const auto i = static_cast<std::size_t>(s);
    v.FBank[i] = banks::IsEmptySlot(b[i]) ? banks::EmptySlot
                                          : TORVHumanVoices::Resample(b[i], preset.AnalogSpeed);
  }
  v.FSpeed = 5;
  v.FTimbre = static_cast<std::uint16_t>(preset.WaveForm);
  v.FVoicingAmp = VoicingAmpOfEqItem(preset.Eq);
  SetUpTimbre(v);
  const int base = preset.Pitch + 1 + 49;
  top = base * 3 / 2;
  floor = top / 2;
}

// Renders at every pitch from floor to top; a message naming the first clicking ones, empty
// when none clicks.
template <typename RenderAt>
std::string ClicksOver(int floor, int top, int periods, RenderAt render) {
  int failing = 0;
  std::ostringstream where;
  for (int pitch = floor; pitch <= top; ++pitch) {
    const bankrec::Wave x = render(static_cast<std::int16_t>(pitch));
    const std::vector<int> clicks = bankrec::Clicks(x);
    if (clicks.empty()) continue;
    if (failing++ < 3) {
      const int period = static_cast<int>(x.size()) / periods;
      where << " pitch " << pitch << " at offset " << clicks[0] % period << " of period "
            << clicks[0] / period << " (" << period << " samples);";
    }
  }
  if (failing == 0) return "";
  return "clicks at " + std::to_string(failing) + " pitches:" + where.str();
}

}  // namespace

TEST(PeriodJoins, NoVoicedSlotClicksAtAnyPresetPitch) {
  for (int item = 0; item < banks::BankCount * banks::VariantsPerVoice; ++item) {
    Renderer v;
    int floor = 0, top = 0;
    SetUpPreset(item, v, floor, top);
    for (int slot : PeriodSlots) {
      EXPECT_EQ(ClicksOver(floor, top, 12,
                           [&](std::int16_t pitch) { return Render(v, slot, pitch, 12); }),
                "")
          << banks::VoiceName(item / banks::VariantsPerVoice) << " item " << item << " slot "
          << slot;
    }
  }
}

// The bench's click sweep in the period loop: each voice's first item at pitch settings 20
// to 400 with every timbre, each period slot at the lowest, middle and highest pitch a
// sentence reaches at that setting.
TEST(PeriodJoins, NoVoicedSlotClicksAcrossThePitchAndTimbreSweep) {
  const int Settings[] = {20, 40, 80, 110, 200, 400};
  for (int bank = 0; bank < banks::BankCount; ++bank) {
    Renderer v;
    int floor = 0, top = 0;
    SetUpPreset(bank * banks::VariantsPerVoice, v, floor, top);
    for (int timbre = 0; timbre <= 9; ++timbre) {
      v.FTimbre = static_cast<std::uint16_t>(timbre);
      SetUpTimbre(v);
      for (int setting : Settings) {
        top = (setting + 49) * 3 / 2;
        floor = top / 2;
        for (int slot : PeriodSlots) {
          int failing = 0;
          std::ostringstream where;
          for (int pitch : {floor, (floor + top) / 2, top}) {
            const bankrec::Wave x = Render(v, slot, static_cast<std::int16_t>(pitch), 12);
            const std::vector<int> clicks = bankrec::Clicks(x);
            if (clicks.empty()) continue;
            ++failing;
            where << " pitch " << pitch << " at offset " << clicks[0] % (x.size() / 12) << ";";
          }
          EXPECT_EQ(failing, 0) << banks::VoiceName(bank) << " setting " << setting << " timbre "
                                << timbre << " slot " << slot << ":" << where.str();
        }
      }
    }
  }
}

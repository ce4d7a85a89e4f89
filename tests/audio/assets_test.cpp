// The generated effects and songs: clean edges, levels under full scale,
// and songs that play a minute or more before they loop back to the start.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <vector>

#include "effects.h"
#include "songs.h"
#include "xm_writer.h"

namespace {

TEST(GeneratedEffects, AreCleanShortAndBelowFullScale) {
  const std::vector<Effect> effects = MakeEffects();
  std::set<std::string> names;
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.file);
    names.insert(e.file);
    ASSERT_FALSE(e.samples.empty());
    const double seconds = static_cast<double>(e.samples.size()) / kSynthRate;
    EXPECT_LE(seconds, 2.5);
    float peak = 0.0f;
    double sum = 0.0;
    for (float s : e.samples) {
      peak = std::max(peak, std::fabs(s));
      sum += s;
    }
    EXPECT_LT(peak, 0.72f);  // -3 dBFS or less
    EXPECT_GT(peak, 0.3f);
    EXPECT_LT(std::fabs(sum / static_cast<double>(e.samples.size())), 0.002);  // DC
    // No click at either end.
    EXPECT_LT(std::fabs(e.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(e.samples.back()), 0.01f);
  }
  // Every file the game loads, in the spelling it uses.
  for (const char* f : {"mainmenuchg.WAV", "level_complete.wav", "game_over.wav", "UFO.wav", "out_time.wav",
                        "step.wav", "hero_jump.wav", "shout.wav", "die.wav", "money.wav", "drinking.wav",
                        "allstop.wav", "demutation.wav", "eating.wav", "enemy_die.wav"})
    EXPECT_TRUE(names.count(f)) << f;
}

TEST(GeneratedEffects, EatingStartsSoftlyAndCanFollowItself) {
  for (const Effect& e : MakeEffects()) {
    if (e.file != "eating.wav") continue;
    // The first 3 ms stay quiet: a restart does not snap.
    const size_t attack = kSynthRate * 3 / 1000;
    float early = 0.0f;
    for (size_t i = 0; i < attack; ++i) early = std::max(early, std::fabs(e.samples[i]));
    EXPECT_LT(early, 0.15f);
    return;
  }
  FAIL() << "no eating sound";
}

struct SongCase {
  const char* name;
  XmModule (*make)();
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }

class GeneratedSong : public ::testing::TestWithParam<SongCase> {};

TEST_P(GeneratedSong, PlaysAMinuteThroughItsOrdersAndComesBackToZero) {
  const XmModule module = GetParam().make();
  EXPECT_GE(module.order.size(), 8u);
  EXPECT_EQ(module.restart, 0);
  const std::vector<uint8_t> bytes = XmBytes(module);
  xmp_context c = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(c, bytes.data(), static_cast<long>(bytes.size())), 0);
  constexpr int kRate = 11025;
  ASSERT_EQ(xmp_start_player(c, kRate, 0), 0);
  std::vector<short> buf(1024);
  long frames = 0;
  int last = 0;
  std::vector<int> positions{0};
  int peak = 0;
  for (;;) {
    ASSERT_EQ(xmp_play_buffer(c, buf.data(), static_cast<int>(buf.size() * 2), 0), 0);
    xmp_frame_info fi;
    xmp_get_frame_info(c, &fi);
    if (fi.pos != last) {
      if (fi.pos == 0) break;
      positions.push_back(fi.pos);
      last = fi.pos;
    }
    for (short s : buf) peak = std::max(peak, std::abs(static_cast<int>(s)));
    frames += static_cast<long>(buf.size() / 2);
    ASSERT_LT(frames, 300L * kRate) << "never came back to 0";
  }
  xmp_end_player(c);
  xmp_release_module(c);
  xmp_free_context(c);

  const double seconds = static_cast<double>(frames) / kRate;
  EXPECT_GE(seconds, 60.0);
  std::vector<int> expected(module.order.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  EXPECT_EQ(positions, expected);
  EXPECT_LT(peak, 32000);  // not clipping
  EXPECT_GT(peak, 8000);   // and not faint
}

INSTANTIATE_TEST_SUITE_P(Songs, GeneratedSong,
                         ::testing::Values(SongCase{"menu", MakeMenuSong}, SongCase{"play", MakePlaySong}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

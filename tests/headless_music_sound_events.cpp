// SPDX-License-Identifier: GPL-2.0-or-later
// Every sound effect is raised by its event of play, and none while the audio
// setting is 0: one attempt per effect through the real turn loop, with the
// headless presentation's log.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "config/settings.h"
#include "config/music.h"
#include "present/present.h"
#include "support/headless_fixture.h"

namespace {

struct EffectCase {
    int effect;
    std::vector<const char *> rows;
    const char *keys;
    int moveLimit;
    char fill;
};

// clang-format off
const EffectCase Cases[] = {
    // A falling boulder lands on the monster.
    {MonsterKilled, {"  O", "  @", "   ", "  M"}, "h", 0, ' '},
    {TimeCapsule, {"@C"}, "l", 0, ' '},
    {DiamondTaken, {"@*"}, "l", 0, ' '},
    // Stepping away along the arrow's line: it follows and hits.
    {ArrowHit, {" @<"}, "h", 0, ' '},
    {MonsterCatch, {"@M"}, "l", 0, ' '},
    {LandmineBlast, {"@!"}, "l", 0, ' '},
    // Walking down from under a boulder.
    {BoulderHit, {"O", "@", " "}, "j", 0, ' '},
    {BabyMonsterCatch, {"@S"}, "l", 0, ' '},
    {ScreenCompleted, {"@X"}, "l", 0, ' '},
    // A baby monster walks into the cage beside it.
    {MonsterCaged, {"########", "#@ #S+##"}, " ", 0, '#'},
    {ArrowStep, {" @<", "   "}, "j", 0, ' '},
    {BoulderStep, {"O", "@ "}, "l", 0, ' '},
    {OutOfMoves, {"@  "}, "l", 1, ' '},
    {TeleportArrival, {"@T A"}, "l", 0, ' '},
};
// clang-format on

class SoundEvents : public HeadlessTest {
protected:
    Attempt run(const EffectCase &c, int audio) {
        reset_engine();
        Settings.audio = audio;
        load_screen(std::vector<std::string>(c.rows.begin(), c.rows.end()), c.fill);
        return play(c.keys, c.moveLimit);
    }
};

TEST_F(SoundEvents, EachEffectSoundsAtItsEvent) {
    std::vector<bool> covered(SoundEffectCount, false);
    for (const EffectCase &c : Cases) {
        std::vector<int> heard = run(c, 1).sounds();
        EXPECT_NE(std::find(heard.begin(), heard.end(), c.effect), heard.end())
            << "effect " << c.effect << " was not played; heard " << ::testing::PrintToString(heard);
        covered[c.effect] = true;
    }
    for (int n = 0; n < SoundEffectCount; n++) EXPECT_TRUE(covered[n]) << "no case for effect " << n;
}

TEST_F(SoundEvents, NoEffectWhileAudioIsOff) {
    for (const EffectCase &c : Cases)
        EXPECT_TRUE(run(c, 0).sounds().empty()) << "effect " << c.effect << " played with audio 0";
}

}  // namespace

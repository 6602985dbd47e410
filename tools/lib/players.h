// SPDX-License-Identifier: GPL-2.0-or-later
// players.h: the planless players, who play a screen without looking further
// than one turn ahead. A screen whose idea is needed holds them all off; one
// they complete can be played without understanding it.
//
// Every player walks the shortest route (breadth-first, through teleports) to
// the nearest diamond and, once they are all taken, to the exit, and refuses a
// step that kills him that turn in favour of the next-best neighbour:
//   walk     over open, dug and diggable cells only;
//   push     also through what he can push out of his way;
//   careful  like walk, but keeps out of the fall line under a boulder, the
//            rise line over a balloon and an arrow's open line while another
//            route exists, and waits while a monster is close;
//   careful-push  careful, and pushing;
//   random   takes the push route's step seven times in ten, else a random
//            key (the wait included) among those that do not kill that turn.
// Each run is bounded by a number of turns, and ends after 1000 turns without
// taking a diamond, so none can hang.
#pragma once
#include <cstdint>
#include <string>

#include "sim.h"

namespace tools {

enum PlayerKind { WalkPlayer, PushPlayer, CarefulPlayer, CarefulPushPlayer, RandomPlayer };
enum { DeterministicPlayers = 4 };

// The random player's runs of one screen, each with its own seed, 1 to N.
enum { RandomRuns = 40 };

struct PlayerResult {
    bool completed = false;
    std::string keys;  // the keys played, the wait as a space
    std::string why;   // how it ended when it did not complete
};

PlayerResult run_player(Sim &sim, PlayerKind kind, uint64_t seed = 0, int maxTurns = 2000);
const char *player_name(PlayerKind kind);

}  // namespace tools

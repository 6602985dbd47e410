// SPDX-License-Identifier: GPL-2.0-or-later
// events.cpp: the world's events. Owns WorldEvents.
#include "engine/events.h"

// Both raise functions end in raise_step_event, which sets the kind's bit before calling the
// listener, if one is set.
WorldEventRecord WorldEvents;

void raise_step_event(WorldEventKind kind, int fromX, int fromY, int x, int y, char by) {
    // A kind raised twice leaves the same single bit, so only a listener can count repeats.
    WorldEvents.raised |= event_bit(kind);
    if (WorldEvents.listener) WorldEvents.listener(WorldEvent{kind, x, y, fromX, fromY, by});
}

void raise_event(WorldEventKind kind, int x, int y, char by) { raise_step_event(kind, x, y, x, y, by); }

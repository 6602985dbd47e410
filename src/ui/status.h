// SPDX-License-Identifier: GPL-2.0-or-later
// status.h: the key bar at the top and the status items at the bottom; the
// calls are the engine's, in present/present.h.
#pragma once
#include "present/present.h"

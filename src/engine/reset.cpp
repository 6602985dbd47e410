// reset.cpp: puts the play state back to how a run starts, for the replay tool,
// the tests and the benchmarks, which play many independent runs in one process.
#include <cstring>

#include "engine/monsters.h"
#include "engine/physics.h"
#include "engine/recording.h"
#include "engine/state.h"
#include "screen/grid.h"
#include "engine/present.h"

void reset_play_state(void) {
    Game = GameState();
    memset(ScreenGrid, 0, sizeof ScreenGrid);
    memset(ScreenName, 0, sizeof ScreenName);
    discard_monster_list();
    if (!RecordBuffer) allocate_record_buffer();
    memset(RecordBuffer, 0, RecordBufferSize);
    RecordPos = 0;
    RecordEnd = 0;
    PlayMode = KeyboardMode;
    PlaybackAvailable = 0;
    InMotion = 0;
    FullView = 1;
    ReloadScreen = 0;
    StatusNoticeShown = 0;
}

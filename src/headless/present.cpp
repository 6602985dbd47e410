// present.cpp: the headless presentation and sound.
#include "headless/headless.h"
#include "screen/grid.h"

HeadlessOptions Headless;
// TODO: the ui/ and sound interfaces, drawing nothing

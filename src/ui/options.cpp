// options.cpp: the options menu.
#include "ui/options.h"

int ReloadScreen = 0;

void options_menu(void) {}  // TODO

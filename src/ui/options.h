// options.h: the options menu (F6).
#pragma once

extern int ReloadScreen;  // set by the menu when the level set or starting level changed

void options_menu(void);

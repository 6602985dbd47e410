// core_settings.cpp: delvallg.ini and the first-run question.
#include "shell/settings.h"

SettingsRecord Settings;
char LevelDirectory[16] = "./screens";

void read_settings(void) {}  // TODO
void write_settings(void) {}
void choose_level_directory(void) {}
void ask_display_mode(void) {}

// dialogs.cpp: message boxes and prompts.
#include "ui/dialogs.h"

void message_box(const char *) {}  // TODO
void early_message_box(const char *) {}
int death_screen(const char *) { return 1; }
void completion_screen(int) {}
void show_prompt_label(const char *) {}
void read_text_field(char *buffer, int, int, int, int) { buffer[0] = 0; }
void ask_save_game_name(char *b) { b[0] = 0; }
void ask_restore_game_name(char *b) { b[0] = 0; }
void ask_save_solution_name(char *b) { b[0] = 0; }
void ask_load_solution_name(char *b) { b[0] = 0; }

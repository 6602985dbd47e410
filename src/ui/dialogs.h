// dialogs.h: message boxes, the death and completion screens, and file-name prompts.
#pragma once

enum { PromptNameMax = 40 };

void message_box(const char *text);
// The same box drawn with the library's built-in font (start-up failures).
void early_message_box(const char *text);
// Returns 1 when the player pressed ESC (leave the game), 0 for any other key.
int death_screen(const char *cause);
// kind 0: first solution stored; any other: better solution stored.
void completion_screen(int kind);
void show_prompt_label(const char *text);
// Reads a line into buffer (max characters + terminating zero) until Enter.
void read_text_field(char *buffer, int max, int x, int y, int colour);
void ask_save_game_name(char *buffer);
void ask_restore_game_name(char *buffer);
void ask_save_solution_name(char *buffer);
void ask_load_solution_name(char *buffer);

// The pictures the boxes show while they wait for their key; the boxes above
// draw them, wait, and clear them again.
void draw_message_box(const char *text, int early);
void draw_death_box(const char *cause);
void draw_completion_box(int kind);

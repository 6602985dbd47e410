// textfield.h: the editing rules of the file-name field, shared by the game's
// prompts and the headless build's, which differ only in drawing.
#pragma once

enum TextFieldStep { FieldDone, FieldChanged, FieldUnchanged };

// Reads one key (through read_key_byte) and applies it to the field: Enter ends
// it (buffer zero-terminated), Backspace and Delete erase the last character
// (leaving a space that covers it), a key beyond max characters sounds the bell,
// other extended keys are ignored and any other key is stored.
TextFieldStep text_field_step(char *buffer, int *count, int max);

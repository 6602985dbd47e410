// core_textfield.cpp: the file-name field's editing rules (no drawing).
#include "ui/textfield.h"

#include "platform/platform.h"

TextFieldStep text_field_step(char *buffer, int *count, int max) {
    int key = read_key_byte();
    bool extended = false;
    if (key == 0) {
        key = read_key_byte();
        extended = true;
    }
    if (!extended && key == GKEY_ENTER) {
        buffer[*count] = 0;
        return FieldDone;
    }
    if ((!extended && key == GKEY_BACKSPACE) || (extended && key == SCAN_DELETE)) {
        if (*count == 0) return FieldUnchanged;
        // The zero byte after the erased character stays where it was.
        --*count;
        buffer[*count] = ' ';
        return FieldChanged;
    }
    // Arrows, Home, End and the other extended keys have no use in a file name;
    // taking their scan codes as letters would type an H for the up arrow.
    if (extended) return FieldUnchanged;
    if (*count >= max) {
        console_out("\a");
        console_flush();
        return FieldUnchanged;
    }
    buffer[(*count)++] = (char)key;
    buffer[*count] = 0;
    return FieldChanged;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// textfile.cpp: line and number reads over text files; a CR before a LF is not
// part of the line, so files saved with DOS line ends read like the others.
#include "platform/textfile.h"

#include <cctype>
#include <climits>

int text_getc(FILE *f) {
    int c = getc(f);
    if (c == '\r') {
        int next = getc(f);
        if (next == '\n') return '\n';
        if (next != EOF) ungetc(next, f);
    }
    return c;
}

int text_read_line(FILE *f, char *buffer, int max) {
    int n = 0;
    while (n < max - 1) {
        int c = text_getc(f);
        if (c == EOF) break;
        buffer[n++] = (char)c;
        if (c == '\n') break;
    }
    if (max > 0) buffer[n] = 0;
    return n;
}

namespace {

// Accumulates digits into a value held within int's range.
long long add_digit(long long v, int digit) {
    v = v * 10 + digit;
    return v > (long long)INT_MAX + 1 ? (long long)INT_MAX + 1 : v;
}

int signed_value(long long magnitude, bool negative) {
    if (negative) return magnitude > (long long)INT_MAX ? INT_MIN : (int)-magnitude;
    return magnitude > INT_MAX ? INT_MAX : (int)magnitude;
}

}  // namespace

int text_read_int(FILE *f, int *value) {
    int c;
    do {
        c = text_getc(f);
    } while (c != EOF && isspace(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = text_getc(f);
    }
    if (c == EOF || !isdigit(c)) return 0;
    long long v = 0;
    while (c != EOF && isdigit(c)) {
        v = add_digit(v, c - '0');
        c = text_getc(f);
    }
    *value = signed_value(v, negative);
    return 1;
}

int leading_int(const char *text) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long v = 0;
    while (isdigit((unsigned char)*text)) v = add_digit(v, *text++ - '0');
    return signed_value(v, negative);
}

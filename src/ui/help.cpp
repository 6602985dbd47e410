// help.cpp: legend, help pages and about box.
#include "ui/help.h"

void show_help(void) {}  // TODO
void show_about(void) {}

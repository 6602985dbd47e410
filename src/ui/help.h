// help.h: the legend and help pages (F1) and the about box (F2).
#pragma once

void show_help(void);
void show_about(void);

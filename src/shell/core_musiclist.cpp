// core_musiclist.cpp: the music list.
#include "shell/sound.h"

char MusicList[MusicListMax][MusicNameMax + 1];
int MusicCount = 0;

void read_music_list(void) {}  // TODO

// replay.cpp: delvirk-replay, the headless replay tool.
int main(int, char **) { return 2; }  // TODO

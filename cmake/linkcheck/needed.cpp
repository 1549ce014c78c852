// The library function the modules call.
int NeededByTheModule(int value) { return value + 1; }

#include "app/WinMain.h"

int VelMain(int, char**) { return 0; }

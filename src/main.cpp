/*
 * Passes the process arguments to VelMain and returns its exit code.
 */
#include "app/WinMain.h"

int main(int argc, char** argv) { return VelMain(argc, argv); }

#pragma once
/// The program entry: joins the arguments into the original's one command-line string and runs
/// the client (start-up, mode loop, shutdown). Returns the process exit code.
int VelMain(int argc, char** argv);

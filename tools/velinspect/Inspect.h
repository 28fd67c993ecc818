#pragma once
/// velinspect: runs the client's own readers on a file and writes what they produced as JSON
/// (CSV for the packet table). The command line lives here so that tests can run it in-process.
#include <string>
#include <vector>

/// Runs one command (args without the program name). Standard output goes to out, messages to
/// err. Returns 0 on success, 1 when a reader refused the file, 2 on a usage error.
int RunInspect(const std::vector<std::string>& args, std::string& out, std::string& err);

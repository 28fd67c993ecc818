#pragma once
/// The texts whose "Error" box `ErrorMsgOnce` has shown in this run: a repeat only goes to the log.
#include <set>
#include <string>

std::set<std::string>& ErrorMsgsShown();

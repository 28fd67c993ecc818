#pragma once
/// Stand-in for what start-up and the mode base give the configuration reader until they land:
/// the command line's edition word and "/account:" flag, and the "Error" box.
#include <string>

/// "Dev" after "4xk6", or the launcher's edition word.
extern std::string g_edition;
/// "/account:" named the configuration file.
extern bool g_accountFileGiven;
/// A modal box titled "Error"; the box's result.
int ErrorMsg(const char* text, unsigned style = 0);

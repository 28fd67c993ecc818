/*
 * Defines the start-up globals and shows error texts in a message box.
 */
#include "placeholders/StartupState.h"

#include "platform/MessageBox.h"

std::string g_edition;
bool g_accountFileGiven = false;

int ErrorMsg(const char* text, unsigned style) { return plat::MessageBox("Error", text, style); }

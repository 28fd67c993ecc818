#pragma once
/// The start-up wiring of every hook through which a lower layer asks the game above it (data
/// tables, service settings, text output, sprites, resource names, overlays, effects, connection
/// messages, the crash report, model animations): one function installs them all, and a list names
/// each, so that a hook left unset is seen rather than a feature silently missing. (Failed resource
/// loads reach the chat window only from the point of the start-up where it can show them.)
#include <functional>
#include <string>
#include <vector>

/// Installs every hook; the client's start-up calls it before anything can ask.
void InstallClientHooks();
/// Failed resource loads go to the chat window from now on (the start-up calls it once the
/// windows can show them; before, the debug log has them). Lines of a load that failed on the
/// model loader thread reach the window on the main thread.
void InstallResourceErrorLines();

/// One hook of the wiring: its name, whether it is set, and how to unset it.
struct ClientHook {
    const char* name;
    std::function<bool()> isSet;
    std::function<void()> clear;
};
/// Every hook that InstallClientHooks installs.
std::vector<ClientHook> ClientHooks();
/// The names of the hooks left unset (empty once the start-up wiring ran).
std::vector<std::string> UnsetClientHooks();

#pragma once
/// The windows the map server asks the client to open by kind.
class CGameMode;

/// Kind 0 asks the server for the bank's balance (unless window 251 is open), 1 opens the styling
/// shop, 2 the captcha registration, 3 the macro report; other kinds do nothing.
void OnOpenUiRequest(CGameMode& mode, int kind);

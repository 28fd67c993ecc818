#pragma once
/// Control ids that many windows share: the OK, cancel, close and minimise buttons, and the check
/// box and radio button ids. A control reports its id with window message 6.

enum : int {
    kCtlOk = 161,
    kCtlCancel = 162,
    kCtlClose = 178,
    kCtlMinimise = 179,
    kCtlCheckBox = 190,
    kCtlRadio = 192,
    /// The race button of the character creation window.
    kCtlRaceButton = 181,
    /// The drop button of an inline combo.
    kCtlComboDrop = 250,
    /// The edit lines that take item links: whisper input, mail body, NPC text input, the chat
    /// window's input and the chat-room input.
    kCtlWhisperInput = 467,
    kCtlMailBody = 468,
    kCtlNpcTextInput = 469,
    kCtlChatInput = 470,
    kCtlChatRoomInput = 471,
};

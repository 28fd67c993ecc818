#pragma once
/// Binds the talk, request, trade, menu, whisper and party windows to their class names.
void RegisterTalkWindowClasses();

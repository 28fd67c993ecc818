// Chat lines, emotions, chat commands and the actor menu.
#include "mode/game/GameMode.h"
#include "mode/game/chat/ModeChat.h"
#include "mode/game/messages/ModeMsgTable.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"

namespace {

// Message arguments are plain integers, so a text travels as its address. Nothing is copied or
// checked for null here; the text has to stay valid until the case returns.
const char* RawText(intptr_t a) { return reinterpret_cast<const char*>(a); }

// The message carries no text, so the sender has to find the line itself; the party, guild, battle
// and clan cases work the same way. The 0 returned does not tell whether a line went out.
intptr_t PublicChat(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendPublicChat();
    return 0;
}
intptr_t Notice(CGameMode& m, intptr_t form, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendNotice(form);
    return 0;
}
intptr_t Whisper(CGameMode& m, intptr_t target, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendWhisper(RawText(target));
    return 0;
}
intptr_t Emotion(CGameMode& m, intptr_t emotion, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.RequestEmotion(emotion);
    return 0;
}
intptr_t EmotionAnswered(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.OnEmotionAnswer();
    return 0;
}
/// a = the command code; b = its three argument texts, or none.
intptr_t RunChatCommand(CGameMode& m, intptr_t code, intptr_t args, intptr_t, intptr_t) {
    // A message without arguments still hands over three strings, all empty, so the command code
    // gets an array of the same length either way. Being static, they are built once.
    static const std::string kNone[3];
    m.Chat().commands.ProcessChatCommand(static_cast<int>(code),
                                         args ? reinterpret_cast<const std::string*>(args) : kNone);
    // Looked up after the command has run, so a list the command closed is not touched. A null
    // result means there is nothing to redraw.
    if (UIWindow* list = g_windowMgr.GetWindow(kWndCommandList))
        list->Invalidate();
    return 0;
}
intptr_t PartyChat(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendPartyChat();
    return 0;
}
intptr_t TextCommand(CGameMode& m, intptr_t text, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendTextCommand(RawText(text));
    return 0;
}
intptr_t EmptyChatHeader(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendEmptyChatHeader();
    return 0;
}
intptr_t GuildChat(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendGuildChat();
    return 0;
}
intptr_t ShoutLine(CGameMode& m, intptr_t set, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendShoutLine(set);
    return 0;
}
intptr_t BattleChat(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendBattleChat();
    return 0;
}
intptr_t ClanChat(CGameMode& m, intptr_t, intptr_t, intptr_t, intptr_t) {
    m.Chat().sender.SendClanChat();
    return 0;
}
// The argument is the entry's position in the menu, not a command code. The menu has to be the one
// opened last, since its own stored entries and target decide what runs.
intptr_t ActorMenuCommand(CGameMode& m, intptr_t index, intptr_t, intptr_t, intptr_t) {
    m.Chat().menu.RunMenuCommand(index);
    return 0;
}
intptr_t WhisperWindowMenu(CGameMode& m, intptr_t name, intptr_t, intptr_t, intptr_t) {
    m.Chat().menu.OpenWhisperMenu(RawText(name));
    return 0;
}

} // namespace

// Set's result is ignored here, so a number from the base set would stay with the base handler
// without any sign of it.
void RegisterChatMessages(ModeMsgTable& table) {
    using namespace modemsg;
    table.Set(kPublicChatLine, PublicChat);
    table.Set(kNoticeLine, Notice);
    table.Set(kWhisper, Whisper);
    table.Set(kEmotion, Emotion);
    table.Set(kEmotionAnswered, EmotionAnswered);
    table.Set(kRunChatCommand, RunChatCommand);
    table.Set(kPartyChatLine, PartyChat);
    table.Set(kTextCommand, TextCommand);
    table.Set(kEmptyChatHeader, EmptyChatHeader);
    table.Set(kGuildChatLine, GuildChat);
    table.Set(kShoutLine, ShoutLine);
    table.Set(kBattleFieldChatLine, BattleChat);
    table.Set(kClanChatLine, ClanChat);
    table.Set(kActorMenuCommand, ActorMenuCommand);
    table.Set(kWhisperWindowMenu, WhisperWindowMenu);
}

/*
 * Carries out one chat command, given as a code from 0 to 243 and an array of three text
 * arguments. ProcessChatCommand tries the table of commands forwarded to the mode, then the
 * emotions, then the on/off switches, and leaves the rest to RunOther; a code found earlier never
 * reaches a later stage. Effects go out as mode messages through the host, as packets to the
 * server, or as changes to global switches, often with a line printed in the chat. Many commands
 * work on the last chat input kept by the window manager, so that text must be stored before the
 * mode is told.
 */
#include "mode/game/chat/ChatCommands.h"

#include "3dlib/Renderer.h"
#include "Contents/WhisperBlock/WhisperBlockMgr.h"
#include "actor/Player.h"
#include "app/ClientInfo.h"
#include "app/SoundMgr.h"
#include "app/StringHelpers.h"
#include "app/WebBrowser.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/MsgString.h"
#include "mode/game/FrameTicks.h"
#include "mode/game/chat/ChatLog.h"
#include "mode/game/chat/ChatModeHost.h"
#include "mode/game/chat/CmdSwitches.h"
#include "navi/NavigationMgr.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "platform/time/Time.h"
#include "platform/window/Input.h"
#include "state/GameStateChat.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateDisplay.h"
#include "state/GameStateIdentity.h"
#include "state/GameStateLogin.h"
#include "state/GameStateMap.h"
#include "state/GameStateParty.h"
#include "state/GameStateWindows.h"
#include "ui/windows/sns/ConnectSnsMgr.h"
#include "ui/Colours.h"
#include "ui/TextLayout.h"
#include "ui/WindowIds.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"
#include "world/View.h"
#include "world/Weather.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Colours are written as 0x00BBGGRR: this one is full blue and green with a red of 0x64.
constexpr uint32_t kPaleCyan = 0xFFFF64;
constexpr uint32_t kGreeting = 0x1EFFFF;
constexpr uint32_t kOrange = 0x6E96FF;
constexpr int kChatRoomSoundOnlyCode = 195;

// The text travels as a bare pointer that is good only while the caller's string lives, often a
// temporary, so a receiver must copy what it wants to keep.
void Print(const std::string& text, uint32_t colour) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(text.c_str()), static_cast<intptr_t>(colour), 0, 0);
}
void PrintMsg(int id, uint32_t colour) { Print(GetMsgString(id), colour); }
void OpenChat() { g_windowMgr.SendMsg(3, 0, 0, 0, 0); }
void RefreshGraphicSettings() {
    if (UIWindow* w = g_windowMgr.GetWindow(kWndGraphicSetting))
        w->SendMsg(nullptr, 23, 0, 0, 0, 0);
}

// Text that does not start with a number gives 0, so a missing argument cannot be told from a
// typed 0.
int Atoi(const std::string& s) { return std::atoi(s.c_str()); }
intptr_t TextArg(const std::string& s) { return reinterpret_cast<intptr_t>(s.c_str()); }

/// A packet of fixed fields, little-endian.
class Packet {
  public:
    // The two-byte id always comes first. The setters return the packet, so a chain of calls reads
    // in the order the fields have on the wire.
    explicit Packet(uint16_t id) { U16(id); }
    Packet& U8(uint32_t v) { return Put(v, 1); }
    Packet& U16(uint32_t v) { return Put(v, 2); }
    Packet& U32(uint32_t v) { return Put(v, 4); }
    Packet& F32(float v) {
        // The bits are copied, not the value converted: 1.0f becomes 0x3F800000 and goes out as 00
        // 00 80 3F.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // The field always takes its full width: "ab" in a field of 4 is followed by two zeros, and
    // longer text is cut. Text that fills the field has no closing zero.
    Packet& Text(const std::string& s, size_t field) {
        for (size_t i = 0; i < field; ++i)
            m_bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    void Send() {
        CVelConnection::GetInstance().SendPacket(static_cast<int>(m_bytes.size()), m_bytes.data());
    }

  private:
    // Writes the lowest n bytes, low byte first, and drops the higher ones: 0x00D3 in two bytes is
    // D3 00.
    Packet& Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

// ---------------------------------------------------------------- commands the mode handles

enum class Arg { Value, Text, Atoi, NegAtoi, StoreText };

// The value is sent only by rows of kind Value; the other kinds take their parameter from the
// first argument and leave it 0.
struct PassRow {
    int code;
    int message;
    Arg arg;
    int value;
};

// Several codes may share a message and differ only in the value: 1, 87, 90, 91, 102 and 103 all
// send message 7, with 0 to 5. The search stops at the first match, so a code should have one row.
const PassRow kPassRows[] = {
    {1, 7, Arg::Value, 0},         {87, 7, Arg::Value, 1},     {90, 7, Arg::Value, 2},
    {91, 7, Arg::Value, 3},        {102, 7, Arg::Value, 4},    {103, 7, Arg::Value, 5},
    {4, 14, Arg::Value, 0},        {5, 15, Arg::Value, 0},     {6, 32, Arg::Value, 0},
    {24, 48, Arg::Value, 0},       {26, 58, Arg::Text, 0},     {27, 61, Arg::Value, 0},
    {28, 62, Arg::Text, 0},        {43, 75, Arg::Value, 0},    {48, 91, Arg::Text, 0},
    {55, 112, Arg::Text, 0},       {56, 106, Arg::Text, 0},    {57, 129, Arg::StoreText, 0},
    {61, 142, Arg::Value, 0},      {62, 142, Arg::Value, 1},   {88, 144, Arg::Value, 64},
    {93, 155, Arg::Atoi, 0},       {94, 155, Arg::NegAtoi, 0}, {95, 156, Arg::Text, 0},
    {96, 157, Arg::Text, 0},       {97, 158, Arg::Text, 0},    {98, 159, Arg::Text, 0},
    {101, 162, Arg::Text, 0},      {143, 178, Arg::Text, 0},   {144, 179, Arg::Text, 0},
    {146, 286, Arg::Value, 0},     {147, 286, Arg::Value, 1},  {152, 286, Arg::Value, 2},
    {161, 286, Arg::Value, 3},     {163, 190, Arg::Value, 0},  {184, 59, Arg::Text, 0},
    {196, 262, Arg::Text, 0},      {200, 268, Arg::Text, 0},   {211, 285, Arg::Text, 0},
    {214, 288, Arg::StoreText, 0}, {216, 289, Arg::Value, 0},
};

// ---------------------------------------------------------------- emotions

struct EmotionRange {
    // Both end codes belong to the range, and emotions rise in step with the codes.
    int firstCode, lastCode, firstEmotion;
};

// Code 70 lies in the range 66 to 78, which starts at emotion 15, so it plays 15 + 70 - 66 = 19.
const EmotionRange kEmotions[] = {
    {29, 41, 0},    {79, 79, 14},   {66, 78, 15},   {80, 85, 28},   {123, 134, 36},
    {154, 159, 52}, {171, 171, 65}, {175, 180, 68}, {187, 193, 74},
};
constexpr int kDiceCode = 160;

// ---------------------------------------------------------------- toggles

enum ToggleFlags : unsigned { kOpenChat = 1, kRefresh = 2, kNoText = 4 };

// The two messages are for the state after the flip. A row with a null accessor relies on
// GetCmdOnOffVariable knowing its code.
struct ToggleRow {
    int code;
    int onMsg, offMsg;
    unsigned flags;
    /// The switch when the switch table has none for the code.
    int* (*variable)();
};

int* FrameSkip() { return &g_isFrameSkip; }
int* BattleChat() { return &g_cmdSwitches.battleChat; }
int* ChatRoomSoundOnly() { return &g_cmdSwitches.chatRoomSoundOnly; }
int* EmblemFrame() { return &g_displayState.m_isEmblemFrameOn; }

// The "on" message comes first even where its number is the higher one, as in the rows for 114 and
// 148, so the pairs must not be sorted.
const ToggleRow kToggles[] = {
    {7, 31, 32, kOpenChat | kRefresh, nullptr},
    {8, 23, 24, kOpenChat | kRefresh, nullptr},
    {10, 29, 30, kOpenChat, FrameSkip},
    {11, 27, 28, kRefresh, nullptr},
    {45, 273, 274, kOpenChat | kRefresh, nullptr},
    {46, 271, 272, kOpenChat | kRefresh, nullptr},
    {47, 276, 277, kOpenChat | kRefresh, nullptr},
    {53, 317, 318, kOpenChat, nullptr},
    {54, 319, 320, kOpenChat, nullptr},
    {105, 701, 702, kOpenChat | kRefresh, nullptr},
    {109, 717, 718, kOpenChat | kRefresh, nullptr},
    {113, 730, 731, kOpenChat, nullptr},
    {114, 734, 733, kOpenChat, nullptr},
    {120, 765, 766, kOpenChat, nullptr},
    {121, 768, 769, kOpenChat, nullptr},
    {136, 805, 806, kOpenChat, nullptr},
    {141, 850, 851, kOpenChat, nullptr},
    {148, 909, 908, kOpenChat, nullptr},
    {164, 1023, 1024, kOpenChat, nullptr},
    {165, 1044, 1045, kOpenChat, nullptr},
    {167, 1108, 1109, kOpenChat, nullptr},
    {174, 1273, 1274, kOpenChat, nullptr},
    {186, 1365, 1366, kOpenChat, BattleChat},
    {kChatRoomSoundOnlyCode, 1498, 1499, 0, ChatRoomSoundOnly},
    {213, 2180, 2181, kOpenChat, nullptr},
    {221, 2805, 2806, 0, nullptr},
    {229, 687, 688, 0, nullptr},
    {240, 3451, 3452, 0, nullptr},
    {243, 3527, 3528, kOpenChat, EmblemFrame},
};

// The name is compared whole, with its extension and in lower case.
bool IsChristmasMap(const std::string& map) { return map == "xmas_fild01.rsw" || map == "xmas.rsw"; }

/// 8-way direction of a rotation in degrees.
int Dir8(float rotation) { return (static_cast<int>(rotation) + 180) / 45 % 8; }

} // namespace

intptr_t CChatCommands::Mode(int message, intptr_t a, intptr_t b, intptr_t c) {
    return m_host.SendModeMsg(message, a, b, c);
}

void CChatCommands::ProcessChatCommand(int code, const std::string args[3]) {
    if (code < 0 || code > 243)
        return;
    // In these two service types code 6 becomes 3, which only prints message 95. This has to
    // happen before the tables are searched, as 6 has a row of its own there.
    if (code == 6 && (g_serviceType == 4 || g_serviceType == 15))
        code = 3;
    if (RunPassRow(code, args) || RunEmotion(code) || RunToggle(code))
        return;
    RunOther(code, args);
}

// Returns true once a row is found, whatever the mode does with the message. A text parameter
// points into the caller's arguments and is good only during the call.
bool CChatCommands::RunPassRow(int code, const std::string args[3]) {
    const PassRow* row = std::find_if(std::begin(kPassRows), std::end(kPassRows),
                                      [code](const PassRow& r) { return r.code == code; });
    if (row == std::end(kPassRows))
        return false;
    switch (row->arg) {
    case Arg::Value:
        Mode(row->message, row->value);
        break;
    case Arg::Text:
        Mode(row->message, TextArg(args[0]));
        break;
    case Arg::Atoi:
        Mode(row->message, Atoi(args[0]));
        break;
    case Arg::NegAtoi:
        // Codes 93 and 94 share message 155 and differ in sign: an argument of "3" sends 3 for the
        // first and -3 for the second.
        Mode(row->message, -Atoi(args[0]));
        break;
    case Arg::StoreText:
        // The message carries no text of its own, so the argument has to be in place as the last
        // chat input before it is sent.
        g_windowMgr.SetLastChatInput(args[0]);
        Mode(row->message);
        break;
    }
    return true;
}

bool CChatCommands::RunEmotion(int code) {
    if (code == kDiceCode) {
        // The roll picks one of six emotions in a row, 58 to 63.
        Mode(31, 58 + plat::Random() % 6);
        return true;
    }
    for (const EmotionRange& r : kEmotions)
        if (code >= r.firstCode && code <= r.lastCode) {
            Mode(31, r.firstEmotion + code - r.firstCode);
            return true;
        }
    return false;
}

// Flips the switch, runs the few side effects tied to single codes, then prints the new state and
// updates an open settings window if the row asks for it. The new state is kept in a local, so the
// steps after the flip all see the same value.
bool CChatCommands::RunToggle(int code) {
    const ToggleRow* row = std::find_if(std::begin(kToggles), std::end(kToggles),
                                        [code](const ToggleRow& r) { return r.code == code; });
    if (row == std::end(kToggles))
        return false;
    int* variable = row->variable ? row->variable() : GetCmdOnOffVariable(code);
    // A listed code without a variable still counts as handled, so it does not go on to RunOther.
    if (!variable)
        return true;
    *variable = *variable == 0 ? 1 : 0;
    const bool on = *variable != 0;
    CSoundMgr* sound = CSoundMgr::GetInstance();
    switch (code) {
    case 7:
        if (sound) {
            if (on)
                sound->PlayBGM(nullptr, 0);
            else
                sound->StopBGM();
        }
        break;
    case 8:
        // The switch flips on every map, but the weather changes at once only on the two snow
        // maps.
        if (IsChristmasMap(m_host.GetMapName())) {
            if (on)
                g_weather.StartSnow();
            else
                g_weather.StopEffect();
        }
        break;
    case 11:
        // Turning this switch on clears the one that code 195 flips; turning it off leaves that
        // one alone.
        if (on)
            g_cmdSwitches.chatRoomSoundOnly = 0;
        break;
    case 229:
        // This setting is held in two places, and the second copy has to follow each flip.
        g_cmdSwitches.minEffect2 = *variable;
        break;
    default:
        break;
    }
    if (row->flags & kOpenChat)
        OpenChat();
    PrintMsg(on ? row->onMsg : row->offMsg, kPaleYellow);
    if (row->flags & kRefresh)
        RefreshGraphicSettings();
    return true;
}

void CChatCommands::RunOther(int code, const std::string args[3]) {
    switch (code) {
    case 0:
    case 50: {
        // Plain chat: "%" and "$" in front choose party and guild chat.
        const std::string input = g_windowMgr.GetLastChatInput();
        bool party = false, guild = false;
        if (!input.empty() && (input[0] == '%' || input[0] == '$')) {
            // A prefix with nothing behind it sends no chat at all.
            if (input.size() == 1)
                return;
            // The stored input loses its prefix so that the mode reads the bare text. The local
            // copy keeps it, and the next line still needs it to choose the channel.
            g_windowMgr.SetLastChatInput(input.substr(1));
            (input[0] == '%' ? party : guild) = true;
        }
        // The high byte of the key state is set while the key is down, so holding Ctrl acts like
        // "%" and holding Alt like "$".
        party |= (plat::AsyncKeyState(plat::VK_CONTROL) & 0xFF00) != 0;
        guild |= (plat::AsyncKeyState(plat::VK_MENU) & 0xFF00) != 0;
        // Code 50 goes out as message 6 whatever prefix, key or channel is chosen, though a prefix
        // has already been removed from the text.
        if (code == 50) {
            Mode(6);
            return;
        }
        if (g_cmdSwitches.battleChat) {
            Mode(255);
            return;
        }
        // A chosen channel turns its own prefix round: in mode 2 with a guild, plain text goes to
        // guild chat (129) and "$" text goes out as message 6. Mode 1 does the same for the party
        // (66), and uses 6 when there are no party members. Modes 2 and 3 without a guild or clan
        // fall to the last two branches, where the prefix alone decides.
        const int chatMode = g_windowState.m_chatChannelMode;
        const bool hasParty = m_host.HasPartyMembers();
        if (chatMode == 2 && m_host.GetPlayerGuildId() != 0)
            Mode(guild ? 6 : 129);
        else if (chatMode == 1)
            Mode(party || !hasParty ? 6 : 66);
        else if (chatMode == 3 && m_host.IsClanMember())
            Mode(288);
        else if (party && hasParty)
            Mode(66);
        else
            Mode(guild ? 129 : 6);
        return;
    }
    case 3:
        PrintMsg(95, kYellow);
        return;
    case 9:
        Where();
        return;
    case 12:
    case 13: {
        const int n = Atoi(args[0]);
        CSoundMgr* sound = CSoundMgr::GetInstance();
        if (sound) {
            if (code == 12) {
                sound->SetWaveVolume(n);
                sound->Set3DWaveVolume(n);
            } else {
                sound->SetStreamVolume(n);
                // The maximum is read back from the manager, so it must be set after the volume.
                sound->SetStreamMaxVolume(sound->GetStreamVolume());
            }
        }
        Print(std::string(GetMsgString(code == 12 ? 25 : 26)) + " " + std::to_string(n), kPaleYellow);
        RefreshGraphicSettings();
        return;
    }
    case 14:
        Help();
        return;
    case 15:
        Packet(0x00D3).Send();
        m_host.WhisperBlockRequested() = 1;
        return;
    case 16:
    case 17:
        Packet(0x00D0).U8(code == 16 ? 0 : 1).Send();
        m_host.WhisperBlockRequested() = 1;
        if (code == 17) {
            // Allowing all whispers also empties both local block lists at once, without waiting
            // for the server's answer.
            if (CWhisperBlockMgr* mgr = CWhisperBlockMgr::GetInstance())
                mgr->ClearAll();
            g_partyState.ClearWhisperBlockIds();
        }
        return;
    case 18:
    case 19: {
        std::string& name = m_host.WhisperBlockName();
        name = args[0];
        m_host.WhisperBlockRequested() = 1;
        // Only a name that fits the 24-byte field is sent; cutting a longer one could name another
        // character. One of exactly 24 bytes has no closing zero.
        if (name.size() <= 24)
            Packet(0x00CF).Text(name, 24).U8(code == 18 ? 0 : 1).Send();
        return;
    }
    case 21:
    case 22:
        if (CPlayer* player = m_host.GetPlayer())
            player->SendMsg(nullptr, code == 21 ? 30 : 31, 0, 0, 0, 0);
        return;
    case 23:
        // The order decides when both windows are open: window 45 brings up the message box, and
        // only without it does window 41 lead to message 82.
        if (g_windowMgr.GetWindow(45))
            g_windowMgr.AddMessageBox(GetMsgString(587), 0, 0, 0, 0, std::string(BoxTitle()), 280, 120,
                                      0);
        else if (g_windowMgr.GetWindow(41))
            Mode(82);
        else
            g_windowMgr.MakeWindow(27);
        return;
    case 25:
        if (const int id = m_host.FindActorIdByName(args[0]))
            Mode(49, id);
        return;
    case 42:
        // The window is made only when there was none to delete, so the command opens and closes
        // it by turns.
        if (!g_windowMgr.DeleteWindow(315))
            g_windowMgr.MakeWindow(315);
        return;
    case 44: {
        std::string word = args[0];
        // "ON" and "On" work as well; other words do nothing. The unsigned char parameter matters,
        // since tolower is undefined for negative characters.
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (word == "off" || word == "on")
            Mode(85, word == "on" ? 1 : 0);
        return;
    }
    case 49:
        Mode(92, TextArg(args[0]), Atoi(args[1]), Atoi(args[2]));
        return;
    case 51:
    case 52:
        g_windowMgr.SendMsg(code == 51 ? 6 : 7, 0, 0, 0, 0);
        return;
    case 60: {
        int& fog = g_displayState.m_isFogOn;
        fog = fog == 0 ? 1 : 0;
        m_host.ApplyMapFog(fog);
        Print(fog ? "Fog On" : "Fog Off", kPaleYellow);
        RefreshGraphicSettings();
        return;
    }
    case 63:
        Mode(143, Atoi(args[0]), Atoi(args[1]), Atoi(args[2]));
        return;
    case 64: {
        int& emblem = g_cmdSwitches.guildEmblemOn;
        // The text is chosen from the old value, so it has to be printed before the flip: a switch
        // that is on announces "Off".
        Print(emblem ? "Guild Emblem Off" : "Guild Emblem On", kYellow);
        emblem = emblem ? 0 : 1;
        return;
    }
    case 86: {
        PrintMsg(605, kPaleCyan);
        PrintMsg(548, kPaleCyan);
        for (int id = 555; id <= 573; ++id)
            PrintMsg(id, kPaleCyan);
        for (int id = 772; id <= 783; ++id)
            PrintMsg(id, kPaleCyan);
        return;
    }
    case 89:
        // Goes round the four placements, with 3 followed by 0.
        m_nameBalloonPos = (m_nameBalloonPos + 1) % 4;
        return;
    case 92:
        // Switches between 0 and 1 only; from placements 2 and 3 it goes back to 0.
        m_nameBalloonPos = m_nameBalloonPos == 0 ? 1 : 0;
        return;
    case 104:
        if (!g_loginState.IsAdminAccount(7)) {
            PrintMsg(95, kYellow);
            return;
        }
        g_cmdSwitches.chatAutoSave = g_cmdSwitches.chatAutoSave ? 0 : 1;
        // The log is opened before the start line is printed and closed after the end line, so
        // both are printed while it is open.
        if (g_cmdSwitches.chatAutoSave) {
            OpenChatLog();
            Print("Chatting Auto Save Start..", kYellow);
        } else {
            Print("Chatting Auto Save END", kYellow);
            CloseChatLog();
        }
        return;
    case 106:
    case 107: {
        OpenChat();
        int& aura = g_displayState.m_isAuraSimple;
        int& aura2 = g_displayState.m_isAuraOff;
        if (code == 106) {
            // While auras are off altogether the simple form cannot be switched; the player gets
            // message 2996 and the actors are left as they are.
            if (aura2) {
                PrintMsg(2996, kPaleYellow);
                return;
            }
            aura = aura ? 0 : 1;
            PrintMsg(aura ? 711 : 712, kPaleYellow);
        } else {
            aura2 = aura2 ? 0 : 1;
            PrintMsg(aura2 ? 2995 : 2994, kPaleYellow);
        }
        // Either change needs the effects of actors already on the map to be reset.
        m_host.ResetActorEffects(false);
        RefreshGraphicSettings();
        return;
    }
    case 108: {
        int& show = g_cmdSwitches.showName;
        show = show ? 0 : 1;
        OpenChat();
        PrintMsg(show ? 722 : 723, kPaleYellow);
        return;
    }
    case 110:
    case 111:
    case 112:
        Turn(code);
        return;
    case 115:
    case 122:
    case 138:
    case 166: {
        // The numbers are themselves chat command codes, sent one by one in this order. The third
        // set is the first two put together.
        static const std::vector<int> sets[] = {{113, 108, 109, 141},
                                                {120, 121},
                                                {113, 108, 109, 120, 121, 141},
                                                {113, 108, 109, 141, 165, 135, 167}};
        const auto& set = sets[code == 115 ? 0 : code == 122 ? 1 : code == 138 ? 2 : 3];
        for (int each : set)
            Mode(42, each, 0);
        return;
    }
    case 119: {
        // Without the light maps the ground's light comes from its cells.
        int& on = g_lightmapOption;
        on = on ? 0 : 1;
        g_weather.m_groundLight = on ? 0 : 1;
        RefreshGraphicSettings();
        return;
    }
    case 135: {
        uint8_t& can = g_windowMgr.m_bCanSetChatMode;
        can = can ? 0 : 1;
        OpenChat();
        PrintMsg(can ? 785 : 786, kPaleYellow);
        // Without the battle mode the input line cannot be closed: a closed one opens.
        if (!can && g_windowMgr.m_chatMode == 0)
            if (auto* chat = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_CHAT)))
                chat->ToggleInput();
        return;
    }
    case 145: {
        int& off = g_cmdSwitches.randomLoadingOff;
        Print(off ? "RANDOM LOADING SCREEN ON" : "RANDOM LOADING SCREEN OFF", kOrange);
        off = off ? 0 : 1;
        return;
    }
    case 149:
        for (int i = 0; i < 32; ++i)
            Mode(91, TextArg("LEVEL"));
        return;
    case 150:
        for (int i = 0; i < 5; ++i) {
            Mode(91, TextArg("SPPOINT"));
            Mode(91, TextArg("JOBLEVEL"));
        }
        return;
    case 151:
        // The argument only tells whether there is a text; what the friends receive is the whole
        // last chat input.
        if (!args[0].empty()) {
            const std::string text = g_windowMgr.GetLastChatInput();
            g_chatState.GreetFriends(text.c_str());
            // Outside the first service the greeting carries the input language's charset tag.
            const std::string tag = g_serviceType != 0 && g_language ? g_language->GetCharsetTag(false) : "";
            Print("[ To Friends ] : (Hi) " + tag + text, kGreeting);
        } else {
            g_chatState.GreetFriends(nullptr);
            Print("[ To Friends ] : (Hi) *^_^*", kGreeting);
        }
        return;
    case 153: {
        int& on = g_windowState.m_autoMessageOn;
        on = on ? 0 : 1;
        OpenChat();
        if (on)
            g_windowMgr.MakeWindow(116);
        else
            PrintMsg(943, kPaleYellow);
        return;
    }
    case 162: {
        // The companion scripts' trace starts from an empty file.
        int& on = g_companionState.m_isTraceAI;
        on = on ? 0 : 1;
        OpenChat();
        if (on) {
            plat::fs::WriteFileAtomic("TraceAI.txt", "", 0);
            PrintMsg(956, kPaleYellow);
        } else {
            PrintMsg(957, kPaleYellow);
        }
        return;
    }
    case 181:
        // Other accounts get no answer at all, not even the refusal that code 104 prints.
        if (!IsAdminAid(g_identityState.GetAccountId()))
            return;
        m_copyNameOn = m_copyNameOn ? 0 : 1;
        Print(m_copyNameOn ? "Copy_Name_On!!" : "Copy_Name_Off!!", kPaleYellow);
        return;
    case 182:
    case 183:
        Packet(0x02C8).U8(code == 182 ? 0 : 1).Send();
        return;
    case 185:
        // Asks for the opposite of the present setting without storing it here; the switch keeps
        // its value until something else writes it. Code 231 asks the server in the same way.
        Mode(254, g_cmdSwitches.equipOpen == 0 ? 1 : 0);
        return;
    case 201: {
        int& on = g_cmdSwitches.stateInfo;
        on = on ? 0 : 1;
        // The balloon may be standing when the switch goes off, so it is hidden here at once.
        if (!on)
            if (UIWindow* balloon = m_host.GetStateInfoBalloon())
                balloon->SetShow(0);
        PrintMsg(on ? 1702 : 1703, kPaleYellow);
        return;
    }
    case 207:
        // Both macros are filled in when this source file is compiled, so the time shown is that
        // of this unit and not of the whole program.
        Print(std::string("build : ") + __DATE__ + " - " + __TIME__, kYellow);
        Print("ver : 14.2.3", kYellow);
        return;
    case 208:
        // Typed text reaches the page opener only as a web address.
        if (plat::IsWebAddress(args[0]) && g_renderer)
            if (CWebBrowser* browser =
                    g_windowMgr.GetWebBrowser(g_renderer->GetWidth(), g_renderer->GetHeight()))
                browser->Navigate(args[0].c_str());
        return;
    case 209:
    case 210: {
        const auto [x, y] = CNavigationMgr::ParseNaviCell(args[1]);
        bool a = false, b = false, c = false;
        // A cell that gives -1 for either coordinate is refused for both codes; the option text is
        // read for 210 only.
        if (x == -1 || y == -1 || (code == 210 && !CNavigationMgr::ParseNaviOptions(args[2], a, b, c))) {
            g_navigationMgr.ShowResultMessage(CNavigationMgr::kBadArguments, 1);
            return;
        }
        // The options add up as bits: b is 1, a is 2 and c is 4, so a with c gives 6. Code 209
        // takes no option text and uses 5, the same as b with c.
        const int options = code == 209 ? 5 : (a ? 2 : 0) + (b ? 1 : 0) + (c ? 4 : 0);
        g_navigationMgr.StartNavigation(args[0], 0, options, 1, x, y, 1002);
        return;
    }
    case 217:
        g_windowMgr.MakeWindow(203);
        return;
    case 218:
    case 219:
    case 220: {
        const int id = code == 218 ? 190 : code == 219 ? 267 : 268;
        // Without the window nothing changes, so the switch cannot drift from what is on the
        // screen.
        if (UIWindow* w = g_windowMgr.GetWindow(id)) {
            int* shown = GetCmdOnOffVariable(code);
            *shown = *shown ? 0 : 1;
            w->SetShow(*shown);
        }
        return;
    }
    case 222:
        // An open posting window stays open.
        if (g_connectSnsMgr)
            g_connectSnsMgr->OpenPostWindow(0);
        return;
    case 223: {
        int& on = g_windowState.m_isMinimapButtonOn;
        on = on ? 0 : 1;
        if (UIWindow* minimap = g_windowMgr.GetWindow(kWndMinimapZoom))
            minimap->SendMsg(nullptr, 6, 479, 0, 0, 0);
        OpenChat();
        PrintMsg(on ? 2862 : 2863, kPaleYellow);
        return;
    }
    case 224:
    case 226:
        Packet(0x0A68).U8(code == 224 ? 2 : 3).Send();
        return;
    case 225:
        // A negative number goes out in two's complement, so -1 is sent as FF FF FF FF.
        Packet(0x0A69).U32(static_cast<uint32_t>(Atoi(args[0]))).Send();
        return;
    case 227:
        // The same packet as SetCamera sends, but with a first byte of 1 and three zeros in place
        // of camera values.
        Packet(0x0A77).U8(1).F32(0).F32(0).F32(0).Send();
        return;
    case 228:
        SetCamera(args);
        return;
    case 230:
        Packet(0x0A88).Send();
        return;
    case 239:
        Packet(0x0AE8).Send();
        return;
    case 231:
        Packet(0x02D8).U32(1).U32(g_cmdSwitches.callSwitch == 0 ? 1 : 0).Send();
        return;
    case 241: {
        int& zoom = g_displayState.m_isZoomOn;
        zoom = zoom ? 0 : 1;
        // The limit is a global of the view, so it has to be written together with the switch.
        g_maxOutdoorViewDistance = zoom ? 480.0f : 400.0f;
        PrintMsg(zoom ? 3511 : 3512, kPaleYellow);
        return;
    }
    default:
        return;
    }
}

void CChatCommands::Where() {
    CPlayer* player = m_host.GetPlayer();
    if (!player)
        return;
    int x = 0, y = 0;
    m_host.WorldToCell(player->m_pos.x, player->m_pos.z, &x, &y);
    const std::string map = m_host.GetMapName();
    // Drops the four characters of the extension: "xmas.rsw" becomes "xmas". A name of four
    // characters or fewer is kept whole, which also keeps the subtraction from wrapping.
    const std::string shortName = map.size() > 4 ? map.substr(0, map.size() - 4) : map;
    const std::string text = g_mapState.GetMapDisplayName(map.c_str()) + "(" + shortName +
                             ") : " + std::to_string(x) + ", " + std::to_string(y);
    OpenChat();
    Print(text, kPaleYellow);
    // Outside service type 10 the same line also goes to the window manager as message 19.
    if (g_serviceType != 10)
        g_windowMgr.SendMsg(19, reinterpret_cast<intptr_t>(text.c_str()), kPaleYellow, 0, 0);
}

void CChatCommands::Help() {
    OpenChat();
    CLuaScript* lua = DataMainScript();
    int lines = 0;
    // The script is first asked for the size of its help table. If it cannot answer, the count
    // stays 0 and only the random hints below can appear.
    if (lua && lua->IsFunction("GetTableSizeForC") &&
        LuaCallFunction(lua, "GetTableSizeForC", "s>d", "HelpMsgStr", &lines))
        for (int i = 1; i <= lines && lua->IsFunction("getHelpMsg"); ++i) {
            // Cleared for each line, so a failed call cannot print the previous line again.
            const char* line = nullptr;
            if (LuaCallFunction(lua, "getHelpMsg", "d>s", i, &line) && line && *line)
                Print(line, kPaleCyan);
        }
    // Each test rolls anew. With even rolls the first pair comes up 40% of the time, the second
    // hint 0.6 * 0.4 = 24%, the third 0.36 * 2/3 = 24%, and the remaining 12% show none.
    if (plat::Random() % 10 < 4) {
        PrintMsg(921, kPaleCyan);
        PrintMsg(922, kPaleCyan);
    } else if (plat::Random() % 5 < 2) {
        PrintMsg(760, kPaleCyan);
    } else if (plat::Random() % 3 < 2) {
        PrintMsg(789, kPaleCyan);
    }
}

void CChatCommands::Turn(int code) {
    CPlayer* player = m_host.GetPlayer();
    if (!player)
        return;
    if (code == 110) {
        // This status stops head turns only; codes 111 and 112 still turn the body.
        if (m_host.HasPlayerStatus(933))
            return;
        // The head swings between 1 and 2, and from any other position it goes to 2 first.
        player->m_headDir = player->m_headDir == 2 ? 1 : 2;
        player->m_rotation = std::ceil(player->m_rotation);
        Mode(139, Dir8(player->m_rotation), player->m_headDir);
        if (player->m_stateId == 6) {
            // The array holds the times of the last six head turns, oldest first. Turns at 10000,
            // 10400, 10800, 11200, 11600 and 12000 span 2000 ms, which lies between the two limits
            // and sends message 170.
            uint32_t* times = m_host.HeadShakeTimes();
            // Moves five entries down by one. The ranges overlap, which a forward copy allows
            // because the target starts before the source.
            std::copy(times + 1, times + 6, times);
            times[5] = plat::TimeMs();
            const uint32_t span = times[5] - times[0];
            if (span > 1500 && span < 3000) {
                Mode(170);
                // Clearing the times makes the player start a new series, so one more turn does
                // not send the message again.
                std::fill(times, times + 6, 0u);
            }
        }
        return;
    }
    // Rounds up to a whole degree, then brings the angle back into 0 to 359: 350 + 45 becomes 35,
    // and 10 - 45 becomes 325. Dir8 needs this range, as it does not handle large negative angles.
    float r = std::ceil(player->m_rotation + (code == 111 ? 45.0f : -45.0f));
    if (r >= 360)
        r -= 360;
    if (r < 0)
        r += 360;
    player->m_rotation = r;
    Mode(139, Dir8(r), 0);
}

void CChatCommands::SetCamera(const std::string args[3]) {
    CView* view = m_host.GetView();
    if (!view)
        return;
    // Starting from the present camera lets a named setting change one value while the other two
    // are sent as they are.
    float distance = view->m_curDistance, rotation = view->m_curLongitude, latitude = view->m_curLatitude;
    const auto value = [](const std::string& s) { return static_cast<float>(std::atof(s.c_str())); };
    // The word need only occur somewhere in the first argument, and "range" is tried first.
    // Without a known word the three arguments are distance, rotation and latitude in that order,
    // and one that is not a number counts as 0.
    if (args[0].find("range") != std::string::npos)
        distance = value(args[1]);
    else if (args[0].find("rotation") != std::string::npos)
        rotation = value(args[1]);
    else if (args[0].find("latitude") != std::string::npos)
        latitude = value(args[1]);
    else {
        distance = value(args[0]);
        rotation = value(args[1]);
        latitude = value(args[2]);
    }
    // Only the packet leaves here; the view itself is not changed by this method.
    Packet(0x0A77).U8(0).F32(distance).F32(rotation).F32(latitude).Send();
}

// The user's option values: one table of keys, kinds, defaults and targets read at start-up from the
// data scripts' option table and written to "SaveData\OptionInfo.lua" at shutdown, and the typed
// questions through which the program asks the scripts for a saved or a factory value.
#include "state/GameState.h"

#include "3dlib/3dDevice.h"
#include "3dlib/Texture.h"
#include "app/MainWnd.h"
#include "app/SoundMgr.h"
#include "data/DataFile.h"
#include "data/tables/MsgString.h"
#include "file/LineFile.h"
#include "platform/window/Window.h"
#include "state/tables/ScriptAsk.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// The camera values are shared with the option rows below, and their starting figures equal the
// rows' defaults. Until LoadOptionInfo runs these are in force. Latitudes are negative, so the low
// bound of a clamp is the larger tilt, such as -65 against -25.
float g_outdoorViewLatitude = -45.0f;
float g_outdoorViewDistance = 300.0f;
float g_indoorViewLatitude = -45.0f;
float g_indoorViewDistance = 300.0f;
// The lower distance bound serves indoors and outdoors alike. Both upper bounds lie above it,
// which ClampCamera relies on to end inside the range.
float g_minViewDistance = 230.0f;
float g_maxIndoorViewDistance = 300.0f;
// Not a constant: LoadOptionInfo sets it to 480 or 400 from the option keyed by message 3513,
// before it clamps the outdoor distance.
float g_maxOutdoorViewDistance = 400.0f;

namespace {

constexpr const char* kOptionFile = "SaveData\\OptionInfo.lua";

// Picks the Ask function on loading and the Write function on saving. A Text row bypasses get and
// set altogether, and both directions go straight to the skin manager.
enum class Kind { Int, Float, Text };
/// How a value goes from the file into its target and back: as it stands, as a flag (non-zero),
/// or as a negated flag (the file holds the opposite of the switch).
enum class Conv { AsRead, Flag, Negated };

// Row order is the order of loading, and saveAt alone gives the order of writing, so either can
// change without the other. Keep each non-zero saveAt unique, because the sort in MakeOptionLines
// promises no order for equal ones. Moving a row can break LoadOptionInfo, where several steps
// rely on earlier rows having been applied.
struct OptionRow {
    const char* key; // null: the message text of msgKey
    int msgKey;
    Kind kind;
    // One double serves both number kinds, since it holds each int exactly. LoadOptionInfo casts
    // it back to int or float, and a Text row leaves it unused.
    double def;
    Conv conv;
    bool read;  // LoadOptionInfo reads it (in row order)
    int saveAt; // position among the written lines, 0: not written
    // Returns the program's own value before conv is applied. MakeOptionLines calls it without a
    // null test, so a written row that isn't Text must have one.
    double (*get)(const CGameState&);
    // May be null: LoadOptionInfo then stores nothing itself, and the value takes effect through a
    // special case there, as with the two volumes. Flag rows turn the number into a bool here, not
    // in the loader.
    void (*set)(CGameState&, double);
};

// The manager can be null, so users of this test the pointer. The volume getters answer 100 in
// that case, the same as the rows' defaults.
CSoundMgr* Sound() { return CSoundMgr::GetInstance(); }

// Volumes are read before the camera and saved from what the sound manager holds (clamped).
const OptionRow kOptions[] = {
    {"Trilinear", 0, Kind::Int, 0, Conv::AsRead, true, 1, [](const CGameState&) { return double(g_trilinearFilter); },
     [](CGameState&, double v) { g_trilinearFilter = static_cast<uint32_t>(static_cast<int>(v)); }},
    {"Effect_Volume", 0, Kind::Int, 100, Conv::AsRead, true, 3,
     [](const CGameState&) { return Sound() ? double(Sound()->GetWaveVolume()) : 100.0; },
     nullptr}, // applied after the music volume
    {"Bgm_Volume", 0, Kind::Int, 100, Conv::AsRead, true, 2,
     [](const CGameState&) { return Sound() ? double(Sound()->GetStreamMaxVolume()) : 100.0; }, nullptr},
    {"AutoOpen1to1Window", 0, Kind::Int, 1, Conv::AsRead, true, 4,
     [](const CGameState& g) { return double(g.m_isShowWhisperWnd); },
     [](CGameState& g, double v) { g.m_isShowWhisperWnd = int(v); }},
    {"AutoOpen1to1Window_Friend", 0, Kind::Int, 1, Conv::AsRead, true, 5,
     [](const CGameState& g) { return double(g.m_isShowWhisperWnd_Friend); },
     [](CGameState& g, double v) { g.m_isShowWhisperWnd_Friend = int(v); }},
    {"PlaySound_Open1to1Window", 0, Kind::Int, 1, Conv::AsRead, true, 6,
     [](const CGameState& g) { return double(g.m_isPlayWhisperOpenSound); },
     [](CGameState& g, double v) { g.m_isPlayWhisperOpenSound = int(v); }},
    {"Simplicity_SkillList", 0, Kind::Int, 0, Conv::AsRead, true, 15,
     [](const CGameState& g) { return double(g.m_isSimpleSkillWnd); },
     [](CGameState& g, double v) { g.m_isSimpleSkillWnd = int(v); }},
    {"Show_SkillDescript", 0, Kind::Int, 0, Conv::AsRead, true, 16,
     [](const CGameState& g) { return double(g.m_bShowSkillDescript); },
     [](CGameState& g, double v) { g.m_bShowSkillDescript = int(v); }},
    {"ChangeChatMode", 0, Kind::Int, 1, Conv::Flag, true, 17,
     [](const CGameState&) { return double(g_windowMgr.m_bCanSetChatMode); },
     [](CGameState&, double v) { g_windowMgr.m_bCanSetChatMode = v != 0; }},
    {"LockMouse", 0, Kind::Int, 0, Conv::Flag, true, 18, [](const CGameState& g) { return double(g.m_bLockMouse); },
     [](CGameState& g, double v) { g.m_bLockMouse = v != 0; }},
    {"ChannelCopID", 0, Kind::Int, 0, Conv::AsRead, true, 12,
     [](const CGameState& g) { return double(g.m_channelCopID); },
     [](CGameState& g, double v) { g.m_channelCopID = int(v); }},
    {"Outdoor_ViewLatitude", 0, Kind::Float, -45.0, Conv::AsRead, true, 7,
     [](const CGameState&) { return double(g_outdoorViewLatitude); },
     [](CGameState&, double v) { g_outdoorViewLatitude = float(v); }},
    {"Outdoor_ViewDistance", 0, Kind::Float, 300.0, Conv::AsRead, true, 8,
     [](const CGameState&) { return double(g_outdoorViewDistance); },
     [](CGameState&, double v) { g_outdoorViewDistance = float(v); }},
    {"Indoor_ViewLatitude", 0, Kind::Float, -45.0, Conv::AsRead, true, 9,
     [](const CGameState&) { return double(g_indoorViewLatitude); },
     [](CGameState&, double v) { g_indoorViewLatitude = float(v); }},
    {"Indoor_ViewDistance", 0, Kind::Float, 300.0, Conv::AsRead, true, 10,
     [](const CGameState&) { return double(g_indoorViewDistance); },
     [](CGameState&, double v) { g_indoorViewDistance = float(v); }},
    {nullptr, 3513, Kind::Int, 0, Conv::AsRead, true, 40, [](const CGameState& g) { return double(g.m_isZoomOn); },
     [](CGameState& g, double v) { g.m_isZoomOn = int(v); }},
    {"SkinName", 0, Kind::Text, 0, Conv::AsRead, true, 11, nullptr, nullptr},
    {"ShowBattleFieldIcon", 0, Kind::Int, 1, Conv::Flag, true, 19,
     [](const CGameState& g) { return double(g.m_bShowBattleFieldIcon); },
     [](CGameState& g, double v) { g.m_bShowBattleFieldIcon = v != 0; }},
    {"MouseExclusive", 0, Kind::Int, 1, Conv::Flag, true, 20,
     [](const CGameState& g) { return double(g.m_bMouseExclusive); },
     [](CGameState& g, double v) { g.m_bMouseExclusive = v != 0; }},
    {"ISFULLSCREENMODE", 0, Kind::Int, 0, Conv::AsRead, true, 21,
     [](const CGameState& g) { return double(g.m_isFullScreen); },
     [](CGameState& g, double v) { g.m_isFullScreen = int(v); }},
    {"WIDTH", 0, Kind::Int, 1024, Conv::AsRead, true, 22, [](const CGameState& g) { return double(g.m_screenWidth); },
     [](CGameState& g, double v) { g.m_screenWidth = int(v); }},
    {"HEIGHT", 0, Kind::Int, 768, Conv::AsRead, true, 23, [](const CGameState& g) { return double(g.m_screenHeight); },
     [](CGameState& g, double v) { g.m_screenHeight = int(v); }},
    // The size the window position was saved at is the size of this run.
    {"OLD_WIDTH", 0, Kind::Int, 0, Conv::AsRead, true, 24, [](const CGameState& g) { return double(g.m_screenWidth); },
     [](CGameState& g, double v) { g.m_savedResWidth = int(v); }},
    {"OLD_HEIGHT", 0, Kind::Int, 0, Conv::AsRead, true, 25,
     [](const CGameState& g) { return double(g.m_screenHeight); },
     [](CGameState& g, double v) { g.m_savedResHeight = int(v); }},
    {"BITPERPIXEL", 0, Kind::Int, 16, Conv::AsRead, true, 26,
     [](const CGameState& g) { return double(g.m_screenBitsPerPixel); },
     [](CGameState& g, double v) { g.m_screenBitsPerPixel = int(v); }},
    {"DEVICECNT", 0, Kind::Int, 0, Conv::AsRead, true, 27, [](const CGameState& g) { return double(g.m_deviceCount); },
     [](CGameState& g, double v) { g.m_deviceCount = int(v); }},
    {"MODECNT", 0, Kind::Int, 0, Conv::AsRead, true, 28, [](const CGameState& g) { return double(g.m_modeCount); },
     [](CGameState& g, double v) { g.m_modeCount = int(v); }},
    {"SPRITEMODE", 0, Kind::Int, 2, Conv::AsRead, true, 29, [](const CGameState& g) { return double(g.m_spriteMode); },
     [](CGameState& g, double v) {
         g.m_spriteMode = int(v);
         // The half sizes follow the mode at once, so both must be set through this row. The
         // default 2, like other values besides 0 and 1, clears both.
         if (g.m_spriteMode == 0)
             g.m_spriteHalfWidth = g.m_spriteHalfHeight = 1;
         else if (g.m_spriteMode == 1)
             g.m_spriteHalfHeight = 1;
         else
             g.m_spriteHalfWidth = g.m_spriteHalfHeight = 0;
     }},
    {"TEXTUREMODE", 0, Kind::Int, 2, Conv::AsRead, true, 30,
     [](const CGameState& g) { return double(g.m_textureMode); },
     [](CGameState& g, double v) {
         g.m_textureMode = int(v);
         // Lower modes give larger detail figures: 0 gives 4, 1 gives 2, and the default 2 or
         // anything else gives 1.
         g_textureDetail = g.m_textureMode == 0 ? 4 : g.m_textureMode == 1 ? 2 : 1;
     }},
    {"bLockItemDropFromItemWnd", 0, Kind::Int, 0, Conv::Flag, true, 31,
     [](const CGameState& g) { return double(g.m_bLockItemDropFromItemWnd); },
     [](CGameState& g, double v) { g.m_bLockItemDropFromItemWnd = v != 0; }},
    {"bWarningPriceCheck", 0, Kind::Int, 0, Conv::Negated, true, 32,
     [](const CGameState& g) { return double(g.m_bWarningPriceCheck); },
     [](CGameState& g, double v) { g.m_bWarningPriceCheck = v != 0; }},
    {"bSoundEffectInItemSellWnd", 0, Kind::Int, 0, Conv::Negated, true, 33,
     [](const CGameState& g) { return double(g.m_bSoundEffectInItemSellWnd); },
     [](CGameState& g, double v) { g.m_bSoundEffectInItemSellWnd = v != 0; }},
    {"bGuildMemberListSort", 0, Kind::Int, 1, Conv::Flag, true, 34,
     [](const CGameState& g) { return double(g.m_bGuildMemberListSort); },
     [](CGameState& g, double v) { g.m_bGuildMemberListSort = v != 0; }},
    {"bBlockPrivateTab", 0, Kind::Int, 0, Conv::Flag, true, 35,
     [](const CGameState& g) { return double(g.m_bBlockPrivateTab); },
     [](CGameState& g, double v) { g.m_bBlockPrivateTab = v != 0; }},
    {"bItemDefaultSort", 0, Kind::Int, 0, Conv::Flag, true, 37,
     [](const CGameState& g) { return double(g.m_bItemDefaultSort); },
     [](CGameState& g, double v) { g.m_bItemDefaultSort = v != 0; }},
    {"bItemAscendingOrder", 0, Kind::Int, 0, Conv::Flag, true, 38,
     [](const CGameState& g) { return double(g.m_bItemAscendingOrder); },
     [](CGameState& g, double v) { g.m_bItemAscendingOrder = v != 0; }},
    {"bItemDescendingOrder", 0, Kind::Int, 0, Conv::Flag, true, 39,
     [](const CGameState& g) { return double(g.m_bItemDescendingOrder); },
     [](CGameState& g, double v) { g.m_bItemDescendingOrder = v != 0; }},
    {"bShowMenuIcon", 0, Kind::Int, 1, Conv::Flag, true, 36,
     [](const CGameState& g) { return double(g.m_bShowMenuIcon); },
     [](CGameState& g, double v) { g.m_bShowMenuIcon = v != 0; }},
    {nullptr, 3526, Kind::Int, 0, Conv::AsRead, true, 41, [](const CGameState& g) { return double(g.m_isEmblemFrameOn); },
     [](CGameState& g, double v) { g.m_isEmblemFrameOn = int(v); }},
    // Written for the main window's next start; read there, not here.
    {"Window_XPos", 0, Kind::Int, 0, Conv::AsRead, false, 13,
     [](const CGameState&) {
         // GetPosition fills both coordinates, so the unneeded one is fetched and dropped. Without
         // a main window the zeros stand and 0 is written, which means saving has to come before
         // the window goes if the real place is to be kept.
         int x = 0, y = 0;
         if (g_mainWnd)
             g_mainWnd->GetPosition(x, y);
         return double(x);
     },
     nullptr},
    {"Window_YPos", 0, Kind::Int, 0, Conv::AsRead, false, 14,
     [](const CGameState&) {
         int x = 0, y = 0;
         if (g_mainWnd)
             g_mainWnd->GetPosition(x, y);
         return double(y);
     },
     nullptr},
};

// A key taken from the message table depends on the text loaded there, so the messages must be in
// place before options are loaded or saved. If that text changes, the value is asked for under the
// new text.
std::string KeyOf(const OptionRow& r) { return r.key ? r.key : GetMsgString(r.msgKey); }

// Finds a row by its literal key so that the loader can compare addresses. Rows keyed by a message
// have a null key and are skipped, as strcmp can't take null. An unknown key yields the first row,
// so a misspelt one would make the caller's special case run for Trilinear.
const OptionRow& Row(const char* key) {
    for (const OptionRow& r : kOptions)
        if (r.key && std::strcmp(r.key, key) == 0)
            return r;
    return kOptions[0];
}

// Changes both values in place. With bounds -65 and -25 and a maximum of 400, a latitude of -70
// becomes -65 and a distance of 200 becomes 230, while 500 becomes 400. The maximum is tested
// last, so it would win if it were ever below the minimum.
void ClampCamera(float& latitude, float& distance, float lowLatitude, float highLatitude, float maxDistance) {
    if (latitude < lowLatitude)
        latitude = lowLatitude;
    else if (latitude > highLatitude)
        latitude = highLatitude;
    if (distance < g_minViewDistance)
        distance = g_minViewDistance;
    if (distance > maxDistance)
        distance = maxDistance;
}

// The scripts' missing value is -1 of each kind; a failed or absent call keeps it.
int AskOptionInt(CLuaScript* lua, const char* fn, const std::string& key, int def) {
    // Because -1 stands for missing, an option whose real value is -1 also comes back as the
    // default. The letter after the arrow in the call's format has to agree with the pointer
    // passed: d goes with an int here, l with a double in AskOptionFloat.
    int v = -1;
    if (gametables::HasFunction(lua, fn))
        LuaCallFunction(lua, fn, "s>d", key, &v);
    return v == -1 ? def : v;
}

float AskOptionFloat(CLuaScript* lua, const char* fn, const std::string& key, float def) {
    // Held as a double because the call writes through a double pointer. Comparing with -1.0
    // exactly is sound, since that number has an exact binary form.
    double v = -1.0;
    if (gametables::HasFunction(lua, fn))
        LuaCallFunction(lua, fn, "s>l", key, &v);
    return v == -1.0 ? def : static_cast<float>(v);
}

std::string AskOptionText(CLuaScript* lua, const char* fn, const std::string& key, const std::string& def) {
    // Starts at a literal, so a call that doesn't happen leaves a valid string to compare. The
    // result is copied into a std::string on return, and callers hold no pointer into the script's
    // memory.
    const char* v = "-1";
    if (gametables::HasFunction(lua, fn))
        LuaCallFunction(lua, fn, "s>s", key, &v);
    // The null test has to come first, as strcmp on a null pointer is undefined. Null and the text
    // -1 both mean that nothing is stored.
    if (!v || std::strcmp(v, "-1") == 0)
        return def;
    return v;
}

/// A Lua string literal of the text: quotes, backslashes and control bytes escaped, other bytes as
/// they stand (the code page's double-byte texts included).
std::string LuaQuoted(const std::string& text) {
    std::string out = "\"";
    // Bytes are taken as unsigned so that those from 0x80 up aren't negative. As signed values
    // they would fall under the test for control bytes and be escaped.
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        // A double-byte character whose second byte is 0x5C is doubled here too. Lua reads the
        // pair back as one byte, so the text comes back unchanged.
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                // Three digits are needed because Lua reads up to three after the backslash. Byte
                // 1 followed by the character 5 is written as \0015 and reads back as two
                // characters, whereas \15 would be a single byte 15.
                std::snprintf(buf, sizeof buf, "\\%03d", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// For WIDTH this gives OptionInfoList["WIDTH"] = with the value to follow. The key is quoted like
// any text because message keys may hold bytes that a bare Lua name can't.
std::string KeyPart(const std::string& key) { return "OptionInfoList[" + LuaQuoted(key) + "] = "; }

} // namespace

// The int, float and text questions all go to the same script function and differ in the result
// type they request. def comes back when the function is absent or reports the missing value.
int CGameStateOptions::GetOptionValue(const std::string& key, int def) const {
    return AskOptionInt(Self().m_luaScript.get(), "l_GetOptionValue", key, def);
}
float CGameStateOptions::GetOptionValueFloat(const std::string& key, float def) const {
    return AskOptionFloat(Self().m_luaScript.get(), "l_GetOptionValue", key, def);
}
std::string CGameStateOptions::GetOptionValueText(const std::string& key, const std::string& def) const {
    return AskOptionText(Self().m_luaScript.get(), "l_GetOptionValue", key, def);
}
// Asks a different script function from GetOptionValue, so the answer is the factory value even
// when the user has saved another one.
int CGameStateOptions::GetDefaultOptionValue(const std::string& key, int def) const {
    return AskOptionInt(Self().m_luaScript.get(), "l_GetDefaultOptionValue", key, def);
}
std::string CGameStateOptions::GetDefaultOptionValueText(const std::string& key, const std::string& def) const {
    return AskOptionText(Self().m_luaScript.get(), "l_GetDefaultOptionValue", key, def);
}

// Walks the table once, applying each value as it is read. Some settings depend on others and are
// finished at a later row: the effect volume waits for the music volume, each camera clamp for the
// last value it needs, and the size check for width and height.
void CGameStateOptions::LoadOptionInfo() {
    if (gametables::HasFunction(Self().m_luaScript.get(), "SetCmdOnOffList"))
        LuaCallFunction(Self().m_luaScript.get(), "SetCmdOnOffList", "");
    // Carries the effect volume from its own row to the music row, where both are handed to the
    // sound manager.
    int effectVolume = 100;
    for (const OptionRow& r : kOptions) {
        if (!r.read)
            continue;
        const std::string key = KeyOf(r);
        if (r.kind == Kind::Text) {
            // The row's key isn't checked against SkinName, since the table has a single Text row.
            // Another Text row would overwrite the wanted skin and would need its own case here
            // and in MakeOptionLines.
            g_skinMgr.m_wantedSkinName = GetOptionValueText(key, g_defaultSkinName);
            m_isMonsterSnapActive = m_monsterSnapOn_NoSkill != 0;
            continue;
        }
        double v = r.kind == Kind::Float ? double(GetOptionValueFloat(key, float(r.def)))
                                         : double(GetOptionValue(key, int(r.def)));
        // With nothing saved, the default 0 of bWarningPriceCheck becomes 1, so the switch starts
        // on. The negation must come before set, which stores what it is given.
        if (r.conv == Conv::Negated)
            v = v == 0;
        if (r.set)
            r.set(Self(), v);
        // Comparing addresses ties the step to one row of the table, so it runs at that row's
        // place in the order.
        if (&r == &Row("Effect_Volume")) {
            effectVolume = int(v);
        } else if (&r == &Row("Bgm_Volume")) {
            if (CSoundMgr* s = Sound()) {
                s->SetStreamVolume(int(v));
                // The maximum is taken from what the manager holds after the first call, not from
                // the file's number, so a volume it has limited is limited in both places.
                s->SetStreamMaxVolume(s->GetStreamVolume());
                s->SetWaveVolume(effectVolume);
                s->Set3DWaveVolume(effectVolume);
            }
        } else if (&r == &Row("Indoor_ViewDistance")) {
            // Runs at the distance row because the latitude row stands before it, so both values
            // are loaded. Indoors the latitude stays within -55 to -35 and the distance within 230
            // to 300.
            ClampCamera(g_indoorViewLatitude, g_indoorViewDistance, -55.0f, -35.0f, g_maxIndoorViewDistance);
        } else if (r.msgKey == 3513) {
            // The set call above has just stored m_isZoomOn, so the new limit is known here. A
            // saved distance of 450 survives with zoom on and is cut to 400 with it off; clamping
            // at the outdoor rows would use the old limit.
            g_maxOutdoorViewDistance = Self().m_isZoomOn ? 480.0f : 400.0f;
            ClampCamera(g_outdoorViewLatitude, g_outdoorViewDistance, -65.0f, -25.0f,
                        g_maxOutdoorViewDistance);
        } else if (&r == &Row("OLD_HEIGHT")) {
            // Width and height fall back as a pair, so no mixed size arises: 1280 by 600 becomes
            // 1024 by 768. The test sits at this row because both have been read by now.
            if (static_cast<unsigned>(Self().m_screenWidth) < 1024u ||
                static_cast<unsigned>(Self().m_screenHeight) < 768u) {
                Self().m_screenWidth = 1024;
                Self().m_screenHeight = 768;
            }
        }
    }
}

std::string CGameStateOptions::WriteOptionInt(const std::string& key, int value) {
    // The line is a complete Lua assignment, such as OptionInfoList["WIDTH"] = 1024, closed by a
    // carriage return and line feed so the next one can be appended directly.
    return KeyPart(key) + std::to_string(value) + "\r\n";
}

std::string CGameStateOptions::WriteOptionFloat(const std::string& key, float value) {
    char buf[64];
    // Six decimals are written, so -45 becomes -45.000000. The buffer suffices for the largest
    // float, which takes 39 digits before the point plus sign, point, decimals and terminator.
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
    return KeyPart(key) + buf + "\r\n";
}

std::string CGameStateOptions::WriteOptionText(const std::string& key, const std::string& value) {
    return KeyPart(key) + LuaQuoted(value) + "\r\n";
}

// Builds the text without touching the file. Pointers are sorted rather than rows, leaving the
// constant table as it is: Bgm_Volume with saveAt 2 comes out before Effect_Volume with 3,
// although the table has them the other way round.
std::string CGameStateOptions::MakeOptionLines() const {
    std::vector<const OptionRow*> order;
    for (const OptionRow& r : kOptions)
        if (r.saveAt > 0)
            order.push_back(&r);
    std::sort(order.begin(), order.end(),
              [](const OptionRow* a, const OptionRow* b) { return a->saveAt < b->saveAt; });
    std::string lines;
    for (const OptionRow* r : order) {
        const std::string key = KeyOf(*r);
        if (r->kind == Kind::Text) {
            // Writes the skin in use, not m_wantedSkinName that the loader filled, so a skin
            // changed during the run is the one kept.
            lines += WriteOptionText(key, g_skinMgr.GetCurrentSkinName());
            continue;
        }
        double v = r->get(Self());
        // Mirrors the loader: a negated switch that is on is written as 0, and reading 0 turns it
        // on again. Flags are brought to 0 or 1 before they are written.
        if (r->conv == Conv::Negated)
            v = v == 0;
        else if (r->conv == Conv::Flag)
            v = v != 0;
        lines += r->kind == Kind::Float ? WriteOptionFloat(key, float(v)) : WriteOptionInt(key, int(v));
    }
    return lines;
}

void CGameStateOptions::SaveOptionInfo() {
    CLuaScript* lua = Self().m_luaScript.get();
    // Has to run before the file is read below, because the program's lines are added to what the
    // scripts have written. The other way round they would miss the scripts' text.
    if (gametables::HasFunction(lua, "SaveToFileCmdOnOffValueEx"))
        LuaCallFunction(lua, "SaveToFileCmdOnOffValueEx", "d", 0);
    std::string content;
    if (!ReadDataFile(kOptionFile, false, true, content))
        return; // the scripts wrote nothing: the next start takes the defaults
    // The lines assign into OptionInfoList, so that table must already exist when the file is run.
    // Placing them after the scripts' text also lets them override an earlier assignment to the
    // same key.
    content += MakeOptionLines();
    WriteWholeFile(kOptionFile, content);
}

// Window layouts, shortcut slots and skill use levels kept in the registry.
#include "app/ClientInfo.h"
#include "data/DataHooks.h"
#include "data/lua/LuaScript.h"
#include "data/tables/SkillQuery.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "state/GameStateLogin.h"
#include "state/GameStateShortcuts.h"
#include "state/GameStateSkills.h"
#include "state/GameStateWindows.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/manager/UIWindowMgrObserver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// 36 slots at 9 per page make four pages, 0 to 3.
constexpr int kShortcutSlots = 36;
constexpr int kSlotsPerPage = 9;

/// The skill id ranges whose use levels are kept: player, homunculus and mercenary skills.
constexpr std::pair<int, int> kUseLevelRanges[] = {{1, 5073}, {8000, 8044}, {8200, 8442}};

// The client's base key: the key the setup program writes under.
std::string BaseKey() { return g_setupKey; }

/// Opens a key for reading as the client does: a first open tells whether it exists, a second
/// one reads it.
bool OpenForReading(plat::Registry& key, const std::string& path, bool* existed = nullptr) {
    // existed is filled in even when the second open fails. LoadUIRectInfo relies on this to tell
    // a key that is not there, which calls for defaults, from one that could not be read.
    plat::Registry probe;
    const bool exists = probe.Open(plat::Registry::LocalMachine, path);
    if (existed)
        *existed = exists;
    if (!exists)
        return false;
    probe.Close();
    return key.Open(plat::Registry::LocalMachine, path);
}

/// A DWORD of at most four bytes; a longer value counts as missing, its type is not checked.
bool ReadDword(const plat::Registry& key, const char* name, uint32_t& out) {
    // out is written only on success, so a caller's starting value survives a missing one.
    plat::Registry::Type type;
    std::vector<uint8_t> data;
    if (!key.Query(name, type, data) || data.size() > 4)
        return false;
    // The bytes are padded with zeros and joined lowest first, so a short value still reads: the
    // two bytes 10 27 (hex) give 0x2710, or 10000. An empty value is present and reads as 0.
    uint8_t bytes[4] = {};
    std::memcpy(bytes, data.data(), data.size());
    out = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

/// A string value of at most 32 bytes (its terminator counted); longer counts as missing.
bool ReadSlotText(const plat::Registry& key, const char* name, std::string& out) {
    plat::Registry::Type type;
    std::vector<uint8_t> data;
    if (!key.Query(name, type, data))
        return false;
    // The limit counts the terminator, which a value written without one still needs.
    const size_t withTerminator = data.size() + (data.empty() || data.back() != 0 ? 1 : 0);
    // 31 characters with a terminator make 32 and pass; 32 characters without one count as 33 and
    // are refused. An empty value passes and gives an empty text.
    if (withTerminator > 32)
        return false;
    // The text ends at the first zero byte, so the padding SaveShortcutItems writes behind a short
    // text is dropped.
    const auto end = std::find(data.begin(), data.end(), uint8_t{0});
    out.assign(data.begin(), end);
    return true;
}

// The three numbers follow the prefix without separators: slot 3, service type 1 and character
// slot 0 give "SITEM310". Loading and saving both build names here, so changing the format would
// orphan stored slots. The longest prefix (17) and three ints of up to 11 characters fit the
// buffer.
std::string SlotValueName(const char* prefix, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%d%d", prefix, slot, g_serviceType, g_loginState.m_selectedCharSlot);
    return name;
}

} // namespace

/// Every test server shares one set of shortcut slots: those named with the test-server word.
std::string ShortcutServerKey(const std::string& serverName) {
    // The word is converted once, on the first call. A name that merely contains it is replaced by
    // the word alone, so the rest of the name does not affect the key.
    static const std::string testWord = plat::codepage::K("톨마르");
    return serverName.find(testWord) != std::string::npos ? testWord : serverName;
}

namespace {
std::string ShortcutKeyPath() {
    // A server name is data from the server: its separators must not open another key.
    std::string server = ShortcutServerKey(g_loginState.m_strWorldName);
    for (char& c : server)
        if (c == '\\' || c == '/')
            c = '_';
    return BaseKey() + "\\ShortcutItem\\" + server;
}
} // namespace

// If the key can't be opened the current slots stay as they are; they are cleared only once there
// is something to read.
void UIWindowMgr::LoadShortcutItems() {
    plat::Registry key;
    if (!OpenForReading(key, ShortcutKeyPath()))
        return;
    g_shortcutState.ResetShortcutTexts();
    g_shortcutState.ClearShortcutTextIds();
    for (int i = 0; i < kShortcutSlots; ++i) {
        // The current page follows the slot being loaded, so slot 20 is set with page 2, and it
        // goes back to 0 after the loop.
        g_shortcutState.m_nShortcutPage = static_cast<uint8_t>(i / kSlotsPerPage);
        std::string text;
        const bool present = ReadSlotText(key, SlotValueName("SITEM", i).c_str(), text);
        // (SetShortcutTextOnly and SetShortcutText are the slot-text and slot operations.)
        if (!present)
            g_shortcutState.SetShortcutTextOnly("nothing", i);
        else if (text.empty() || text[0] != '#')
            g_shortcutState.SetShortcutTextOnly(text, i);
        // The level is read before a text starting with '#' is set, because SetShortcutText takes
        // both together. Other texts are set above without it. A missing level counts as 0.
        uint32_t level = 0;
        if (!ReadDword(key, SlotValueName("S_SKILL_USE_LEVEL", i).c_str(), level))
            level = 0;
        g_shortcutState.SetShortcutTextId(static_cast<int>(level), i);
        if (present && !text.empty() && text[0] == '#')
            g_shortcutState.SetShortcutText(text, static_cast<int>(level), i);
    }
    key.Close();
    g_shortcutState.m_nShortcutPage = 0;
}

void UIWindowMgr::SaveShortcutItems() {
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, ShortcutKeyPath()))
        return;
    for (int i = 0; i < kShortcutSlots; ++i) {
        // At most 31 characters are copied into a zeroed buffer, so the 32 bytes written end in a
        // zero and stay within the limit ReadSlotText accepts. A slot without text is stored as an
        // empty string.
        char buffer[33] = {};
        if (const char* text = g_shortcutState.GetShortcutText(i))
            std::strncpy(buffer, text, 31);
        key.Set(SlotValueName("SITEM", i), plat::Registry::String, buffer, 32);
        key.SetDword(SlotValueName("S_SKILL_USE_LEVEL", i),
                     static_cast<uint32_t>(g_shortcutState.GetShortcutTextId(i)));
    }
    key.Close();
}

namespace {
// The higher bound is tested first: 8300 goes to the mercenary skills, 8010 to the homunculus
// skills, and anything below 8000 to the player's own.
void SetUseLevel(int skillId, int level) {
    if (skillId >= 8200)
        g_skillState.SetMercSkillUseLevel(skillId, level);
    else if (skillId >= 8000)
        g_skillState.SetHomunSkillUseLevel(skillId, level);
    else
        g_skillState.SetSkillUseLevel(skillId, level);
}

// The name joins the skill's id name and the selected character slot, so each slot has its own
// levels. The slot must therefore be chosen before loading or saving.
std::string UseLevelName(int skillId) {
    return std::string(GetSkillIdName(skillId)) + std::to_string(g_loginState.m_selectedCharSlot);
}
} // namespace

void UIWindowMgr::LoadSkillUseLevels() {
    plat::Registry key;
    if (!OpenForReading(key, BaseKey() + "\\SkillUseLevelInfo"))
        return;
    for (const auto& [first, last] : kUseLevelRanges)
        for (int id = first; id <= last; ++id) {
            // Each id in the ranges is set, not just the stored ones: a missing value, or a skill
            // that has no selectable level, becomes 0, which clears what another character left
            // behind.
            uint32_t stored = 0;
            const bool present = ReadDword(key, UseLevelName(id).c_str(), stored);
            SetUseLevel(id, present && IsLevelUseSkill(id) ? static_cast<int>(stored) : 0);
        }
}

// Writes a value for each id of the three ranges, zeros included: 5073 + 45 + 243 = 5361 values.
void UIWindowMgr::SaveSkillUseLevels() {
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, BaseKey() + "\\SkillUseLevelInfo"))
        return;
    // One write of the store when the key closes, not one per value.
    for (const auto& [first, last] : kUseLevelRanges)
        for (int id = first; id <= last; ++id)
            key.SetDword(UseLevelName(id), static_cast<uint32_t>(g_skillState.GetAnySkillUseLevel(id)));
    key.Close();
}

// ---- UIRectInfo ----

namespace {

// The kind decides how LoadUIRectInfo treats a value. Byte fields are one byte wide, the others
// four. StoreCount decides whether the StoreSub values are read at all, and MinimapStart resets
// its record before its own value is read.
enum class ValueKind : uint8_t { Int, Byte, Float, StoreCount, StoreSub, MinimapStart };

/// One registry value of the layouts and the manager field behind it.
struct LayoutValue {
    std::string name;
    ValueKind kind;
    // Points straight into the manager's or the window state's data, so the list must not outlive
    // them; it is built anew for each load and save. For every kind but Byte there must be four
    // bytes behind it.
    void* field;
    /// What a missing value counts as; without it a missing value leaves the field alone.
    bool hasMissing = false;
    // Used only when hasMissing is set; a 0 here does not by itself mean a default of 0.
    int32_t missing = 0;
    /// A name read when `name` is missing (a name an older save wrote).
    const char* fallback = nullptr;
};

/// Every value of the key, in the order the client reads and writes them; one list for both.
std::vector<LayoutValue> LayoutValues(UIWindowMgr& m) {
    using K = UIRectInfo;
    // The order carries meaning for loading: the store count must precede the eight store
    // sub-records it governs, and the mini map's X must come first among its values because it
    // triggers the reset.
    std::vector<LayoutValue> v;
    UIInterfaceSettings& s = m.m_settings;
    // The returned reference points into the vector and is good only until the next add, so a
    // default has to be attached at once.
    auto add = [&](std::string name, ValueKind kind, void* field) -> LayoutValue& {
        v.push_back({std::move(name), kind, field});
        return v.back();
    };
    auto missing = [](LayoutValue& lv, int32_t value) { lv.hasMissing = true, lv.missing = value; };
    /// A record's .X .Y .W .H and then its extras, each a suffix and an extra index.
    auto record = [&](K::Kind kind, std::initializer_list<std::pair<const char*, int>> extras = {},
                      bool positionOnly = false, ValueKind valueKind = ValueKind::Int) {
        // One record becomes several values: a prefix P gives P.X, P.Y, P.W and P.H, then one
        // value per extra. With positionOnly the size is neither read nor written.
        UIRectInfo& r = m.m_rects[static_cast<size_t>(kind)];
        const std::string prefix = K::Name(kind);
        add(prefix + ".X", valueKind, &r.x);
        add(prefix + ".Y", valueKind, &r.y);
        if (!positionOnly) {
            add(prefix + ".W", valueKind, &r.w);
            add(prefix + ".H", valueKind, &r.h);
        }
        for (const auto& [suffix, index] : extras)
            add(prefix + "." + suffix, valueKind, &r.extra[size_t(index)]);
    };
    auto showMissing0 = [&](int count) {
        // The SHOW value closing the record's list counts as 0 when missing.
        for (int i = 0; i < count; ++i)
            missing(v[v.size() - 1 - size_t(i)], 0);
    };

    // The zoom is stored as the raw bits of the float, in a DWORD like the other values.
    add("m_minimapZoomWnd", ValueKind::Float, &s.minimapZoom);
    missing(add("M_ISDRAGALL", ValueKind::Int, &s.isDragAll), 1);
    missing(add("M_ISDRAWCOMPASS", ValueKind::Int, &s.isDrawCompass), 0);
    add("M_MINIMAPARGB", ValueKind::Int, &s.minimapArgb);
    add("M_CHATWNDSTATUS", ValueKind::Int, &s.chatWndStatus);
    add("M_CHATWNDHEIGHT", ValueKind::Int, &s.chatWndHeight);
    add("M_CHATWNDX", ValueKind::Int, &s.chatWndX);
    add("M_CHATWNDY", ValueKind::Int, &s.chatWndY);
    add("M_CHATWNDSHOW", ValueKind::Int, &s.chatWndShow);
    record(K::SAYDIALOG);
    record(K::CHOOSE);
    record(K::BASICINFO, {{"ISSHOW", K::BASICINFO_ISSHOW}});
    record(K::ITEM, {{"ORGHEIGHT", K::ITEM_ORGHEIGHT},
                     {"CURTAB", K::ITEM_CURTAB},
                     {"CURRADIO1", K::ITEM_CURRADIO1},
                     {"CURRADIO2", K::ITEM_CURRADIO2},
                     {"CURRADIO3", K::ITEM_CURRADIO3},
                     {"SHOW", K::ITEM_SHOW}});
    record(K::QUEST,
           {{"ORGHEIGHT", K::QUEST_ORGHEIGHT}, {"CURTAB", K::QUEST_CURTAB}, {"SHOW", K::QUEST_SHOW}});
    {
        UIRectInfo& r = m.m_rects[K::QUESTDISP];
        add("QUESTDISPWNDINFO.QUESTDISPLAY", ValueKind::Int, &r.extra[0]);
    }
    // Only SHOW, the last value added, gets the default of 0 here. A missing ORGHEIGHT leaves its
    // field alone.
    for (K::Kind kind : {K::STATUS, K::EQUIP, K::OPTION}) {
        record(kind, {{"ORGHEIGHT", K::ORGHEIGHT}, {"SHOW", K::SHOW}});
        showMissing0(1);
    }
    for (K::Kind kind : {K::SHORTENITEM, K::SHORTCUT}) {
        record(kind, {{"SHOW", K::SINGLE_SHOW}});
        showMissing0(1);
    }
    record(K::CHATROOM);
    record(K::ITEMSTORE, {{"subWnd", 0}, {"findWnd", 1}});
    add("ITEMSTOREWNDNUM", ValueKind::StoreCount, &s.itemStoreWndNum);
    for (int i = 0; i < 8; ++i)
        record(static_cast<K::Kind>(K::ITEMSTORESUB0 + i), {}, false, ValueKind::StoreSub);
    for (K::Kind kind : {K::ITEMSTOREFIND, K::BOOKINGLIST, K::BOOKINGMB, K::BOOKING, K::BOOKINGMBCHECK,
                         K::ITEMSHOP, K::ITEMSELL, K::ITEMPURCHASE})
        record(kind);
    record(K::MESSENGERGROUP,
           {{"SHOW", K::MESSENGER_SHOW}, {"RADIO", K::MESSENGER_RADIO}, {"SIZEMODE", K::MESSENGER_SIZEMODE}});
    // Counted from the end, these are SHOW, RADIO and SIZEMODE, so a missing RADIO becomes 1 and
    // the other two 0. Adding an extra to this record shifts the positions.
    missing(v[v.size() - 3], 0);
    missing(v[v.size() - 2], 1);
    missing(v[v.size() - 1], 0);
    record(K::EXCHANGEACCEPT);
    for (K::Kind kind : {K::SKILLLIST, K::MERCHANTITEM}) {
        record(kind, {{"SHOW", K::SINGLE_SHOW}});
        showMissing0(1);
    }
    for (K::Kind kind :
         {K::MERCHANTMIRRORITEM, K::MERCHANTSHOPMAKE, K::MERCHANTITEMSHOP, K::MERCHANTITEMMYSHOP,
          K::MERCHANTITEMPURCHASE, K::ITEMCOLLECTION, K::COMBINEDCARDITEMCOLLECTION,
          K::ITEMPARAMCHANGEDISPLAY, K::PARTYSETTING, K::DETAILLEVEL, K::WHISPER, K::FRIENDOPTION,
          K::ITEMCOMPOSITION, K::ITEMIDENTIFY, K::SUBCHATST, K::SUBCHATBT})
        record(kind);
    add("CHATWNDSTICKON", ValueKind::Byte, &s.chatWndStickOn);
    add("ONSTSUBCHAT", ValueKind::Byte, &s.onStSubChat);
    add("ONBTSUBCHAT", ValueKind::Byte, &s.onBtSubChat);
    add("MEMORIALDUNWND.X", ValueKind::Int, &g_windowState.m_memorialPosX);
    add("MEMORIALDUNWND.Y", ValueKind::Int, &g_windowState.m_memorialPosY);
    // REPLAYRECCONTROL has to stay last in this list: the loop below gives the fallback names to
    // the last four values, taking them to be its X, Y, W and H.
    for (K::Kind kind : {K::QUICKSLOT, K::BATTLEFIELD, K::GUILDHELPER, K::BUYINGSTOREMAKE,
                         K::BUYINGSTOREMIRRORITEM, K::BUYINGSTOREITEMMYSHOP, K::BUYINGSTOREITEMSHOP,
                         K::BUYINGSTOREITEMSELL, K::BUYINGSTOREMIRRORSELLLIST, K::REPLAYRECCONTROL})
        record(kind);
    // An older save wrote this record under a misspelt name; it is read when the right one is missing.
    for (size_t i = v.size() - 4; i < v.size(); ++i)
        v[i].fallback = i == v.size() - 4   ? "REPLAYRECCONTROLNWNDINFO.X"
                        : i == v.size() - 3 ? "REPLAYRECCONTROLNWNDINFO.Y"
                        : i == v.size() - 2 ? "REPLAYRECCONTROLNWNDINFO.W"
                                            : "REPLAYRECCONTROLNWNDINFO.H";
    record(K::NAVIGATION, {{"ISSCREEN", 0}});
    {
        // The mini map's record: two values kept in memory, the position, the size (never
        // stored) and three show flags.
        UIRectInfo& r = m.m_rects[K::MINIMAP];
        // The stored X and Y go into the record's w and h fields, not into x and y. The value
        // names must stay spelt as they are, since saved layouts are found by them.
        add("MINIMAPWNDINFO.X", ValueKind::MinimapStart, &r.w);
        add("MINIMAPWNDINFO.Y", ValueKind::Int, &r.h);
        add("MINIMAPWNDINFO.SHOWQUEST", ValueKind::Int, &r.extra[2]);
        add("MINIMAPWNDINFO.WHOWNPC", ValueKind::Int, &r.extra[3]);
        add("MINIMAPWNDINFO.WHOWMEMBER", ValueKind::Int, &r.extra[4]);
    }
    record(K::ACHTRACING, {}, true);
    record(K::PREVIEWEQUIP, {}, true);
    record(K::SWAPEQUIPMENT, {}, true);
    return v;
}

// Gives the whole record its defaults, so a mini map value missing from the registry keeps the one
// set here. On a screen 1024 wide the x and w fields become 488.
void ResetMinimapRecord(UIRectInfo& r, int screenWidth) {
    r.x = screenWidth - 536, r.y = 190;
    r.w = screenWidth - 536, r.h = 190;
    r.extra[0] = 516, r.extra[1] = 559;
    r.extra[2] = r.extra[3] = r.extra[4] = 1;
}

// Lays the eight sub-windows out in two columns and four rows, the even ones on the right: k = 0
// at (210, 50), k = 1 at (60, 50), k = 2 at (210, 205), k = 7 at (60, 515). Each is 140 by 145,
// which leaves a gap of 10 both ways.
void SetStoreDefaults(UIWindowMgr& m) {
    for (int k = 0; k < 8; ++k) {
        UIRectInfo& r = m.m_rects[size_t(UIRectInfo::ITEMSTORESUB0 + k)];
        r.x = k % 2 == 0 ? 210 : 60;
        r.y = 50 + 155 * (k / 2);
        r.w = 140, r.h = 145;
    }
    m.m_settings.itemStoreWndNum = 8;
    UIRectInfo& store = m.m_rects[UIRectInfo::ITEMSTORE];
    // The store window's own record was read before the count, so a position already loaded for it
    // is replaced here as well.
    store.x = 360, store.y = 200, store.w = 280, store.h = 458;
    store.extra[0] = 0;
}

} // namespace

void UIWindowMgr::LoadUIRectInfo() {
    if (m_observer)
        m_observer->OnCall("LoadUIRectInfo");
    plat::Registry key;
    bool existed = false;
    if (!OpenForReading(key, BaseKey() + "\\UIRectInfo", &existed)) {
        // Defaults are set only if the key does not exist. If it exists but can't be opened for
        // reading, the current layout stays.
        if (!existed)
            SetDefaultRects();
        return;
    }
    // Turns false when the store count is missing or not 8. The sub-record values are then
    // skipped, so they can't overwrite the defaults just set.
    bool storeRecords = true;
    for (const LayoutValue& lv : LayoutValues(*this)) {
        if (lv.kind == ValueKind::StoreSub && !storeRecords)
            continue;
        if (lv.kind == ValueKind::MinimapStart)
            ResetMinimapRecord(m_rects[UIRectInfo::MINIMAP], m_screenWidth);
        uint32_t value = 0;
        bool present = ReadDword(key, lv.name.c_str(), value);
        // The older name is tried only when the right one is missing, so a value under the right
        // name wins.
        if (!present && lv.fallback)
            present = ReadDword(key, lv.fallback, value);
        if (!present) {
            // Without a default the field keeps what it held before the load. A missing store
            // count also brings the store defaults, as a wrong one does below.
            if (!lv.hasMissing) {
                if (lv.kind == ValueKind::StoreCount) {
                    storeRecords = false;
                    SetStoreDefaults(*this);
                }
                continue;
            }
            value = static_cast<uint32_t>(lv.missing);
        }
        switch (lv.kind) {
        case ValueKind::Byte:
            *static_cast<uint8_t*>(lv.field) = static_cast<uint8_t>(value);
            break;
        case ValueKind::Float:
            std::memcpy(lv.field, &value, 4);
            break;
        case ValueKind::StoreCount:
            if (value != 8) {
                storeRecords = false;
                SetStoreDefaults(*this);
            } else {
                *static_cast<int32_t*>(lv.field) = 8;
            }
            break;
        default:
            // Copies the 32 bits unchanged, so a negative coordinate saved as an unsigned DWORD
            // comes back negative.
            std::memcpy(lv.field, &value, 4);
            break;
        }
    }
    // Stored values are brought into range after the loop, as the registry may hold anything: any
    // non-zero drag flag becomes 1.
    m_settings.isDragAll = m_settings.isDragAll != 0 ? 1 : 0;
    // Only two colours can come out of this: fully opaque white is kept, and every other value
    // turns into 0xAAFFFFFF.
    if (m_settings.minimapArgb != 0xFFFFFFFFu)
        m_settings.minimapArgb = 0xAAFFFFFFu;
    // The zoom was copied as raw bits and could be any float, even one that is not a number, so it
    // passes through this check before use.
    m_settings.minimapZoom = UIInterfaceSettings::SaneMinimapZoom(m_settings.minimapZoom);
}

void UIWindowMgr::SaveUIRectInfo() {
    if (m_observer)
        m_observer->OnCall("SaveUIRectInfo");
    plat::Registry key;
    if (!key.Create(plat::Registry::LocalMachine, BaseKey() + "\\UIRectInfo"))
        return;
    // Walks the same list as loading, so a value added to LayoutValues is both saved and read
    // back. Only the right names are written, not the fallback ones.
    for (const LayoutValue& lv : LayoutValues(*this)) {
        uint32_t value = 0;
        // A Byte field is widened from its single byte; copying four would pull in the fields next
        // to it.
        if (lv.kind == ValueKind::Byte)
            value = *static_cast<const uint8_t*>(lv.field);
        else
            std::memcpy(&value, lv.field, 4);
        key.SetDword(lv.name, value);
    }
    key.Close();
}

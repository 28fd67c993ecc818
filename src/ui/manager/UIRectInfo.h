#pragma once
/// Window layout records: where each game window opens, its size and a few display choices,
/// kept inside the window manager, handed to a window with message 34, checked, reset to a
/// default when unusable and saved under "UIRectInfo" in the registry.
#include <array>
#include <cstdint>

/// One layout record: x, y, width, height, then the kind's extra values, in the order the
/// registry names them. Two kinds keep their values in another order (see the kind list).
struct UIRectInfo {
    static constexpr int kMaxExtra = 8;
    int32_t x = 0, y = 0, w = 0, h = 0;
    std::array<int32_t, kMaxExtra> extra{};

    /// What a usability test or a default needs besides the record: the screen size, the
    /// equipment window's expanded view and the buying-store variant of the vending list.
    struct Context {
        int screenWidth = 1024;
        int screenHeight = 768;
        bool equipExpanded = false;
        bool buyingStore = false;
    };

    // The record kinds (`UIRectInfo::IsUsableRect` and `UIRectInfo::SetDefaultSkillListRect` are
    // two of the per-kind tests and resets, all driven by one table in UIRectInfo.cpp).
    enum Kind {
        BASICINFO,
        ITEM,
        QUEST,
        QUESTDISP,
        STATUS,
        EQUIP,
        OPTION,
        SHORTENITEM,
        SAYDIALOG,
        CHOOSE,
        CHATROOM,
        ITEMSTORE,
        ITEMSTORESUB0, // ITEMSTORESUB0 + i for storage sub window i (0 to 7)
        ITEMSTORESUB7 = ITEMSTORESUB0 + 7,
        ITEMSTOREFIND,
        BOOKINGLIST,
        BOOKINGMB,
        BOOKING,
        BOOKINGMBCHECK,
        ITEMSHOP,
        ITEMSELL,
        ITEMPURCHASE,
        MESSENGERGROUP,
        SHORTCUT,
        EXCHANGEACCEPT,
        SKILLLIST,
        MERCHANTITEM,
        MERCHANTMIRRORITEM,
        MERCHANTSHOPMAKE,
        MERCHANTITEMSHOP,
        MERCHANTITEMMYSHOP,
        MERCHANTITEMPURCHASE,
        ITEMCOLLECTION,
        COMBINEDCARDITEMCOLLECTION,
        ITEMPARAMCHANGEDISPLAY,
        PARTYSETTING,
        DETAILLEVEL,
        WHISPER,
        FRIENDOPTION,
        ITEMCOMPOSITION,
        ITEMIDENTIFY,
        SUBCHATST,
        SUBCHATBT,
        QUICKSLOT,
        BATTLEFIELD,
        GUILDHELPER,
        BUYINGSTOREMAKE,
        BUYINGSTOREMIRRORITEM,
        BUYINGSTOREITEMMYSHOP,
        BUYINGSTOREITEMSHOP,
        BUYINGSTOREITEMSELL,
        BUYINGSTOREMIRRORSELLLIST,
        REPLAYRECCONTROL,
        NAVIGATION,    // extra[0] ISSCREEN; clamped, never tested
        MINIMAP,       // x, y: the second position; w, h: X, Y; extra: W, H, SHOWQUEST, WHOWNPC, WHOWMEMBER
        ACHTRACING,    // only x and y are kept
        PREVIEWEQUIP,  // only x and y are kept
        SWAPEQUIPMENT, // x, y saved; w, h in memory only
        GUILD,         // extra[0] the current page
        CLAN,
        EMOTION,
        EMOTIONLIST,
        PETINFO,
        HOMUNINFO,
        MERINFO,
        HOMUNSKILLLIST, // extra[0] was shown
        MERSKILLLIST,   // extra[0] was shown
        NCASH,
        MACROREPORTER, // the four values are W, H, x, y
        SHORTENITEM2,
        KIND_COUNT
    };

    // Extra value indices of the kinds that have named extras.
    enum { BASICINFO_ISSHOW = 0 };
    enum { ITEM_ORGHEIGHT = 0, ITEM_CURTAB, ITEM_CURRADIO1, ITEM_CURRADIO2, ITEM_CURRADIO3, ITEM_SHOW };
    enum { QUEST_ORGHEIGHT = 0, QUEST_CURTAB, QUEST_SHOW };
    enum { ORGHEIGHT = 0, SHOW = 1 }; // status, equipment, option
    enum { MESSENGER_SHOW = 0, MESSENGER_RADIO, MESSENGER_SIZEMODE };
    enum { SINGLE_SHOW = 0 }; // short item, shortcut bar, skill lists, cart

    /// The registry name of a kind ("ITEMWNDINFO"), null for records kept only while running.
    static const char* Name(Kind kind);
    /// The kind's usability test; kinds without a test answer true.
    static bool IsUsable(Kind kind, const UIRectInfo& r, const Context& ctx);
    /// Rewrites the record with the kind's default.
    static void SetDefault(Kind kind, UIRectInfo& r, const Context& ctx);
    /// Resets the record when its test fails; true when it was kept.
    static bool Validate(Kind kind, UIRectInfo& r, const Context& ctx);
    /// The navigation windows' record: height 338, width by ISSCREEN, position kept on screen.
    static void ClampNavigationRect(UIRectInfo& r, const Context& ctx);
};

class UIWindow;
/// The window's place and size written into its record, when it has one.
void WriteLayout(UIRectInfo* r, const UIWindow& w);
/// A window's layout record as message 34 hands it over: kept, reset to the kind's default when
/// its test fails, and the window moved to it. Null when no record came.
UIRectInfo* TakeLayout(UIWindow* window, intptr_t record, UIRectInfo::Kind kind);

/// Interface settings kept beside the records (registry names in capitals in the comments).
struct UIInterfaceSettings {
    int chatWndX = 0;         // M_CHATWNDX
    int chatWndY = 0;         // M_CHATWNDY
    int chatWndHeight = 98;   // M_CHATWNDHEIGHT
    int chatWndShow = 1;      // M_CHATWNDSHOW
    int chatWndStatus = 1;    // M_CHATWNDSTATUS
    float minimapZoom = 1.0f; // m_minimapZoomWnd
    uint32_t minimapArgb = 0xAAFFFFFF;
    int isDrawCompass = 1;
    int isDragAll = 1;
    int minimapObjectFlag = 1;
    int itemStoreWndNum = 0; // ITEMSTOREWNDNUM
    uint8_t chatWndStickOn = 1;
    uint8_t onStSubChat = 0;
    uint8_t onBtSubChat = 0;
    int skillDescribeShow = 0; // the skill description window's remembered shown value

    /// A stored mini-map zoom that is not a number or lies outside 1.0 to 4.0 becomes 1.0.
    static float SaneMinimapZoom(float zoom);
};

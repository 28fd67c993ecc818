#pragma once
/// The one table that binds window ids 0..328 to their window classes, default sizes and places,
/// layout records and creation rules, the registry of window-class creators the window modules
/// fill at start-up, and the placeholder frame shown for a class that is not built.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <functional>
#include <string>

/// How a default size is given.
enum class WndSize : uint8_t {
    Fixed,         ///< w x h
    Screen,        ///< the whole screen
    QuarterScreen, ///< W / 4 x H / 4, single precision, truncated
    Special,       ///< the id's own rule in the factory
};

/// How a default position is given (W, H: the screen; w, h: the default size).
enum class WndPos : uint8_t {
    Abs,           ///< (x, y)
    A,             ///< (ScreenCenteredX(x), ScaleByViewHeight(y) + dy)
    B,             ///< (ScreenCenteredX(x), ScreenCenteredY(y))
    SXAbs,         ///< (ScreenCenteredX(x), y)
    Right,         ///< (W - x, y)
    RightBottom,   ///< (W - x, H - y)
    Bottom,        ///< (x, H - y)
    Half,          ///< (W / 2 + x, H / 2 + y)
    HalfD,         ///< (W x 0.5 + x, H x 0.5 + y), double precision, truncated
    RightCentredY, ///< (W - x, (H - h) / 2)
    CornerBR,      ///< (W - w, H - h)
    Centred,       ///< ((W - w) / 2, (H - h) / 2)
    CentredF,      ///< the same with a single-precision factor 0.5
    NotMoved,
    Special, ///< the id's own rule in the factory
};

/// How the layout record reaches a new window.
enum class WndLayoutMsg : uint8_t { None, Record, NullRecord, Message53 };

/// Notes of a row.
enum WndNote : uint32_t {
    kWndSnap = 1u << 0,            ///< registered with the snap manager
    kWndOpenFlag = 1u << 1,        ///< the record's SHOW value becomes 1
    kWndNewEveryCall = 1u << 2,    ///< no existence test
    kWndOnce = 1u << 3,            ///< an existing window: null, nothing else
    kWndAsIs = 1u << 4,            ///< an existing window is returned without SetShow
    kWndNoSetShow = 1u << 5,       ///< a new window is not shown explicitly
    kWndLayoutBeforeAdd = 1u << 6, ///< the layout message comes before AddWindow
    kWndShowBeforeAdd = 1u << 7,   ///< SetShow comes before AddWindow
    kWndReplayEvent = 1u << 8,     ///< a new window's opening is recorded into a replay
    kWndHook = 1u << 9,            ///< the factory has a rule of its own for the id
};

/// Where the factory looks for an existing window.
enum class WndExist : uint8_t { KindPointer, GetWindow, None };

struct SWindowIdRow {
    int id;
    const char* className;
    WndSize size;
    int w, h;
    WndPos pos;
    int x, y, dy;
    /// The record's value prefix (or a name of ours for records kept in memory only); null: none.
    const char* layout;
    WndLayoutMsg layoutMsg;
    uint32_t notes;
    /// The constructor argument (kind, mode or owner), 0 when the class takes none.
    int arg;
    /// A window closed after the window is shown (-1 none), and one made after it (-1 none).
    int closes, makes;
};

/// The row of an id, or null for an id that makes no window (the factory's own rules aside).
const SWindowIdRow* FindWindowIdRow(int id);
/// Where the factory looks for an existing window of the id.
WndExist ExistenceTestOf(int id);

/// The default size and place of a row on a W x H screen; position kinds NotMoved and Special,
/// and size Special, are left to the caller (placed false, size 0).
struct SWndGeometry {
    int w = 0, h = 0;
    int x = 0, y = 0;
    bool placed = false;
};
SWndGeometry DefaultGeometry(const SWindowIdRow& row, int screenW, int screenH);
/// The place of a w x h window by a row's position rule.
bool PlaceByRule(const SWindowIdRow& row, int w, int h, int screenW, int screenH, int* x, int* y);

/// What the factory does for one request: the constructor argument, size, place and shown value.
struct SWndPlan {
    int arg = 0;
    int w = 0, h = 0, x = 0, y = 0;
    bool move = false;
    int show = 1;
    /// Runs between construction and Create.
    std::function<void(UIWindow*)> beforeCreate;
    /// A window's own set-up that stands in for Create (which then is not called); null: Create.
    std::function<void(UIWindow*)> create;
};

/// The replay options the interface reads while a replay is recorded or played.
bool ReplayShowSwitch(int i);
bool ReplayShowsChat();
bool ReplayShowsShortcut();
bool ReplayRecordsInterface();

// ---- window classes ----

/// Makes a window of a class; `arg` is the row's constructor argument.
using WindowCreator = UIWindow* (*)(int arg);

/// Binds a class name of the table to its creator (a later registration replaces an earlier one).
void RegisterWindowClass(const char* className, WindowCreator creator);
/// The creator of a class, or null when no module registered one.
WindowCreator FindWindowClass(const char* className);
/// Forgets every registration (tests).
void ClearWindowClasses();
/// Registers every window class that is built (start-up).
void RegisterWindowClasses();

/// What the factory makes for an id whose class is not built yet: a frame of the row's size
/// showing the id and the class name.
class UIPlaceholderFrameWnd : public UIFrameWnd {
  public:
    UIPlaceholderFrameWnd(int id, const char* className);
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;

    int m_placeholderId;
    std::string m_className;
};

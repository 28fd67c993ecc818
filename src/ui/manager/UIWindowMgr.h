#pragma once
/// The one owner of every top-level window: drawing order, windows by id, capture, focus, hover
/// and the modal loop, destruction at a safe point of the frame, layout records, and the side
/// registries (whisper, detached chat and compact party windows, web browsers, snap rectangles).
#include "3dlib/Texture.h"
#include "ui/LoginRating.h"
#include "ui/SnapRect.h"
#include "ui/UIWindow.h"
#include "ui/manager/UIRectInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class UIFrameWnd;
class CBitmapRes;
class CSurface;
struct SWindowIdRow;
struct SWndPlan;
struct CPartyMemberInfo;
class CWebBrowser;
namespace plat::browser {
class Frame;
}
class UIWindowMgrObserver;

/// The key-binding window's capture: while it is installed every key combination goes to it.
class UIKeyCapture {
  public:
    virtual ~UIKeyCapture() = default;
    /// The status of a key combination (0 Escape .. 4 complete, as GetHotKeyCode answers).
    virtual void OnKeyCombination(int status) = 0;
};

/// Ids of windows and of the manager's own answers that several files name.
inline constexpr int WID_BASICINFO = 0;
inline constexpr int WID_CHAT = 1;
inline constexpr int WID_ITEM = 8;
inline constexpr int WID_EQUIP = 10;
inline constexpr int WID_STATUS = 11;
inline constexpr int WID_SAYDIALOG = 16;
inline constexpr int WID_CHOOSE = 17;
inline constexpr int WID_COMBOLIST = 26;
inline constexpr int WID_ITEMSTORE = 33;
inline constexpr int WID_MESSENGER = 34;
inline constexpr int WID_SHORTCUT = 36;
inline constexpr int WID_QUIT = 48;
inline constexpr int WID_PARTYSETTING = 53;
inline constexpr int WID_NPCINPUT = 56;
inline constexpr int WID_NPCTEXTINPUT = 100;
inline constexpr int WID_HOTKEY = 156;
inline constexpr int WID_NAVIGATION = 203;
inline constexpr int WID_MENUICON = 307;
inline constexpr int WID_MAX = 330;

/// Results that end a modal loop (the ids of the buttons that end it).
inline constexpr int MB_RESULT_OK = 161, MB_RESULT_CANCEL = 162, MB_RESULT_YES = 164, MB_RESULT_NO = 165;

/// A rectangle remembered for a window id when `DeleteWindow` closed it.
struct UIRememberedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// A compact party member window's place and member (the least the registry needs of it).
class UIMiniPartyWnd;

/// The manager's members, apart so that a new manager can be assigned over the global (tests):
/// the assignment first removes the windows it owns.
struct UIWindowMgrData {
    // ---- window registries, in declaration order ----
    std::map<int, UIWindow*> m_idMap;
    int m_lastHotKey = 0;
    /// 0, 9 (Tab), 16 (Shift), 17 (Ctrl) or 18 (Alt).
    int m_lastModifierKey = 0;
    /// Most recent first.
    std::list<int> m_recentWindowIds;
    /// The frame window under the current left-button press, -1 when none.
    int m_lastPressedWindowId = -1;
    /// 1 while the chat window's input line is open (typed keys go to the chat line rather
    /// than acting as hot keys).
    uint8_t m_chatMode = 0;
    /// Set by `OnKeyDown` when the key goes on to the focused edit control and the text object.
    uint8_t m_textInputEnabled = 1;
    /// Enter on an empty input line closes it, and Escape may close it.
    uint8_t m_bCanSetChatMode = 1;
    std::map<int, UIWindow*> m_subChatWnds;
    /// The chat text a command or window set for the game mode's next chat or whisper packet.
    std::string m_lastChatInput;
    void SetLastChatInput(const std::string& text) { m_lastChatInput = text; }
    void ClearLastChatInput() { m_lastChatInput.clear(); }
    UIInterfaceSettings m_settings;
    /// 1 for Japanese: the candidate window is tall and narrow.
    int m_verticalCandidate = 0;
    /// Drawn first to last, hit last to first; owned.
    std::list<UIWindow*> m_topLevel;
    /// Posted for destruction, deleted by the next input pass.
    std::list<UIWindow*> m_deadList;
    /// Windows other code may still point to; every window destructor removes itself.
    std::vector<UIWindow*> m_windowRefs;
    std::map<UIFrameWnd*, SSnapRect> m_snapRects;
    UIWindow* m_capture = nullptr;
    UIWindow* m_focus = nullptr;
    UIWindow* m_modal = nullptr;
    UIWindow* m_hover = nullptr;
    /// The dedicated window members, by id (id 207 shares the slot of 53); see HasMember.
    std::array<UIWindow*, WID_MAX + 1> m_members{};
    /// The character-selection windows the manager tracks apart (ids 277, 127, 128).
    UIWindow* m_charSelectWnds[3] = {};
    int m_lastMouseX = -1, m_lastMouseY = -1;
    int m_modalResult = 0;
    int m_screenWidth = 0, m_screenHeight = 0;
    /// Whisper windows by partner name (byte-wise order).
    std::map<std::string, UIWindow*> m_whisperWnds;
    /// Chat lines that arrived before the chat window existed: text, colour, channel.
    struct PendingChatLine {
        std::string text;
        uint32_t colour;
        int channel;
    };
    std::list<PendingChatLine> m_pendingChatLines;
    std::array<UIRectInfo, UIRectInfo::KIND_COUNT> m_rects{};
    /// Web browsers by their frame (our id for a hosted page); the shared one is also in it.
    std::map<const plat::browser::Frame*, std::unique_ptr<CWebBrowser>> m_webBrowsers;
    CWebBrowser* m_mainBrowser = nullptr;
    CWebBrowser* m_activeBrowser = nullptr;
    std::vector<const plat::browser::Frame*> m_browsersToClose;
    /// 331 window ids × 9 switches read by `GetReplayOption`, filled by `InitReplayOptions`.
    std::array<std::array<int32_t, 9>, 331> m_replayOptions{};
    std::map<int, UIRememberedRect> m_rememberedRects;
    int m_prevHoverSerial = 0, m_curHoverSerial = 0;
    UIWindow* m_lastMessageBox = nullptr;
    UIWindow* m_lastActivated = nullptr;
    int m_miniPartyCellW = 151, m_miniPartyCellH = 37;
    std::list<UIMiniPartyWnd*> m_miniPartyWnds;
    std::list<int> m_miniPartyRemovals;
    UIWindow* m_dragWnd = nullptr;
    /// While nonzero, hot-key behaviours do nothing.
    int m_hotKeySuspended = 0;
    /// Open values of the round-box tooltip (276) and the macro reporter (286); the macro
    /// detector's (285) is its remembered answer field, `m_macroDetectorChild`.
    int m_tooltipOpen = 0, m_macroReporterOpen = 0;
    /// A player the macro reporter (286) lists: kept across its openings for the program run,
    /// beside its rectangle (the "macroreporter" layout record) and its pick mode.
    struct MacroReportTarget {
        std::string name;
        uint32_t actorId = 0;
        uint16_t job = 0;
    };
    uint8_t m_macroReportPick = 0;
    std::vector<MacroReportTarget> m_macroReportTargets;
    // ---- the factory, frame pass and messages ----
    /// The background picture, stretched behind every window; owned.
    std::unique_ptr<CSurface> m_background;
    /// Set by the first InvalidateDataWindows of a frame, cleared by DrawBackground.
    bool m_dataRefreshDone = false;
    /// The non-modal message boxes (they are top-level windows too).
    std::vector<UIWindow*> m_messageBoxes;
    /// The NPC shops' drop option, carried in a replay's interface block.
    int32_t m_shopDropOption = 0;
    /// The child control of the macro detector window the text input compares the focus with;
    /// set while window 285 is open.
    UIWindow* m_macroDetectorChild = nullptr;
    /// Where the memo editor (id 274) opens.
    int m_memoEditorX = 0, m_memoEditorY = 0;
    /// A test's observer of what the manager is told (UIWindowMgrObserver.h): not owned.
    UIWindowMgrObserver* m_observer = nullptr;
    /// The chat window's whisper partner names and current index (kept here until the chat
    /// window is built).
    std::vector<std::string> m_whisperNames;
    int m_whisperNameIndex = 0;
    // ---- keyboard routing ----
    /// While set, every key combination goes to it.
    UIKeyCapture* m_keyCaptureWnd = nullptr;
    /// 0 the hide toggle was never used, 1 the interface is shown, 2 it is hidden.
    int m_hideState = 0;
    /// The windows the hide toggle shows again, by serial: a window closed in between is
    /// simply not found.
    std::vector<int> m_hiddenWindowSerials;
    /// The login screen's rating panel.
    UILoginRating m_loginRating;
};

class UIWindowMgr : public UIWindowMgrData {
  public:
    UIWindowMgr();
    virtual ~UIWindowMgr();
    UIWindowMgr(const UIWindowMgr&) = delete;
    UIWindowMgr& operator=(const UIWindowMgr&) = delete;
    /// Removes every window of this manager, then takes the other's state (tests start afresh).
    UIWindowMgr& operator=(UIWindowMgr&& other);

    // ---- adding, finding and closing windows (UIWindowMgr.cpp) ----
    /// On top of every other window.
    void AddWindow(UIWindow* window);
    /// Under every other window (name balloons and markers of the scene).
    void PushWindow(UIWindow* window);
    /// Closes the window of that id; true when one was open and is now posted. Callers toggle:
    /// on false they make it. (Also known as CloseWindow.)
    bool DeleteWindow(int id);
    void RemoveRecentWindowId(int id);
    void CloseScriptWindow(int id);
    /// Windows whose text waits on a name the server has yet to send.
    void AddUniqueWindowRef(UIWindow* window);
    /// Redraws every window waiting on server text and forgets them: they wait again if it is still
    /// missing.
    void InvalidateWindowRefs();
    /// Every window destructor: the first reference equal to the window goes.
    void RemoveWindowRef(UIWindow* window);
    UIWindow* FindWindowBySerial(int serial) const;
    /// The deepest shown window under a screen point, with hover tracking by serial.
    UIWindow* FindWindowAt(int x, int y);
    bool DropAt(int x, int y, CDragInfo* info);
    UIWindow* GetOpenGuildWindow();
    const UIRememberedRect* GetRememberedRect(int id) const;
    void RememberWindowRect(int id);
    void HideChatWindow();

    UIWindow* GetWindow(int id);
    /// True for the ids that have a dedicated member.
    static bool HasMember(int id);
    /// Shows or hides the windows that keep a shown state (1, 15, 36, 46, 273, 276); the
    /// answer is the id's own (false for every other id).
    bool ShowWindow(int id, bool show);
    /// Moves a top-level window to the top.
    void BringToFront(UIWindow* window);
    /// Queued; the next input pass deletes it.
    void PostDestroyWindow(UIWindow* window);
    /// The dead-window step of the input pass (skipped while a modal window is open): browsers
    /// to close and compact party windows of removed members go too.
    void ProcessDeadWindows();
    /// Deletes a top-level window (its layout stored first); nothing for others.
    void RemoveWindow(UIWindow* window);
    void RemoveAllWindows();
    void RemoveWindowsOnMapChange();
    void ClearWindowPointers();
    /// Window pointers into a subtree that is being deleted now are cleared at once.
    void ForgetWindowTree(UIWindow* window);
    /// Every window destructor: the window leaves every list and pointer of the manager.
    void OnWindowDeleted(UIWindow* window);
    void RecordWindowClose(int id);
    void PushRecentWindowId(int id);
    static bool IsUntrackedWindowId(int id);
    int GetReplayOption(int option, int id) const;
    bool IsModal() const { return m_modal != nullptr; }
    void SetScreenSize(int w, int h);
    void NotifyItemListChanged();
    void InvalidateDataWindows();
    void InvalidateAllWindows();
    /// Puts a window on the invalidate list, which the game mode flushes once a second: windows
    /// whose data changes often are redrawn at that pace, not at every change.
    void InvalidateLater(UIWindow* window);
    /// Invalidates the listed windows that still live and empties the list.
    void FlushInvalidateList();
    /// Serials of the listed windows (a removed window is skipped, never touched).
    std::vector<int> m_invalidateList;

    // ---- message boxes and the modal loop (UIWindowMgrModal.cpp) ----
    /// A modal question; the id of the button that ended it (162 at once while another modal
    /// window is open, 161 while the program quits).
    int ShowMessageBox(const char* text, int buttonSet, int defaultIsOk, int forward, uint32_t countdownMs,
                       const char* title, int width, int height, uint8_t keep);
    int ShowMessageBoxAutoreturn(const char* text, uint32_t countdownMs);
    int RunModal(UIWindow* window);
    void RestoreEditFocus();
    int ShowEmailAddressBox();

    // ---- capture, focus, hover, hot keys (UIWindowMgrKeys.cpp) ----
    UIWindow* GetCapture() const { return m_capture; }
    void SetCapture(UIWindow* window) { m_capture = window; }
    void ReleaseCapture() { m_capture = nullptr; }
    UIWindow* GetFocus() const { return m_focus; }
    void SetFocus(UIWindow* window);
    void FocusChatInput();
    bool IsChatInputFocused() const;
    /// 0 Escape, 1 refused (modal and key-binding windows), 2 a modifier alone, 3 never bound,
    /// 4 a complete code in m_lastHotKey and m_lastModifierKey.
    int GetHotKeyCode(int key, intptr_t keyData);
    int GetBehaviorOfHotKey();
    bool UseShortcutKey(int key, intptr_t keyData);
    /// (Also known as OnEnterKey.)
    bool SendEnterToDialog();
    int SendDownToDialog();
    /// (Also known as CancelWindow.)
    bool CancelWindowByEscape(int id);

    // ---- side registries (UIWindowMgrRegistries.cpp) ----
    bool OnWhisperReceived(const char* name, const char* text, uint32_t colour, uint32_t senderId);
    void RegisterWhisperWindow(const std::string& name, UIWindow* window);
    void UnregisterWhisperWindow(const std::string& name);
    void AddWhisperName(const char* name);
    void SelectChatName(const char* name);
    void SendCharNamePacket(const char* name24);
    void CloseSubChatWindow(int tab);
    void AddMiniPartyWindow(UIMiniPartyWnd* window);
    /// Places every compact party window by its slot. (Also known as LayoutMiniPartyEntries.)
    void ArrangeMiniPartyWindows();
    int FindFreeMiniPartySlot();
    UIMiniPartyWnd* FindMiniPartyWindowByMember(int memberId);
    UIMiniPartyWnd* FindListedWindowByKey(int slot);
    void RemoveMiniPartyWindow(int memberId);
    void RemoveAllMiniPartyWindows();
    /// The panel on `slot` (and the chain behind it) moves one slot on to make room for the
    /// panel of `memberId`; `draggedId` (0: `memberId`) is the panel being placed, never pushed.
    void ReorderMiniParty(const char* name, int* outSlot, int slot, int memberId, int draggedId = 0);
    void SetDragWindow(UIWindow* window);
    void ClearDragWindow();
    /// Frame windows only (other windows are ignored); nothing while snapping is off.
    void UpdateSnapRect(UIWindow* frame);
    void RemoveSnapRect(UIWindow* frame);
    void GetScreenSnapOffset(UIWindow* frame, int* dx, int* dy, int groupFlag);

    CWebBrowser* GetWebBrowser(int width, int height);
    /// A further browser; refused (null, a line in the chat window) past five.
    CWebBrowser* CreateWebBrowser(int width, int height);
    CWebBrowser* FindWebBrowser(const void* frame) const;
    bool IsBrowserActive() const { return false; }
    void DestroyWebBrowser(const plat::browser::Frame* frame);
    void PostDestroyWebBrowser(const plat::browser::Frame* frame);
    void ProcessPostedWebBrowsers();
    void DestroyAllWebBrowsers();
    CWebBrowser* GetActiveWebBrowser() const { return m_activeBrowser; }
    void SetActiveWebBrowser(const plat::browser::Frame* frame);
    /// Each frame: Update of every browser, in map order.
    void UpdateWebBrowsers();
    size_t WebBrowserCount() const { return m_webBrowsers.size(); }

    /// The layout records' context at the current screen size.
    UIRectInfo::Context RectContext() const;
    /// Writes the defaults of every record once per run.
    void SetDefaultRects();
    /// Set until `SetDefaultRects` has acted: a run-wide flag, not the manager's (a manager made
    /// again in the same run writes no defaults over the records).
    static inline bool s_defaultRectsPending = true;
    /// Every per-window record back to its default (a recording starts with the windows where a
    /// fresh client puts them, so that its playback shows them there).
    void ResetUIRectInfo();

    // ---- the window factory (WindowFactory.cpp) ----
    /// The window of an id 0..328, new or existing; null for ids that make no window.
    UIWindow* MakeWindow(int id);
    /// The windows whose size and place the script function "GetWindowInfo" gives.
    UIWindow* ApplyWindowInfo(int id);

    // ---- the frame pass (FramePass.cpp) ----
    /// Routes the mouse of this frame: 0 over no window, 1 over one, 2 over an input-transparent one.
    int ProcessInput();
    void ProcessWindows();
    void DrawBackground();
    void RenderAll();
    /// Copies the named bitmap resource straight onto the back buffer at x, y (the fade-out's logo);
    /// nothing when there is no such bitmap.
    void DrawBitmapAt(int x, int y, const char* name);
    /// The picture behind every window (null: none).
    void SetBackground(CBitmapRes* picture);
    void FreeBackground();
    /// The login screen's rating panel, and its corner code text.
    void DrawLoginRating() { m_loginRating.DrawLoginRating(); }
    void DrawCornerCode() { m_loginRating.DrawCornerCode(); }

    // ---- messages, message boxes and replay blocks (ManagerMessages.cpp) ----
    intptr_t SendMsg(int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    void AddMessageBox(const std::string& text, int kind, int flag, int ignored, int countdown,
                       const std::string& caption, int w, int h, int option);
    int RunModalWindow(UIWindow* window);
    void ResetReopenFlags(const uint8_t* characterRecord);
    void NotifyWhisperWindow(const char* name);
    void BuildSnapshot(std::vector<uint8_t>& out);
    int RestoreSnapshot(const std::vector<uint8_t>& data);
    void BuildManagerBlock(std::vector<uint8_t>& out);
    int ReadManagerBlock(const std::vector<uint8_t>& data);
    void BuildEmptyBlock(std::vector<uint8_t>& out);
    int SkipEmptyBlock(const std::vector<uint8_t>& data);
    void RecordWindowOpen(int id);

    // ---- layouts, shortcut slots and skill levels in the registry (LayoutRegistry.cpp) ----
    void LoadUIRectInfo();
    void SaveUIRectInfo();
    void LoadShortcutItems();
    void SaveShortcutItems();
    void LoadSkillUseLevels();
    void SaveSkillUseLevels();

    // ---- services (ManagerServices.cpp) ----
    void InitReplayOptions();
    static bool IsReplayHotKey(int behaviour);
    void RefreshGuildWindows();
    /// The quest display paints its current entries afresh from the quest records (a new map).
    void RefreshQuestDisplay();
    void RefreshClanWindow();
    void RefreshRoulletteWindow();
    UIWindow* MakeChatSubWindow(int index, int x, int y, int width, int height);
    static bool IsFirstFocusable(UIWindow* control);
    static bool IsLastFocusable(UIWindow* control);
    bool PassEscapeToFocus();
    bool IsFocusInOtherWindow();
    static bool IsHotKeyInTextMode(unsigned virtualKey);
    void OnArrowLeft();
    /// The item or card comparison window goes on top with the window it compares for.
    void RaiseCompanionWindow(UIWindow* window);
    /// The compact party entries made again for the members that had one, at their places.
    void RebuildMiniParty();
    void MakeMiniPartyEntry(const CPartyMemberInfo& member, int position);
    /// An entry for every party member, at its remembered place (0 when none).
    void MakeMiniPartyWindows();
    bool HasMiniPartyEntry(int memberId) const;
    /// The first entry of the member gets the update (control 34 with the member and a, b).
    void UpdateMiniPartyMember(int memberId, intptr_t a, intptr_t b);
    /// The drag popup exists: its drop takes it away.
    bool IsPopupDragging() const;
    /// A released drag takes a drag popup still standing with it.
    void CloseFinishedPopup();
    /// Takes a browser for its frame; false (the caller keeps it) when the frame has one or the
    /// browser is null.
    bool AddWebBrowser(const plat::browser::Frame* frame, CWebBrowser* browser);
    void SetRoulletteFlag();
    bool IsFriendName(const std::string& name) const;
    /// The player's ignore list is the list of names whose whispers the player refuses.
    bool IsNameInIgnoreList(const std::string& name) const;
    /// The navigation window folds its result panel while no route is being searched.
    void CollapseNavigationWindow();

    // ---- keyboard routing and hot keys (KeyRouting.cpp, HotKeyBehaviors.cpp) ----
    /// True when a hot key or the Enter default used the key; sets m_textInputEnabled.
    bool OnKeyDown(int key, intptr_t keyData, int firstPress);
    /// The keys with a fixed meaning; always false.
    bool OnSpecialKey(int key, int firstPress);
    /// Runs the behaviour bound to the stored combination; true for a known behaviour id.
    bool DoHotKeyBehavior(int status);
    void SendChatMacro(int index);
    void DoEmotionHotKey(int behaviour);
    void ToggleHideWindows();
    void FocusFirstControl();
    void FocusLastControl();
    void FocusNextControl();
    void FocusPrevControl();
    void OnArrowUp();
    void OnArrowRight();
    /// The chat input line forgets a key that was not typed.
    void ResetChatInputText();
    const std::string& GetLastChatInput() const { return m_lastChatInput; }
    bool IsChatEditFocused() const;

  private:
    // The factory's steps (WindowFactory.cpp).
    UIWindow* ConstructWindow(const SWindowIdRow& row, int arg);
    UIWindow* FindExisting(int id);
    UIWindow* MakeByRow(const SWindowIdRow& row, const SWndPlan& plan);
    UIWindow* MakeSpecial(const SWindowIdRow& row, SWndPlan& plan, bool* done);
    void SendLayout(UIWindow* window, const SWindowIdRow& row);
    void SetOpenFlag(const SWindowIdRow& row);
    void RunFollowUps(const SWindowIdRow& row);
    void RegisterMade(int id, UIWindow* window);
    void ReopenWindows();
    static void PlaceKeypad(int screenW, int screenH, int* x, int* y);
    UIWindow* MakeCharacterScreen(const SWindowIdRow& row, const SWndPlan& plan);
    UIWindow* MakeRefining(const SWindowIdRow& row, SWndPlan& plan);
    static bool IsPlaceholderOf(UIWindow* window, const SWindowIdRow& row);
    // The frame pass's helpers (FramePass.cpp).
    void RaiseWindow(UIWindow* window);
    bool IsLiveWindow(const UIWindow* window) const;
    // Messages (ManagerMessages.cpp).
    bool OpenWhisperWindow(const char* partner, const char* title, const char* first);
    void RecordWindowEvent(int code, int id);
    int32_t* ReopenFlag(int kind);
    /// The dedicated member slot of an id, null for ids without one.
    UIWindow** MemberSlot(int id);
    /// Step 5 of DeleteWindow for the plain cases: posts the member or the id's window.
    bool CloseById(int id);
    friend struct WindowDeleteSteps;
    void DestroyDeadWindow(UIWindow* window);
    /// Adds a box on top, makes it the modal window and runs the loop; then restores the focus.
    int RunModalBox(UIWindow* box, bool takeFocus);
    void SendTwoBytePacket(uint16_t id);
    // Keyboard routing (KeyRouting.cpp).
    void OnEscapeKey();
    void OnTabKey();
    /// Gives the focus to a child of the focus window's parent; first/last, or after/before it.
    void MoveFocus(bool forward, bool toEnd);
};

extern UIWindowMgr g_windowMgr;

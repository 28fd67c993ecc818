#pragma once
/// The first of the two modes: the state machine that carries the player from the notice screens
/// through the account and character servers to a map server, or into a replay. Windows and
/// received packets move it on by setting the pending state, which Run enters at the top of its
/// next pass (never while a modal box is open).
#include "app/Mode.h"
#include "mode/CharacterInfo.h"
#include "state/GameStateLogin.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIWindow;
class CBitmapRes;

/// One entry of the client configuration's connection list.
struct ConnectionEntry {
    std::string display, desc, balloon;
};

/// The chosen server's connection target: {address text, port, host text} and the raw address.
struct LoginServerTarget {
    char ip[16] = {};
    int32_t port = 0;
    char host[129] = {};
    uint32_t rawIp = 0;
};

class CLoginMode : public CMode {
  public:
    static constexpr int kMaxChars = 68;
    static constexpr int kMaxServers = 100;
    static constexpr int kServerEntrySize = 160;

    /// The mode's own messages (the windows' and handlers' numbers).
    enum {
        MSG_WINDOW_ACTION = 0,
        MSG_DISCONNECTED = 1,
        MSG_FIND_CHAR = 8,
        MSG_SLOT_MENU = 24,
        MSG_NO_CONNECTIONS = 28,
        MSG_LAST_CHAR = 259,
        MSG_LOGIN = 10000,
        MSG_MAKE_CHAR_WND = 10001,
        MSG_PLAY = 10002,
        MSG_SELECT_SERVER = 10003,
        MSG_BACK_TO_SELECT = 10004,
        MSG_MAKE_CHAR = 10005,
        MSG_CANCEL = 10006,
        MSG_PASSWORD = 10007,
        MSG_USER_ID = 10008,
        MSG_SELECT_CHAR = 10009,
        MSG_DELETE_CHAR = 10010,
        MSG_BACK_TO_LOGIN = 10011,
        MSG_SET_DELETE_CONFIRM = 10012,
        MSG_GET_DELETE_CONFIRM = 10013,
        MSG_GET_MAKE_NAME = 10014,
        MSG_SET_MAKE_NAME = 10015,
        MSG_GET_MAKE_PARAM = 10016,
        MSG_SET_MAKE_PARAM = 10017,
        MSG_NOTICE_ANSWER = 10018,
        MSG_SELECT_CONNECTION = 10019,
        MSG_WAIT_CANCEL = 10021,
        MSG_SELECT_SUBCONNECTION = 10022,
        MSG_REPLAY_LIST = 10025,
        MSG_REPLAY_NOTICE = 10026,
        MSG_REPLAY_CHOSEN = 10027,
        MSG_CHOOSE_MAP = 10028,
        MSG_SET_STATE = 10037,
    };

    CLoginMode();
    ~CLoginMode() override;
    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void OnUpdateWait(int flag) override;
    intptr_t SendMsg(int message, intptr_t a, intptr_t b, intptr_t c, intptr_t d = 0) override;
    void OnChangeState(int state) override;

    /// One pass of Run: the pending state (unless a modal box is open), then one frame.
    void RunOnePass();
    bool LoadConnections();
    bool LoadSubConnections(int index);
    /// Takes every complete packet of this frame off the connection and handles it.
    void PollPackets();
    void CheckTimeouts(int state);
    void SendKeepAlive();
    /// The highest slot among the records; -1 when there is none.
    int GetHighestSlot() const;
    static int GetHighestSlotOfLoginMode();
    bool ApplySex(int sex);
    /// Adds an entry to the slot pop-up menu (window 18); false when no menu could hold it.
    bool AddSlotMenuEntry(int mark, bool append);
    /// The first record among the valid ones with that slot, or none.
    CHARACTER_INFO* FindCharBySlot(int slot);

    // ---- packet handlers (LoginPump.cpp, LoginCharServer.cpp)
    /// Handles one framed packet; false when its id is not the login mode's.
    bool HandlePacket(const uint8_t* data, size_t length);
    void OnServerList(const uint8_t* p, size_t n, bool withToken);
    void OnLoginRefused(const std::string& text, int code);
    void OnZoneServerAddress(int charId, const std::string& mapName, uint32_t ip, int port,
                             const std::string& host);
    void OnAcceptEnter(const uint8_t* p, size_t n, bool extended);
    void OpenPaymentPage();

    int m_makeCharParam[8] = {};
    char m_makeCharName[64] = {};
    char m_deleteConfirm[128] = {};
    char m_password[64] = {};
    char m_userId[64] = {};
    int m_numServer = 0;
    int m_serverIndex = 0;
    int m_numChar = 0;
    int m_numCharPending = 0;
    int m_numCharPage = 0;
    uint8_t m_waitCharList = 0;
    uint32_t m_stateStartTime = 0;
    std::array<std::array<uint8_t, kServerEntrySize>, kMaxServers> m_serverInfo{};
    std::array<CHARACTER_INFO, kMaxChars> m_charInfo{};
    std::string m_backgroundName;
    uint8_t m_billingInfo[20] = {};
    uint32_t m_nextKeepAliveTime = 0;
    UIWindow* m_waitWnd = nullptr;
    int m_waitWndSerial = 0;
    std::vector<int> m_slotMoveMarks;
    std::vector<ConnectionEntry> m_connections;
    std::vector<ConnectionEntry> m_subConnections;
    uint8_t m_savedColorCodes = 0;
    int m_connectionIndex = -1;
    int m_subConnectionIndex = 0;
    struct MapStateEntry {
        uint8_t index = 0;
        char mapName[16] = {};
    };
    std::vector<MapStateEntry> m_mapStates;
    int m_loginBlockSeconds = 0;
    int m_pinFailCount = 0;
    int m_connectOk = 1;

    /// Called at the end of every frame (tests drive the screens with it; the client sets none).
    inline static std::function<void(CLoginMode&)> s_onFrame;
    inline static int s_created = 0;

  private:
    void SetBackground(const std::string& name);
    void ShowWaitBox(int msgId);
    /// An OK box of 280 x 120 titled "메시지"; the result.
    int MessageBox(const std::string& text, int buttonSet = 0);
    /// The error path of a failed connect.
    void OnConnectFailed();
    void EnterCharSelect();
    void SelectCharacter(int slot);
    /// The frame shared by OnUpdate and OnUpdateWait.
    void Frame(bool withScheduler);
    void StoreCharRecords(const uint8_t* src, int count, int at);
    void FixMapName(CHARACTER_INFO& info);
    // LoginCharServer.cpp
    void OnCharList(const uint8_t* p, size_t n, uint16_t id);
    void OnCharServerAnswer(const uint8_t* p, size_t n, uint16_t id);
    void OnSecondPassword(const uint8_t* p, size_t n, uint16_t id);
    void SendSelectWindow(int a);
};

/// The account server's or a character server's connection target chosen last (message 10003),
/// and the map server's (the zone address).
extern LoginServerTarget g_charServerAddr;
extern LoginServerTarget g_zoneServerAddr;
/// The game mode's first-entry flag: set by the login mode, read by the game mode at its start.
extern int g_gameModeFirstEntry;
/// The raw-read flag of the pump: after 0x65 it takes 4 raw bytes before any packet.
bool LoginRawReadPending();
void SetLoginRawRead(bool on);
/// Forgets the home service's count of wrong passwords. The count lasts the program run (an
/// accepted login clears it, a new process starts at none), so a run that starts the login screens
/// afresh in one process (a test suite) starts the count over with this.
void ResetWrongPasswordCount();
class CGameState;
/// Zeroes the achievement counters and empties the achievement lists.
void ClearAchievementData(CGameState& gs);
/// Shows or hides a control of the selection window (its second-password button and label).
void SetSelectWindowControl(int id, bool on);
/// The text-filter switches of drawn text, set by the service.
void SetTextFilterFlags(int flag);
/// The mode's colour-code switch of drawn text (the login mode clears it while it runs).
extern uint8_t g_colorCodesOn;
/// The number of characters of the last character list (0 when the account has none).
inline int& g_charCount = g_loginState.m_account.charCount;

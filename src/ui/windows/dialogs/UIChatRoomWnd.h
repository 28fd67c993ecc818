#pragma once
/// The window of a chat room the player is in: the room's title line, the conversation with each
/// line's speaker, the member list with the owner's menu (expel, hand over, settings, save, ask
/// for friendship), an input line that talks to the room, whispers to a selected member or runs
/// slash commands, a grip that resizes it in 32-pixel steps, and its state as records for the
/// interface snapshot.
#include "mode/game/GameMode.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIBitmapButton;
class UIChatEditCtrl;
class UIChatHisBox2;
class UIMemberListBox;
class UIResizer;
class UIStaticText;
struct UIRectInfo;

class UIChatRoomWnd : public UIFrameWnd {
  public:
    static constexpr int kInputId = 471;
    static constexpr int kMinW = 280, kMinH = 120, kMaxW = 512, kMaxH = 384;
    enum : int { kOwner = 0, kMember = 1 };
    enum : int { kPublic = 0, kCount = 1, kLimit = 2, kRoomId = 3 };
    /// Record types of the snapshot.
    enum : uint16_t {
        kRecStart = 20500,
        kRecEnd = 20501,
        kRecLayout = 20502,
        kRecTitle = 20503,
        kRecPassword = 20504,
        kRecPublic = 20505,
        kRecCount = 20506,
        kRecLimit = 20507,
        kRecRoomId = 20508,
        kRecOwner = 20510,
        kRecMember = 20511,
    };
    /// The menu's actions.
    enum : int32_t {
        kActExpel = 0,
        kActGiveOwner = 1,
        kActSettings = 2,
        kActInfo = 3,
        kActSave = 11,
        kActFriend = 21
    };

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// The speaker of a conversation line: the name in "(name)" + a join or leave marker, or
    /// before " :" within the first 24 bytes; at most 23 bytes, never half a character; empty
    /// for the player's own lines and for lines without one.
    static std::string SpeakerOf(const std::string& text);
    /// Writes the conversation to "Chat\<title>.txt", or the first free "Chat\<title>NNN.txt"; the
    /// path written, empty when nothing was.
    std::string SaveChatLog();
    /// The member the list has selected, empty with none.
    std::string SelectedMember() const;

    struct MenuEntry {
        std::string label;
        int32_t action;
    };
    /// The room, in the game mode's order: values are the public flag, the member count, the
    /// member limit and the room id.
    ModeChatRoomInfo m_info;
    UIResizer* m_resizer = nullptr;
    UIChatEditCtrl* m_edit = nullptr;
    UIChatHisBox2* m_history = nullptr;
    UIMemberListBox* m_memberList = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UIStaticText* m_titleText = nullptr;
    /// Name to role, ordered by name in byte order.
    std::map<std::string, int> m_members;
    std::vector<MenuEntry> m_menuEntries;
    UIRectInfo* m_layout = nullptr;

  private:
    int MemberListWidth() const { return m_w * 56 / 280; }
    std::string TitleLine() const;
    void Retitle();
    void SendLine();
    void AddLine(const char* text, uint32_t colour);
    void RebuildMemberList();
    void OpenMenu();
    void RunMenuEntry(int index);
    void ResizeTo(int w, int h);
    void PlaceChildren();
    void Restore(const uint8_t* data, size_t size);
};

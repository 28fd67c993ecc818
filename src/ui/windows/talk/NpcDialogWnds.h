#pragma once
/// The windows of a talk with an NPC: the text with its next or close button (16, also the login
/// agreement), the choice menu (17), the warp destinations (39), and the number (56) and text
/// (100) requests. Answers go to the current mode; the next button and the menu's OK share one
/// 300 ms guard so a double press answers once.
#include "ui/controls/UIButton.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class UIEditCtrl;
class UIListBox;
class UITextViewer;
struct UIRectInfo;

namespace talk {

/// Whether a dialogue button press counts now: true at most once per 300 ms (wrap-safe on the
/// 32-bit clock); the first press ever always counts.
bool AcceptDialogueButtonPress();
/// Forgets the last press (a new session, or a test).
void ResetDialogueButtonGuard();

/// While the mail compose window is open the talk windows refuse messages: the chat line that
/// says so, and true.
bool RefusedWhileComposingMail();

/// A number typed into the prompt: optional sign and leading digits as `atoi` reads them, but
/// clamped to the 32-bit range instead of overflowing.
int32_t ParsePromptNumber(std::string_view text);

/// What a menu entry shows: nothing for a hidden entry (false), the item's base name for
/// "^nItemID^" and one to nine digits, the entry itself otherwise (ten or more digits too).
bool MenuEntryText(const std::string& entry, std::string* shown);

/// What a warp destination shows: the texts of "Random" and "cancel" (exact words), else the map's
/// display name.
std::string WarpEntryText(const char* name);

} // namespace talk

class UISayDialogWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 16;
    ~UISayDialogWnd() override;
    void Resize(int cx, int cy) override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    /// x of a new button `buttonWidth` wide: left of the buttons already there, 4 apart.
    int GetNextButtonX(int buttonWidth) const;

    UITextViewer* m_textViewer = nullptr;
    std::vector<UIBitmapButton*> m_buttons;
    int32_t m_buttonMsg = 0;
    int32_t m_npcId = 0;
    UIRectInfo* m_layout = nullptr;
    int32_t m_clearOnText = 0;

  private:
    /// Buttons taken away while their own click ran.
    std::vector<std::unique_ptr<UIBitmapButton>> m_retiredButtons;
    void AddButton(int id, const char* name);
    void RemoveButton(int id);
    void Restore(const uint8_t* records, size_t length);
};

class UIChooseWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 17;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    int32_t m_entryCount = -1;
    std::vector<int32_t> m_entryNumbers;
    UIListBox* m_list = nullptr;
    int32_t m_npcId = 0;
    UIRectInfo* m_layout = nullptr;
};

class UIChooseWarpWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 39;
    UIChooseWarpWnd() { m_names.reserve(6); }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    UIListBox* m_list = nullptr;
    int32_t m_skillId = 0;
    std::vector<std::string> m_names;
};

class UINpcEditDialogWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 56;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_edit = nullptr;
    int32_t m_npcId = -1;

  protected:
    /// The edit, the OK button and the Enter control, for a prompt of `maxLength` characters.
    void BuildPrompt(int maxLength, const char* text);
};

class UINpcTextEditDialogWnd : public UINpcEditDialogWnd, public UIItemLinkHost {
  public:
    static constexpr int kWindowId = 100;
    static constexpr int kEditId = 469;
    ~UINpcTextEditDialogWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void InsertItemLink(const CItemRecord& item) override;

    UIItemTagOnMegaPhone* m_itemTag = nullptr;

  private:
    void SendText();
};

#pragma once
/// The private-chat window with one partner: the conversation over a translucent background, an
/// input line that whispers plain lines to the partner and runs slash commands, a grip that
/// resizes it in 32-pixel steps, a menu that saves the log or asks for friendship, and the
/// partner's code copied by a double click on the title. One window per partner name; the window
/// manager keeps them by name and makes them itself.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIChatEditCtrl;
class UIChatHisBox2;
class UIResizer;
struct UIRectInfo;

class UIWhisperWnd : public UIFrameWnd {
  public:
    static constexpr int kInputId = 467;
    static constexpr int kMinW = 280, kMinH = 120, kMaxW = 512, kMaxH = 384, kStep = 32;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    bool HasOverlay(int* out) override;
    void DrawOverlay() override;

    /// The name whispers go to and the title's name: the name, or with a relation label
    /// "name  (label)  *^_^*".
    void SetPartner(const std::string& name, const char* label);
    void SetCode(const std::string& code) { m_code = code; }
    /// The title line: "With  name", and " [code]" when there is a code.
    std::string Title() const;
    /// A size snapped to the grip's steps: 280 + 32k wide (at most 504), 120 + 32k high (at most
    /// 376).
    static void SnapSize(int* w, int* h);
    /// Writes the conversation to "Whisper\<name>.txt", or the first free "Whisper\<name>NNN.txt";
    /// the path written, empty when nothing was.
    std::string SaveLog();

    struct MenuEntry {
        std::string text;
        int32_t code;
    };
    std::string m_partnerName;
    std::string m_shownName;
    UIResizer* m_resizer = nullptr;
    UIChatEditCtrl* m_edit = nullptr;
    UIChatHisBox2* m_history = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    std::vector<MenuEntry> m_menuEntries;
    UIRectInfo* m_layout = nullptr;
    std::string m_code;

  private:
    void SendLine();
    void RunCommand(const std::string& line);
    void AddLine(const char* text, uint32_t colourCode);
    void ResizeTo(int w, int h);
    void OpenMenu();
    void PlaceChildren();
};

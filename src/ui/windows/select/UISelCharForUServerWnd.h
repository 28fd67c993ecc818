#pragma once
/// The choice of the characters to keep on a unified server (window 127): one check box per
/// character slot of the account, at most nine ticked; OK asks once more and sends the chosen
/// character ids to the character server.
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/select/CharLook.h"

#include <cstdint>
#include <string>
#include <vector>

class CHARACTER_INFO;
class UIBitmapButton;
class UICharInfoBalloonText;
class UICheckBox;

class UISelCharForUServerWnd : public UIFrameWnd {
  public:
    static constexpr int kMaxKept = 9;
    static constexpr int kMaxSlots = 18;

    UISelCharForUServerWnd();
    /// The balloon is a window of its own beside this one: it goes with it.
    ~UISelCharForUServerWnd() override;
    /// The slots the window shows: the unified server's list when one came (the account's own
    /// list is not read before it), else the account's characters; at most 18.
    static int SlotCount();
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    /// The information balloon follows the mouse, then the frame's own handling.
    void OnMouseMove(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Where the figure of a slot stands.
    int FigureX(int slot) const { return 68 + 81 * (slot % m_slotsPerRow); }
    int FigureY(int slot) const { return 191 + 149 * (slot / m_slotsPerRow); }

    /// The account's character slots (the last character list's count, at most 18).
    int m_slotCount = 0;
    int m_slotsPerRow = 6;
    std::vector<UICheckBox*> m_checkBoxes;
    UIBitmapButton* m_okButton = nullptr;
    int m_checkedCount = 0;
    /// The figure of each place of the grid that holds a character.
    std::vector<CharLook> m_figures;
    std::vector<uint8_t> m_empty;
    /// The slot number of the character each place shows; -1 for none. A character stands in
    /// the place of its slot number, or, when the grid has no such place, in the first free one.
    std::vector<int> m_slotOfPlace;
    uint32_t m_startTime = 0;
    UICharInfoBalloonText* m_balloon = nullptr;
    int m_balloonSerial = 0;
    std::vector<std::string> m_balloonLines;

    /// The record of the character a place shows; null for none.
    const CHARACTER_INFO* RecordAt(int place) const;
    /// The character drawn under a window point; null for none.
    const CHARACTER_INFO* FindCharacterAt(int x, int y) const;
    /// Shows, moves or removes the balloon for the character under (x, y); colour 0xRRGGBB, -1
    /// for white.
    void UpdateCharInfoBalloon(int x, int y, int colour);

  private:
    void Confirm();
};

/*
 * Declares a frame window that keeps its choice as two numbers, a page and a position on that
 * page, and joins them into one account-wide slot number in ChosenSlot. The control pointers start
 * null and the lists start empty, so code that runs before they are filled must allow for that.
 * The page, position and move state are plain public members, so a change to one of them runs no
 * code by itself.
 */
#pragma once
/// The character selection screen (window 277): the account's characters on pages of 15 slots,
/// an information panel for the chosen slot, and the buttons to play, create, reserve or cancel a
/// deletion, delete, page and switch the second password on.
#include "ui/windows/frame/UIFrameWnd.h"
#include "ui/windows/select/CharLook.h"

#include <cstdint>
#include <map>
#include <vector>

class CHARACTER_INFO;
class UIBitmapButton;
class UIBmpTextButton;
class UISlotBmpButton;
class UIStaticText;

class UINewSelectCharWnd : public UIFrameWnd {
  public:
    static constexpr int kSlotsPerPage = 15;
    enum {
        ID_START = 161,
        ID_CLOSE = 162,
        ID_MAKE = 180,
        // ID_DELETE is only seven above this, so numbering fifteen slot buttons upward from here
        // would run into it.
        ID_SLOT = 181,
        ID_DELETE = 188,
        ID_PAGE_LEFT = 293,
        ID_PAGE_RIGHT = 294,
        ID_RENAME = 328,
        ID_RENAME_DONE = 329,
        ID_RESERVE = 384,
        ID_CANCEL_RESERVE = 385,
        ID_SECOND_PASSWORD = 395,
        ID_RESERVE_MOVE = 409,
        ID_MOVE = 410,
    };

    UINewSelectCharWnd();
    ~UINewSelectCharWnd() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    /// "Premium Service" or "Billing Service" on a slot of those ranges of the account.
    void DrawSlotService(int slot);
    // The empty body replaces the inherited handler, so a left press on the window's own surface
    // does nothing.
    void OnLBtnDown(int, int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void ActivateControl(int id);
    void DeactivateControl(int id);

    // Both parts count from 0: page 2 with position 3 gives 2 * 15 + 3 = slot 33.
    int ChosenSlot() const { return m_page * kSlotsPerPage + m_pageIndex; }

    UIBitmapButton* m_secondPasswordButton = nullptr;
    UIStaticText* m_secondPasswordLabel = nullptr;
    UIBmpTextButton* m_reserveButton = nullptr;
    UIBmpTextButton* m_cancelButton = nullptr;
    std::map<int, int> m_slotCharIds;
    std::vector<UIStaticText*> m_infoLabels;
    std::vector<UIStaticText*> m_nameLabels;
    std::vector<UISlotBmpButton*> m_slotButtons;
    UIBitmapButton* m_leftButton = nullptr;
    UIBitmapButton* m_rightButton = nullptr;
    UIBmpTextButton* m_startButton = nullptr;
    UIBmpTextButton* m_deleteButton = nullptr;
    UIStaticText* m_titleText = nullptr;
    UIStaticText* m_pageText = nullptr;
    std::vector<CharLook> m_looks;
    std::vector<uint8_t> m_emptyFlags;
    uint32_t m_startTime = 0;
    uint8_t m_busy = 0;
    int m_page = 0;
    int m_pageIndex = 0;
    int m_pageCount = 1;
    // ChosenSlot multiplies by the constant kSlotsPerPage and not by this member, so changing this
    // alone does not change the slot numbering.
    int m_slotsPerPage = kSlotsPerPage;
    int m_totalSlots = kSlotsPerPage;
    int m_slotSum = 0;
    // Starts at -1, a value no slot counted from 0 can have.
    int m_moveSource = -1;

  private:
    CHARACTER_INFO* Record(int slot) const;
    void SetChosenSlot();
    void RefreshInfo();
    void RefreshSlotLooks();
    void RefreshReservationButtons();
    void RefreshDeleteButton();
    void ApplyLockLook(int slot);
    void SetPageArrows();
    void TurnPage(int step);
    void SetNameLabel(int position, int slot);
    void CentreText(UIStaticText* label, const char* text, int top);
    void WritePageText();
    void WriteCurSlot();
    void OnSlotClick(UIWindow* sender, intptr_t b);
    void OnKeyMove(int key);
    void OpenSlotMenu();
    bool IsBlocked(int charId, std::string* endText) const;
};

#pragma once
/// The mailbox (window 263): the three tabs of received mail and a search tab, six mails a page,
/// a selection box per mail for deleting, a title link that asks for the mail's contents and a
/// sender link that starts a reply. It shows the mail manager's lists and asks the server for them
/// when it is made; while they are incomplete it shows the loading notice.
#include "ui/windows/item/UIItemWnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIBmpRadioBtn;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

class UIZizozInboxWnd : public UIItemWnd {
  public:
    static constexpr int kWindowId = 263;
    static constexpr int kRows = 6;
    enum : int {
        kCtlDelete = 188,
        kCtlWrite = 282,
        kCtlPrev = 293,
        kCtlNext = 294,
        kCtlSearch = 298,
        kCtlSender = 299,
        kCtlTitle = 300,
        kCtlRefresh = 392,
    };
    /// A mail found by the search: its tab and whole id.
    struct SearchResult {
        int32_t tab = 0;
        int64_t id = 0;
    };
    /// What a row shows: the mail's tab and whole id (0 for an empty row), and whether it is drawn
    /// as deleted (its box is then skipped by deleting).
    struct RowMail {
        int tab = 0;
        int64_t id = 0;
        bool deleted = false;
    };

    /// Clears the manager's completeness and asks the server for the lists (0x0ac0).
    UIZizozInboxWnd();
    ~UIZizozInboxWnd() override;

    bool WantsDataRefresh() override { return true; }
    /// Nothing of the inventory's: a drop on the mailbox ends the drag.
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void StoreInfo() override {}
    void OnCreate(int cx, int cy) override;
    void OnProcess() override {}
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int, int) override {}
    void OnRBtnDown(int, int) override {}
    void OnWheel(int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    virtual void ResetPage();
    virtual void NextPage();
    virtual void SetButtonsDisabled(int disabled);

    void SearchByTitle(const std::string& text);
    void SearchBySender(const std::string& text);
    /// Mails the search found earlier come first; equal times keep tab and list order.
    static bool CompareSearchResults(const SearchResult& a, const SearchResult& b);

    UIBmpRadioBtn* m_tabNormal = nullptr;
    UIBmpRadioBtn* m_tabAdmin = nullptr;
    UIBmpRadioBtn* m_tabReturned = nullptr;
    UIBitmapButton* m_refreshButton = nullptr;
    UIBitmapButton* m_writeButton = nullptr;
    std::array<UITextButton*, kRows> m_senderButtons{};
    std::array<UITextButton*, kRows> m_titleButtons{};
    std::array<UICheckBox*, kRows> m_checkBoxes{};
    UIBitmapButton* m_deleteButton = nullptr;
    UIBitmapButton* m_prevButton = nullptr;
    UIBitmapButton* m_nextButton = nullptr;
    uint32_t m_page = 0;
    uint8_t m_expiredFound = 0;
    UIRadioBtn* m_searchTitleRadio = nullptr;
    UIRadioBtn* m_searchSenderRadio = nullptr;
    UIEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_searchButton = nullptr;
    UIBmpRadioBtn* m_tabSearch = nullptr;
    uint8_t m_isSearchMode = 0;
    std::vector<SearchResult> m_searchResults;
    /// The mail of each row: the controls carry the row number, the whole 64-bit id stays here.
    std::array<RowMail, kRows> m_rowMails{};

  private:
    void DrawRowIcons(int row, uint8_t flags, uint8_t read, int returned);
    void DrawRowTime(int row, int32_t sortTime, int64_t expiry, int returned);
    void FillRow(int row, int tab, int64_t id, const std::string& sender, const std::string& title,
                 uint8_t read, uint8_t deleted);
    void EmptyRow(int row);
    void DrawRows();
    /// Draws a mail into a row; false when it had expired and was taken from its list.
    bool DrawMail(int row, int tab, int64_t id);
    void ClearChecks();
    void SelectTab(UIWindow* sender);
    void DeleteChecked();
    void DeleteMail(int tab, int64_t id);
    void Reply(int row);
    void Search(bool byTitle, const std::string& text);
    UIBmpRadioBtn* MakeTab(int x, const char* stem);
};

/// The 26-byte open (0x0ac0) or refresh (0x0ac1) request: the oldest mail id of tabs 0, 2 and 1.
std::vector<uint8_t> MakeMailboxRequest(uint16_t id);

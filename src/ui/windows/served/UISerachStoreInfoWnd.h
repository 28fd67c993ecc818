#pragma once
/// The vending-store search (window 181): an item name, optionally card names and a price range,
/// searched in the map's open shops (vending or buying); ten results a page from the game state's
/// list, more asked of the server past the last page; a shop opened by a double click on its name.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

struct CStoreSearchResult;
class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIRadioBtn;
class UITextButton;

class UISerachStoreInfoWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 181;
    static constexpr int kPageRows = 10;
    /// Item and card ids one search may carry.
    static constexpr size_t kMaxIds = 20;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    /// 6 (178 close, 190 partial match, 192 search type, 342 find), 60 (a = 0 refresh; else a
    /// report with the result code in b) and 98 (293 previous, 294 next page).
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The result under a window point (nullptr: none); sets the selected row.
    const CStoreSearchResult* HitRow(int x, int y);
    /// A price field's value when its text is a plain decimal of at most 2,147,483,647 (empty:
    /// 0); -1 for anything else.
    static int64_t ReadPrice(const std::string& text);

    UIRadioBtn* m_radio[2] = {nullptr, nullptr};
    UIEditCtrl* m_cardEdit = nullptr;
    UIEditCtrl* m_itemEdit = nullptr;
    UIEditCtrl* m_lowerEdit = nullptr;
    UIEditCtrl* m_upperEdit = nullptr;
    UIBitmapButton* m_findButton = nullptr;
    UITextButton* m_prevButton = nullptr;
    UITextButton* m_nextButton = nullptr;
    int m_page = 1;
    int m_selectedRow = -1;
    int m_searchType = 0;
    int m_rowHeight = 25;
    uint8_t m_busy = 0;
    uint8_t m_partialMatch = 0;
    std::string m_status;
    UICheckBox* m_partialCheck = nullptr;

  private:
    void Find();
    void Report(int code);
    void Refresh();
    void SetStatus(int msgId);
    void Close();
    void OpenShop(const CStoreSearchResult& row);
};

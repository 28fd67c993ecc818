#pragma once
/// The trade window (31): the player's offer on the left, the partner's on the right, ten items and
/// an amount of money each. OK locks the player's side once the money is checked; when both sides
/// are locked the exchange button carries the trade out; cancel ends it. The server drives the
/// locks and the contents.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;

class UIExchangeWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 31;
    static constexpr int kMaxRows = 10;
    /// The highest amount the money field takes without asking, and its cut.
    static constexpr int64_t kAskAbove = 1000000000;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnProcess() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnWheel(int delta) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    std::vector<uint8_t> GetStateRecords() override;

    void RepositionButtons();
    void CloseMoneyField();
    /// A copy of the item drawn under a window point, or an empty record.
    CItemRecord HitTestItem(int x, int y) const;

    /// Digits, blanks and commas only (the check of the money field).
    static bool IsMoneyText(const std::string& text);
    /// The money text read as a number: commas left out, clamped to 0 .. 0x7FFFFFFF; -1 when it
    /// is not a money text.
    static int64_t ReadMoney(const std::string& text);
    /// The amount offered: at most the money held, plus the money offered already, clamped to
    /// 0x7FFFFFFF.
    static int32_t OfferSum(int64_t amount);

    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_tradeButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIEditCtrl* m_moneyEdit = nullptr;
    int32_t m_selfLocked = 0;
    int32_t m_partnerLocked = 0;
    int32_t m_okSent = 0;
    int32_t m_tradeSent = 0;
    int32_t m_cancelSent = 0;
    std::vector<CItemRecord> m_ownItems;
    std::vector<CItemRecord> m_partnerItems;
    std::string m_partnerName;
    int32_t m_partnerId = 0;
    int16_t m_partnerLevel = 0;
    int16_t m_rowHeight = 30;
    int16_t m_hoverX = 0;
    UICheckBox* m_screenshotBox = nullptr;
    uint8_t m_screenshot = 0;
    int32_t m_lastMoneyLength = 0;
    std::string m_lastMoneyText;

  private:
    /// The items of a list that take rows, at most ten.
    static std::vector<const CItemRecord*> ShownItems(const std::vector<CItemRecord>& items);
    void Restore(const uint8_t* records, size_t length);
    void OfferMoney(int64_t amount);
};

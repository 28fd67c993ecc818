#pragma once
/// The operator's tool for a limited-time sale of one cash-shop item: an item looked up by its
/// database name, a count, a start in the current year and a number of hours, registered or
/// deleted through the map server, with a log of the answers.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UIStaticText;
class UITextViewer;

class UIBargainSaleToolWnd : public UIFrameWnd {
  public:
    enum : int { kSearchId = 298, kAddId = 442, kDeleteId = 188 };
    /// The edits after the name, in the window's order.
    enum : int { kCount, kMonth, kDay, kHour, kMinute, kHours, kEditCount };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The checks of the add button; sends the registration when they pass.
    void Register();
    /// The server's answers (message 64).
    void OnAnswer(int kind, int result, int price);
    void AddLogLine(const std::string& text);

    UIStaticText* m_itemNumberText = nullptr;
    UITextViewer* m_log = nullptr;
    UIEditCtrl* m_nameEdit = nullptr;
    std::array<UIEditCtrl*, kEditCount> m_edits{};
    UIBitmapButton* m_searchButton = nullptr;
    UIBitmapButton* m_addButton = nullptr;
    UIBitmapButton* m_deleteButton = nullptr;
    int32_t m_price = 0;
    /// 64 bits inside; the registration carries its low 32 bits.
    std::time_t m_startTime = 0;

  private:
    void EnableInputs(bool enable);
    void Select(UIEditCtrl* edit);
    int ItemNumber() const;
};

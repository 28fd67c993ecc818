#pragma once
/// The pick lists the server offers (identify 73, card insertion 74, pet eggs 90, making 94,
/// spells 99): a framed list of item rows, four at a time, with a scroll bar, a selection, OK and
/// Cancel; the choice goes to the game mode, which answers the server.
#include "data/tables/ItemRecord.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class UIScrollBar;
struct UIRectInfo;

class UIItemIdentifyWnd : public UIFrameWnd {
  public:
    static constexpr int kRowHeight = 32;

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int, int) override {}
    void OnWheel(int delta) override;
    void StoreInfo() override;
    std::vector<uint8_t> GetStateRecords() override;
    /// 75 empties, 31 adds a row, 60 lays out again, 7/9/10 scroll, 34 the layout, 6 the
    /// controls (OK 161, cancel 162), 123 restores from state records.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int HitTestEntry(int x, int y);
    void UpdateScrollRange();
    /// The selected row's item; null when none is selected.
    const CItemRecord* SelectedRow() const;

    UIScrollBar* m_scrollBar = nullptr;
    int m_firstRow = 0;
    int m_selected = -1;
    int m_columns = 1;
    int m_visibleRows = 4;
    int m_scrollable = 0;
    std::list<CItemRecord> m_rows;
    uint32_t m_rowCount = 0;
    std::string m_title;
    UIRectInfo* m_layout = nullptr;

  protected:
    /// The window's own answers to OK and Cancel.
    virtual void OnOk();
    virtual void OnCancel();
    /// Adds a row for message 31.
    virtual void AddRow(intptr_t a, intptr_t b);
    /// Message 123: true when the window took the records.
    virtual bool Restore(const uint8_t* data, size_t size);
    /// The list records as packet `packetId` carries them, framed by begin and end types.
    std::vector<uint8_t> IndexListRecords(uint16_t begin, uint16_t listType, uint16_t packetId,
                                          uint16_t end) const;
    /// Walks a block `begin` .. `end`; its list record is played to the packet's own handler.
    bool RestoreIndexList(const uint8_t* data, size_t size, uint16_t begin, uint16_t listType, uint16_t end,
                          uint16_t packetId);
    void DrawRows();
    void ToMode(int msg, intptr_t a, intptr_t b = 0);
    int m_windowId = 73;
};

class UIItemCompositionWnd : public UIItemIdentifyWnd {
  public:
    void OnCreate(int cx, int cy) override;
    std::vector<uint8_t> GetStateRecords() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int m_cardIndex = 0;

  protected:
    void OnOk() override;
    void OnCancel() override;
    bool Restore(const uint8_t* data, size_t size) override;
};

class UIPetEggListWnd : public UIItemIdentifyWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;

  protected:
    void OnOk() override;
    void OnCancel() override;
    bool Restore(const uint8_t*, size_t) override { return false; }
};

class UIMakingArrowListWnd : public UIItemIdentifyWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    std::vector<uint8_t> GetStateRecords() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    int16_t m_kind = 0;

  protected:
    void OnOk() override;
    void OnCancel() override;
    void AddRow(intptr_t a, intptr_t b) override;
    bool Restore(const uint8_t* data, size_t size) override;
};

class UISpellListWnd : public UIItemIdentifyWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    std::vector<int32_t> m_skillIds;
    int16_t m_kind = 0;

  protected:
    void OnOk() override;
    void OnCancel() override;
    void AddRow(intptr_t a, intptr_t b) override;
    bool Restore(const uint8_t*, size_t) override { return false; }
};

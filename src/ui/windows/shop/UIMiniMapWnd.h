#pragma once
/// The large map window: the current map's picture scaled into 512 x 512 pixels with warps,
/// party and guild members, NPC icons, quest marks, the boss and the player, three check boxes
/// for the marks, and up to 20 memo points the player pins himself (one text file per map).
/// `UIEditctrlWnd` is the small prompt that asks for a new memo's text.
#include "ui/windows/frame/UIFrameWnd.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl;
class UIHeadsprButton;
struct UIRectInfo;

/// Where the note being written lands in the mini map (window coordinates).
extern int g_memoPendingX;
extern int g_memoPendingY;

class UIMiniMapWnd : public UIFrameWnd {
  public:
    static constexpr int kMapLeft = 2, kMapTop = 19, kMapSize = 512;
    static constexpr int kMemoCount = 20, kFirstMemoId = 523;
    static constexpr int kFirstTownMark = 1000, kFirstQuestMark = 2001;
    /// Counts of party or guild members above this come from a broken packet.
    static constexpr int kMaxMarkCount = 1000;

    ~UIMiniMapWnd() override;
    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void ComputeScale();
    void BuildTownMarks();
    void ShowTownMarks();
    void ShowQuestMarks();
    void SetupPlayerMark();
    int CellToWindowX(int cellX, int half) const;
    int CellToWindowY(int cellY, int half) const;

    int LoadMemos();
    int SaveMemos();
    std::string GetMemoText(UIBitmapButton* button) const;
    /// The current map's memo file, empty when the map name could leave the memo folder.
    static std::string MemoPath();

    UIRectInfo* m_layoutRecord = nullptr;
    float m_scale = 1.0f;
    float m_originX = kMapLeft;
    float m_originY = kMapTop + kMapSize;
    UIBitmapButton* m_memoButtons[kMemoCount] = {};
    int m_memoCount = 0;
    uint8_t m_isPlacingMemo = 0;
    UICheckBox* m_questCheck = nullptr;
    UICheckBox* m_townCheck = nullptr;
    UICheckBox* m_partyCheck = nullptr;
    UIHeadsprButton* m_playerMark = nullptr;
    UIBitmapButton* m_bossMark = nullptr;
    std::map<int, UIBitmapButton*> m_townMarks;
    std::map<int, UIBitmapButton*> m_questMarks;
    std::map<int, std::pair<int, int>> m_questMarkCells;
    std::vector<std::pair<int, int>> m_markPositions[3];

  private:
    void PlaceAtCell(UIWindow* mark, int cellX, int cellY, int half);
    void DeleteMemo(int id);
};

class UIEditctrlWnd : public UIFrameWnd {
  public:
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    UIEditCtrl* m_memoEdit = nullptr;

  private:
    void WriteMemo();
};

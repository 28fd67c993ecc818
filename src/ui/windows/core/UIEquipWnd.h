#pragma once
/// The equipment window: the player's own equipment (10) or an inspected character's (139), two
/// columns of slots around a picture of the character, pages for regular and extra equipment and
/// titles, and (own window) equipping by drops, taking off by double clicks, item drags and
/// links, the open-equipment check box, the release and cart buttons and the swap-set panel.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>
#include <string>

class CItemRecord;
class CMotion;
class UICheckBox;
class UITabControl;
class UIListBoxTitle;
class UIBasicButton;
struct UIRectInfo;
class UISwapEquipmentWnd;

/// Set when the swap-set panel was opened by its button, cleared by the panel's cancel: an
/// equipment window made while it is set opens the panel at once.
extern int32_t g_equipSetPanelOpen;

/// The own equipment window's `RefreshSwapPanel`, when the window is open.
void RefreshOwnSwapPanel();

class UIEquipWnd : public UIFrameWnd {
  public:
    /// 0 the own equipment (window 10), 1 an inspected character's (139).
    explicit UIEquipWnd(int source = 0) : m_otherPlayer(source) {}

    bool WantsDataRefresh() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override { UIFrameWnd::OnLBtnUp(x, y); }
    void OnMouseMove(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void StoreInfo() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The item of a slot on the page shown (-1: an empty record).
    CItemRecord GetSlotItem(int slot) const;
    /// The slot under a window point (15 for the ammunition), -1 for none.
    int HitTestSlotIndex(int x, int y) const;
    /// The item under a window point, or an empty record.
    CItemRecord HitTestSlot(int x, int y) const;
    std::string GetReleaseTooltip() const;
    bool IsReleaseHidden() const;
    std::string GetCartTooltip() const;
    void FillTitleList();
    /// Tells the swap panel, when there is one, to show the swap sets again.
    void RefreshSwapPanel();
    /// The ten slot cells of the page shown: icons and names fitted to 70 pixels.
    void DrawSlotItems();
    /// The character standing in the middle: body, head and headgear in their priority order.
    void DrawCharacterPicture();
    static bool IsSpecialLowerHeadgear(int layer, int lowerHeadgear);
    /// The option word of the player's character (0 without one).
    static uint32_t GetPlayerOption();
    /// The vertical attach-point difference between the dismounted body and a head motion.
    int GetDismountedHeadOffsetY(const CMotion& head) const;

    int m_otherPlayer = 0;
    int m_dropTargets[3] = {-1, -1, -1};
    int m_fullHeight = 0;
    UIRectInfo* m_layout = nullptr;
    UIBitmapButton* m_releaseButton = nullptr;
    UIBitmapButton* m_cartButton = nullptr;
    uint32_t m_creationTime = 0;
    int m_extraHeight = 0; ///< the bottom margin: 20 own, 0 inspected
    UICheckBox* m_showEquipBox = nullptr;
    UITabControl* m_tabs = nullptr;
    int m_tab = 0;
    int m_contentTop = 20;
    // The preview look of the character shown, filled before each picture.
    int m_job = 0, m_sex = 0, m_head = 0, m_headTop = 0, m_headMid = 0, m_headLow = 0, m_bodyPalette = 0,
        m_headPalette = 0, m_costume = 0, m_robe = 0;
    UIListBoxTitle* m_titleList = nullptr;
    UIBasicButton* m_setButton = nullptr;
    UISwapEquipmentWnd* m_setPanel = nullptr;

  private:
    void FillPreviewLook();
    void PlaceReleaseAndCart(int releaseY, int cartY);
    void ToggleSetPanel(UIWindow* sender);
    void ReleaseStep();
    void ShowTab(int tab);
};

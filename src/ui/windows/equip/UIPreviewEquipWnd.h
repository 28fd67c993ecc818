#pragma once
/// The equipment preview: the player's own character, rendered into the window's texture, wearing
/// one chosen headgear or garment before it is put on; two arrows turn it through the eight
/// directions and a button brings back the current look.
#include "ui/ControlIds.h"
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class CCharacterRender;
class CItemRecord;
class UIBasicButton;
struct UIRectInfo;

class UIPreviewEquipWnd : public UIFrameWnd {
  public:
    static constexpr int kWindowId = 294;
    static constexpr int kWidth = 280, kHeight = 260;
    enum : int { kCtlRestore = 340, kCtlRotateLeft = 361, kCtlRotateRight = 362 };

    UIPreviewEquipWnd();
    ~UIPreviewEquipWnd() override;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The renderer with the player's look, the arrows and the restore button: what the window
    /// shows once the game mode has a world.
    void CreateCharacterView(int cx, int cy);
    /// The player's current look into the renderer (the direction stays).
    void LoadPlayerLook();
    /// Marks which headgear layers show an item that covers several locations.
    void RestoreHeadgearLocations();
    /// Puts the item on the character in place of what its locations would replace.
    void TryOn(const CItemRecord& item);

    UIRectInfo* m_layout = nullptr;
    CCharacterRender* m_render = nullptr;
    UIBitmapButton* m_rotateLeft = nullptr;
    UIBitmapButton* m_rotateRight = nullptr;
    UIBasicButton* m_restoreButton = nullptr;
};

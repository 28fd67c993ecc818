#pragma once
/// The evolution of the player's pet (261): the pet and what it becomes side by side, the
/// materials the evolution takes, and the request that hands the server the inventory entries of
/// those materials.
#include "ui/windows/frame/UIFrameWnd.h"

#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "ui/WindowMessages.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UITextButton;

class UIPetEvolutionWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 261, kClose = 178, kOk = 161, kCancel = 162 };

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The request for the current materials; empty (and the reason in the chat) when one is
    /// missing or too few, or the pet wears an accessory.
    std::vector<uint8_t> BuildRequest() const;

    UIBitmapButton* m_ok = nullptr;
    UIBitmapButton* m_cancel = nullptr;
    std::vector<UITextButton*> m_itemButtons;
    int m_currentEggId = -1;
    int m_evolvedEggId = -1;
    std::vector<CEvolutionMaterial> m_materials;
    /// The two pets' name buttons, removed with the material buttons when other pets are shown.
    std::vector<UITextButton*> m_petButtons;

  private:
    void BuildItemButtons();
    UITextButton* AddItemButton(const char* caption, int id, int x, int y);
    void DrawPet(int eggId, bool right);
};

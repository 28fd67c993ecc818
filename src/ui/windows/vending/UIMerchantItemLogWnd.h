#pragma once
/// What the player's own shop sold (kind 0, window 257) or bought (kind 1, 258) while it was
/// open: each deal's item and count, the other player's name, the unit price and the time. The
/// log lives as long as the window.
#include "ui/windows/item/UIItemBaseWnd.h"

#include <string>
#include <vector>

class UIMerchantItemLogWnd : public UIItemBaseWnd {
  public:
    /// One deal beside its list entry.
    struct lcData {
        virtual ~lcData() = default;
        std::string m_name;
        std::string m_itemName;
        int m_time = 0;
        /// The other player's character id: a name still being asked for is looked up again when
        /// drawn.
        int m_charId = 0;
    };

    explicit UIMerchantItemLogWnd(int kind);

    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The other player's name of an entry, asked of the game mode while it is still empty.
    const std::string& NameOf(size_t entry);

    std::vector<lcData> m_entries;
    int m_kind;

  private:
    void ResizeByGrip(int height);
};

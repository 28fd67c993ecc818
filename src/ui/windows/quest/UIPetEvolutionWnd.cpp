/*
 * Shows a pet beside the one it evolves into, with the materials needed, and sends the request on
 * OK. kMsgPets sets the two egg ids, fetches the materials and rebuilds the name buttons.
 * m_itemButtons runs parallel to m_materials, and OnDraw relies on that to write each amount
 * beside its name. On OK, BuildRequest checks the inventory and returns either the packet or an
 * empty vector, and the window closes only after a packet was sent.
 */
#include "ui/windows/quest/UIPetEvolutionWnd.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "res/BitmapRes.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kChatRed = 0x0000FF;
constexpr uint32_t kShadow = 0xFF9B9B9B;
constexpr uint16_t kRequestId = 0x09fb;

// Create comes last because it needs the size the bitmaps set, raised to at least 1 by 1.
UIBitmapButton* NewButton(const char* normal, const char* hover, const char* pressed) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(UiName(normal).c_str(), 0);
    b->SetBitmapName(UiName(hover).c_str(), 1);
    b->SetBitmapName(UiName(pressed).c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    return b;
}

void ChatRed(int msgId) {
    g_windowMgr.SendMsg(1, reinterpret_cast<intptr_t>(GetMsgString(msgId)), kChatRed, 0, 0);
}

// Low byte first, whatever the machine's order: 0x09fb is stored as fb 09. Bits above the
// sixteenth are dropped.
void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

/// The pet's picture, or the no-image picture when it has none; null when neither loads.
CBitmapRes* PetPicture(int petJob) {
    if (CBitmapRes* b = GetBitmapRes(g_companionState.GetPetIllustName(petJob).c_str()))
        return b;
    return GetBitmapRes("userinterface\\illust\\pet_noimage.bmp");
}

} // namespace

void UIPetEvolutionWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    m_ok = NewButton("btn_big_ok.bmp", "btn_big_ok_a.bmp", "btn_big_ok_b.bmp");
    // Placed by its own width counted twice, which assumes a cancel button as wide. In a window
    // 300 wide with buttons of 80, OK spans 120 to 200 and cancel 210 to 290.
    m_ok->Move(m_w - 2 * m_ok->m_w - 20, m_h - m_ok->m_h - 10);
    m_ok->m_id = kOk;
    AddChild(m_ok);
    m_cancel = NewButton("btn_big_cancel.bmp", "btn_big_cancel_a.bmp", "btn_big_cancel_b.bmp");
    m_cancel->Move(m_w - m_cancel->m_w - 10, m_h - m_cancel->m_h - 10);
    m_cancel->m_id = kCancel;
    AddChild(m_cancel);
}

// `id` is an item id, that of the egg for a pet's name and the material's own otherwise. AddChild
// hands the button to the window, and the lists keep plain pointers to it.
UITextButton* UIPetEvolutionWnd::AddItemButton(const char* caption, int id, int x, int y) {
    auto* b = new UITextButton();
    b->SetText(caption, 0xFF6464, 0, 12, 1, 1);
    b->m_hoverColor = 0x9B9B9B;
    b->m_id = id;
    b->Move(x, y);
    AddChild(b);
    return b;
}

void UIPetEvolutionWnd::BuildItemButtons() {
    // Other pets replace the buttons of the ones shown before rather than piling over them.
    for (std::vector<UITextButton*>* list : {&m_itemButtons, &m_petButtons}) {
        for (UITextButton* b : *list)
            RemoveChild(b, true);
        list->clear();
    }
    // Each name is centred in a column 90 wide, the left one from x 10 and the right one ending 10
    // pixels before the window's edge.
    const struct { int eggId, x; } pets[] = {{m_currentEggId, 10}, {m_evolvedEggId, m_w - 100}};
    for (const auto& pet : pets) {
        const char* name = g_companionState.GetPetString(g_companionState.GetPetJobByEgg(pet.eggId));
        // A pet without a name gets no button, so m_petButtons may hold fewer than two.
        if (!name || !*name)
            continue;
        UITextButton* b = AddItemButton(name, pet.eggId, pet.x, 171);
        b->FitWidth(b->m_w - 10, b->m_h);
        b->CenterIn(90, b->m_h);
        m_petButtons.push_back(b);
    }
    // A button is made for each material even when its name is empty, which keeps the indices
    // equal to those of m_materials. Rows are 20 pixels apart, so the third stands at y 270.
    for (size_t i = 0; i < m_materials.size(); ++i) {
        CItemRecord record;
        record.SetItemId(m_materials[i].itemId);
        std::string name;
        record.GetBaseName(name);
        m_itemButtons.push_back(
            AddItemButton(name.c_str(), m_materials[i].itemId, 10, 230 + 20 * static_cast<int>(i)));
    }
}

// Draws nothing when the egg belongs to no pet. The right picture is aligned by its own width, 10
// pixels from the edge, and the shadow is drawn first so that the picture covers all but its
// offset of 2 pixels.
void UIPetEvolutionWnd::DrawPet(int eggId, bool right) {
    const int job = g_companionState.GetPetJobByEgg(eggId);
    if (job == -1)
        return;
    CBitmapRes* picture = PetPicture(job);
    if (!picture)
        return;
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const int x = right ? m_w - w - 10 : 10;
    FillBox(x + 2, 29, w, h, kShadow);
    DrawBitmap(x, 27, picture, false);
    DrawBox(x, 27, w, h, 0xFF000000);
}

void UIPetEvolutionWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    DrawTitleBar(1, GetMsgString(2567), 0);
    DrawPet(m_currentEggId, false);
    // Centred in a band 134 high that starts at y 27, level with the pictures: an arrow 34 high is
    // drawn at y 77.
    if (CBitmapRes* arrow = GetUiBitmap(UiName("img_next.bmp")))
        DrawBitmap(static_cast<int>((m_w - arrow->GetWidth()) * 0.5),
                   static_cast<int>((134 - arrow->GetHeight()) * 0.5 + 27), arrow, true);
    DrawPet(m_evolvedEggId, true);
    TextOut(10, 200, GetMsgString(2569), 0, 0, 12, 0x000000, 0);
    // Amounts are placed from the button's current position and width, so they follow names of
    // different length.
    for (size_t i = 0; i < m_materials.size() && i < m_itemButtons.size(); ++i) {
        const UITextButton* b = m_itemButtons[i];
        const std::string amount = std::to_string(m_materials[i].count) + plat::codepage::K("개");
        TextOut(b->m_x + b->m_w + 10, b->m_y + 1, amount.c_str(), 0, 0, 12, 0x000000, 1);
    }
    TextOut(10, m_h - 52, GetMsgString(2570), 0, 0, 12, 0x000000, 0);
}

std::vector<uint8_t> UIPetEvolutionWnd::BuildRequest() const {
    // Sized by the materials: a fixed buffer would overrun on a long recipe.
    const size_t length = 6 + 4 * m_materials.size();
    // The length travels in 16 bits, so a longer packet could not state its own size.
    if (length > 0xFFFF)
        return {};
    std::vector<uint8_t> packet;
    packet.reserve(length);
    Put16(packet, kRequestId);
    Put16(packet, static_cast<int>(length));
    Put16(packet, m_evolvedEggId);
    for (const CEvolutionMaterial& m : m_materials) {
        // A fresh record for each material, so that a lookup that finds nothing cannot leave the
        // previous item's count behind.
        CItemRecord entry;
        g_itemState.FindInventoryItemById(entry, m.itemId, true);
        // The first shortage gives up the whole request; the half-built packet is never returned.
        if (entry.m_count < m.count) {
            ChatRed(2574);
            return {};
        }
        Put16(packet, entry.m_index);
        Put16(packet, m.count);
    }
    // Tested after the materials, so a player who fails both checks reads only about the
    // materials.
    if (g_companionState.m_petAccessory != 0) {
        ChatRed(2607);
        return {};
    }
    return packet;
}

intptr_t UIPetEvolutionWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    switch (msg) {
    case kMsgPets: {
        m_currentEggId = static_cast<int>(a);
        m_evolvedEggId = static_cast<int>(b);
        // Cleared before the lookup, so a pair with no recipe does not keep the materials of the
        // pets shown before.
        m_materials.clear();
        if (g_petEvolutionMgr) {
            auto [found, materials] =
                g_petEvolutionMgr->GetEvolutionMaterials(m_currentEggId, m_evolvedEggId);
            if (found)
                m_materials = std::move(materials);
        }
        BuildItemButtons();
        Invalidate();
        return 0;
    }
    case kMsgItemLink: {
        // The record lives on this stack frame and is passed by pointer, so the description window
        // has to take what it needs before its SendMsg returns.
        CItemRecord item;
        item.Clear();
        item.SetItemId(static_cast<int>(a));
        item.m_isIdentified = 1;
        if (UIWindow* description = g_windowMgr.MakeWindow(kWndItemCollection))
            description->SendMsg(nullptr, kMsgDescribe, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
        Invalidate();
        return 0;
    }
    case kMsgControl:
        if (a == kOk) {
            std::vector<uint8_t> packet = BuildRequest();
            // With no packet the window stays open and the player can try again.
            if (!packet.empty()) {
                CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
                g_windowMgr.DeleteWindow(kWindowId);
            }
        } else if (a == kCancel || a == kClose) {
            g_windowMgr.DeleteWindow(kWindowId);
        }
        Invalidate();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// The styling shop's favourites: three saved looks of the current character with their previews
// and payment panels, and the favourites file that keeps every character's looks.
#include "ui/windows/shop/UIStylingShopWnd.h"

#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "file/File.h"
#include "net/Connection.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "state/GameStateCharacter.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Every column's button of one kind carries the same id, so UIMyStyleWnd::SendMsg finds the column
// by comparing the sender pointer.
enum : int { kIdDelete = 178, kIdSelect = 181, kIdTurnRight = 203, kIdTurnLeft = 204 };
constexpr size_t kNameMax = 23;

std::string StyleName(const std::string& name) { return UiName("styleshop\\") + name; }

// Null when the styling shop window is not open, so callers must check the result.
UIStylingShopWnd* Shop() {
    return dynamic_cast<UIStylingShopWnd*>(g_windowMgr.GetWindow(UIStylingShopWnd::kWindowId));
}

// The pictures are set before Create because the button takes its size from them; the size is held
// to at least 1 x 1.
UIBitmapButton* AddButton(UIWindow* parent, const std::string& base, int x, int y, int id) {
    auto* b = new UIBitmapButton();
    b->SetBitmapName(StyleName(base + "_out.bmp").c_str(), 0);
    b->SetBitmapName(StyleName(base + "_over.bmp").c_str(), 1);
    b->SetBitmapName(StyleName(base + "_press.bmp").c_str(), 2);
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->Move(x, y);
    b->m_id = id;
    parent->AddChild(b);
    return b;
}

// The position in this table is the key number that NumberField switches on, so both must change
// together. 0 is the name, 8 to 13 are the entries of seq. Order also decides matches, since the
// parser takes the first entry that contains the key it read.
const char* const kKeys[] = {"characterName", "slotNum",        "headPaletteNum", "headStyle",     "bodyPaletteNum",
                             "topAccNum",     "midAccNum",      "bottomAccNum",   "HeadPaletteSeq", "HeadStyleSeq",
                             "BodyPaletteSeq", "TopAccSeq",     "MidAccSeq",      "BottomAccSeq",  "Robe"};

// Keys 8 to 13 map to seq[0] to seq[5], so "TopAccSeq" at 11 gives seq[3]. Key 0 gives null
// because the name is not a number; the parser handles it before calling here.
int32_t* NumberField(StylingLook& look, int key) {
    switch (key) {
    case 1: return &look.slotNum;
    case 2: return &look.headPalette;
    case 3: return &look.headStyle;
    case 4: return &look.bodyPalette;
    case 5: return &look.topAcc;
    case 6: return &look.midAcc;
    case 7: return &look.bottomAcc;
    case 14: return &look.robe;
    default: return key >= 8 && key <= 13 ? &look.seq[static_cast<size_t>(key - 8)] : nullptr;
    }
}

} // namespace

const char* const UIMyStyleWnd::kFileName = "savedata\\LikeListInfoFile.lua";

// ---------------------------------------------------------------- the file

void UIMyStyleWnd::ParseFavourites(const std::string& text,
                                   const std::function<bool(const FavouriteRecord&)>& take) {
    // One record is refilled for the whole text, so a line missing from a block leaves the value
    // of the block before it. FormatRecord writes every field, which keeps blocks independent.
    FavouriteRecord current;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lineStart = i + 1;
        } else if (c == ':') {
            // For the line "headStyle:5" the key is "headStyle", which is found at index 3.
            const std::string key = text.substr(lineStart, i - lineStart);
            int found = -1;
            // An empty key is excluded because strstr finds an empty string in any text, which
            // would make a line starting with a colon match the name.
            for (int k = 0; k < static_cast<int>(std::size(kKeys)) && !key.empty(); ++k)
                if (std::strstr(kKeys[k], key.c_str())) {
                    found = k;
                    break;
                }
            if (found == 0) {
                // The name runs to the end of its line, and the scan resumes at the line break. A
                // colon or asterisk inside a name is therefore not taken for a separator.
                size_t end = i + 1;
                while (end < text.size() && text[end] != '\r' && text[end] != '\n')
                    ++end;
                current.characterName = text.substr(i + 1, std::min(end - (i + 1), kNameMax));
                i = end - 1;
            } else if (found > 0) {
                // The number as atoi reads it, but over a bounded copy (the text need not end in a
                // zero here) and held to the 32-bit range instead of overflowing.
                const std::string rest = text.substr(i + 1, 24);
                // The copy may reach into the next line, but strtoll stops at the first character
                // that is not a digit: "5\nheadStyle:" gives 5. Text without a number gives 0.
                const long long v = std::strtoll(rest.c_str(), nullptr, 10);
                *NumberField(current.look, found) =
                    static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
            }
        } else if (c == '*') {
            // An asterisk ends a record. After a record is taken, its slot number becomes 4, which
            // SaveFavourites refuses, so a further asterisk without a new slotNum line does not
            // write the same look again. The name and seq carry over until new lines replace them.
            if (take(current)) {
                StylingLook& l = current.look;
                l.headPalette = l.headStyle = l.bodyPalette = l.topAcc = l.midAcc = l.bottomAcc = l.robe = 0;
                l.slotNum = 4;
            }
        }
    }
}

// Writes one block that ParseFavourites can read back, with the names spelled as in kKeys. The
// fixed text and fourteen numbers of up to 11 characters take 347 characters at most, so a name of
// 23 still fits the buffer; a new field must keep within it.
std::string UIMyStyleWnd::FormatRecord(const FavouriteRecord& record) {
    const StylingLook& l = record.look;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "characterName:%s\nslotNum:%d\nheadPaletteNum:%d\nheadStyle:%d\nbodyPaletteNum:%d\ntopAccNum:%d\n"
                  "midAccNum:%d\nbottomAccNum:%d\nHeadPaletteSeq:%d\nHeadStyleSeq:%d\nBodyPaletteSeq:%d\n"
                  "TopAccSeq:%d\nMidAccSeq:%d\nBottomAccSeq:%d\nRobe:%d\n*\n",
                  record.characterName.c_str(), l.slotNum, l.headPalette, l.headStyle, l.bodyPalette, l.topAcc,
                  l.midAcc, l.bottomAcc, l.seq[0], l.seq[1], l.seq[2], l.seq[3], l.seq[4], l.seq[5], l.robe);
    return buffer;
}

// The slot number comes from the argument, not from the preview. An empty or out-of-range slot
// still yields a record, with a default look, so SaveFavourites asks for filled slots only.
std::string UIMyStyleWnd::FormatSlotRecord(int slot) const {
    FavouriteRecord record;
    record.characterName = g_characterState.GetCharName();
    const UISlotOfMyStyleWnd* window = slot >= 0 && slot < kSlots ? m_slots[static_cast<size_t>(slot)] : nullptr;
    if (window && window->m_preview)
        record.look = window->m_preview->m_look;
    record.look.slotNum = slot;
    return FormatRecord(record);
}

namespace {
// Gives an empty text when the file cannot be opened, which parses as no records. The string is
// built with an explicit length and is a copy that outlives the file object.
std::string ReadFavouritesFile() {
    CFile file;
    if (!file.Open(UIMyStyleWnd::kFileName, 0, false))
        return {};
    return std::string(reinterpret_cast<const char*>(file.GetBuf()), file.GetLength());
}
} // namespace

// Fills m_slots from the records that carry this character's exact name and a valid slot number;
// the others are passed over.
void UIMyStyleWnd::LoadFavourites() {
    const std::string text = ReadFavouritesFile();
    const std::string& me = g_characterState.GetCharName();
    ParseFavourites(text, [&](const FavouriteRecord& r) {
        // Another character whose name merely contains this one's keeps its own looks.
        if (r.characterName != me || r.look.slotNum < 0 || r.look.slotNum >= kSlots)
            return false;
        // A temporary character carries the saved look into MakeSlot, which copies it. SetLook
        // takes head style, body palette, head palette, an order unlike the file's, and has no
        // parameters for slotNum and seq, so these are set afterwards.
        UIDisplayCharacter look(true);
        const StylingLook& saved = r.look;
        look.SetLook(saved.headStyle, saved.bodyPalette, saved.headPalette, saved.topAcc, saved.midAcc,
                     saved.bottomAcc, saved.robe);
        look.m_look.slotNum = saved.slotNum;
        look.m_look.seq = saved.seq;
        const int slot = r.look.slotNum;
        // A later record for a taken slot replaces the earlier window rather than hiding it.
        if (m_slots[static_cast<size_t>(slot)])
            RemoveSlot(slot);
        m_slots[static_cast<size_t>(slot)] = MakeSlot(slot, look);
        return true;
    });
}

// The file is shared by all characters and rewritten whole. It is read again first so that other
// characters' records are carried over, while this character's old records are dropped and
// replaced by the slots as they are now. The destructor calls this, so deletions and additions
// reach the file when the page closes.
void UIMyStyleWnd::SaveFavourites() {
    const std::string text = ReadFavouritesFile();
    const std::string& me = g_characterState.GetCharName();
    std::string out;
    ParseFavourites(text, [&](const FavouriteRecord& r) {
        if (r.characterName == me || r.look.slotNum > 3)
            return false;
        out += FormatRecord(r);
        return true;
    });
    for (int slot = 0; slot < kSlots; ++slot)
        if (m_slots[static_cast<size_t>(slot)])
            out += FormatSlotRecord(slot);
    plat::fs::WriteFileAtomic(kFileName, out.data(), out.size());
}

// ---------------------------------------------------------------- slots

void UISlotOfMyStyleWnd::OnCreate(int cx, int cy) {
    // The preview takes 60% of the height and the panel the rest: a height of 200 gives a preview
    // of 120 and a panel of 80 starting at 125. The panel keeps a pointer to the preview, so the
    // preview has to be created first.
    m_preview = new UIDisplayCharacter(true);
    m_preview->Create(cx, static_cast<int>(cy * 0.6));
    m_preview->Move(0, 5);
    m_preview->m_shadowX = 30;
    m_preview->m_shadowY = 76;
    AddChild(m_preview);
    m_panel = new UIShowInfoWnd();
    m_panel->Create(cx, static_cast<int>(cy * 0.4));
    m_panel->Setup(UIStylingShopWnd::kTabFavourite);
    m_panel->Move(0, static_cast<int>(cy * 0.6 + 5));
    m_panel->m_preview = m_preview;
    AddChild(m_panel);
}

// Control messages stop here with a repaint; anything else goes to the base class.
intptr_t UISlotOfMyStyleWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    if (msg == kMsgControl) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// Passes the click up with x as the second argument, from which the page works out the column.
void UISlotForSelectWnd::OnLBtnDown(int x, int y) {
    if (m_parent)
        m_parent->SendMsg(nullptr, kMsgControl, m_id, x, y, 0);
}

// No position is sent, because the page acts on the column the last click selected.
void UISlotForSelectWnd::OnLBtnDblClk(int, int) {
    if (m_parent)
        m_parent->SendMsg(nullptr, kMsgDoubleClick, 0, 0, 0, 0);
}

// ---------------------------------------------------------------- the page

UIMyStyleWnd::~UIMyStyleWnd() { SaveFavourites(); }

// Create comes first because the slot's OnCreate makes the preview that CopyLook fills. With a
// page width of 310 each slot is 96 wide, at x 4, 106 and 208. The caller has to store the result
// in m_slots.
UISlotOfMyStyleWnd* UIMyStyleWnd::MakeSlot(int slot, const UIDisplayCharacter& look) {
    auto* window = new UISlotOfMyStyleWnd();
    window->Create(static_cast<int>(m_w * 0.31), m_h);
    window->Move(static_cast<int>(m_w * 0.33 * slot + 4), 0);
    window->m_preview->CopyLook(look);
    window->m_preview->m_look.slotNum = slot;
    // Below the click window and the buttons, so they keep the clicks.
    window->m_parent = this;
    m_children.push_front(window);
    return window;
}

// The reference lets the array entry itself be cleared, since a non-null entry means a filled slot
// everywhere else. Removing an empty slot does nothing.
void UIMyStyleWnd::RemoveSlot(int slot) {
    UISlotOfMyStyleWnd*& window = m_slots[static_cast<size_t>(slot)];
    if (!window)
        return;
    RemoveChild(window, true);
    window = nullptr;
    ActivateButtons(slot, false);
}

// Null buttons are skipped because LoadFavourites can reach this through RemoveSlot before
// OnCreate has added them.
void UIMyStyleWnd::ActivateButtons(int slot, bool on) {
    for (auto* buttons : {&m_deleteButtons, &m_turnLeftButtons, &m_turnRightButtons})
        if (UIBitmapButton* b = (*buttons)[static_cast<size_t>(slot)])
            b->Activate(on);
}

// The click window is added before the buttons, so they lie above it and get their own clicks.
// Buttons of empty slots are switched off last, once both the loaded slots and the buttons exist.
void UIMyStyleWnd::OnCreate(int cx, int cy) {
    LoadFavourites();
    auto* select = new UISlotForSelectWnd();
    select->Create(cx, cy);
    select->Move(0, 0);
    select->m_id = kIdSelect;
    AddChild(select);
    for (int i = 0; i < kSlots; ++i)
        m_deleteButtons[static_cast<size_t>(i)] =
            AddButton(this, "btn_delete", static_cast<int>((cx * 0.33 - 1) * i + 7), 4, kIdDelete);
    for (int j = 0; j < kSlots; ++j) {
        m_turnLeftButtons[static_cast<size_t>(j)] =
            AddButton(this, "btn_rotatearrow_l", 40 + j * (cx / 3 - 1), 111, kIdTurnLeft);
        m_turnRightButtons[static_cast<size_t>(j)] =
            AddButton(this, "btn_rotatearrow_r", 61 + j * (cx / 3 - 1), 111, kIdTurnRight);
    }
    for (int i = 0; i < kSlots; ++i)
        if (!m_slots[static_cast<size_t>(i)])
            ActivateButtons(i, false);
}

void UIMyStyleWnd::OnDraw() {
    ClearBitmap(0xFFFFFFFF);
    CBitmapRes* line = GetUiBitmap(StyleName("line_dotted_2px.bmp"));
    DrawBitmap(static_cast<int>(m_w * 0.33), 0, line, true);
    DrawBitmap(static_cast<int>(m_w * 0.33 * 2), 0, line, true);
}

// Uses the lowest free slot and writes its number into the caller's preview too. Returns false,
// changing nothing, when all slots are taken.
bool UIMyStyleWnd::AddSlot(UIDisplayCharacter& preview) {
    int slot = -1;
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (!m_slots[static_cast<size_t>(i)])
            slot = i;
    if (slot < 0)
        return false;
    preview.m_look.slotNum = slot;
    m_slots[static_cast<size_t>(slot)] = MakeSlot(slot, preview);
    ActivateButtons(slot, true);
    return true;
}

// Only the seq values decide; two looks with equal seq count as the same whatever their other
// fields hold.
bool UIMyStyleWnd::ContainsLook(const UIDisplayCharacter& preview) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const UISlotOfMyStyleWnd* s) {
        return s && s->m_preview && s->m_preview->m_look.seq == preview.m_look.seq;
    });
}

// The slot is remembered only when the panel reports the purchase as sent, and it stays on the
// page until ConfirmPurchase removes it.
void UIMyStyleWnd::BuySelected() {
    if (m_selected < 0 || m_selected >= kSlots)
        return;
    UISlotOfMyStyleWnd* slot = m_slots[static_cast<size_t>(m_selected)];
    if (slot && slot->m_panel && slot->m_panel->SendPurchase())
        m_pendingPurchase = m_selected;
}

// Clearing the pending slot makes a second confirmation without a new purchase do nothing.
void UIMyStyleWnd::ConfirmPurchase() {
    if (m_pendingPurchase >= 0 && m_pendingPurchase < kSlots)
        RemoveSlot(m_pendingPurchase);
    m_pendingPurchase = -1;
}

intptr_t UIMyStyleWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    intptr_t answer = 0;
    if (msg == kMsgControl && a == kIdDelete) {
        for (int i = 0; i < kSlots; ++i)
            if (sender && sender == m_deleteButtons[static_cast<size_t>(i)]) {
                // The slot goes on any answer except MB_RESULT_NO.
                if (g_windowMgr.ShowMessageBox(GetMsgString(2816), 2, 1, 0, 0,
                                               BoxTitle(), 280, 120, 0) != MB_RESULT_NO)
                    RemoveSlot(i);
            }
    } else if (msg == kMsgControl && a == kIdSelect) {
        if (m_show) {
            const int third = m_w / 3;
            // With a width of 310 a column is 103 wide: x 102 gives 0, x 103 gives 1, and x 309
            // gives 3, past the last column. Such an index, like kSlots for a page too narrow to
            // divide, means no selection, so users of m_selected check its range.
            m_selected = third > 0 ? static_cast<int>(b) / third : kSlots;
            for (int i = 0; i < kSlots; ++i)
                if (UISlotOfMyStyleWnd* slot = m_slots[static_cast<size_t>(i)]) {
                    // All filled slots are updated, which also takes the mark off the one selected
                    // before.
                    slot->m_preview->SetSelectedShadow(i == m_selected);
                    slot->InvalidateAll();
                }
        }
    } else if (msg == kMsgControl && (a == kIdTurnLeft || a == kIdTurnRight)) {
        for (int i = 0; i < kSlots; ++i) {
            const bool mine = sender && (sender == m_turnLeftButtons[static_cast<size_t>(i)] ||
                                         sender == m_turnRightButtons[static_cast<size_t>(i)]);
            // The button id is passed on as the direction of the turn.
            if (mine && m_slots[static_cast<size_t>(i)])
                m_slots[static_cast<size_t>(i)]->m_preview->SendMsg(nullptr, kMsgControl, a, 0, 0, 0);
        }
    } else if (msg == kMsgDoubleClick) {
        if (m_selected >= 0 && m_selected < kSlots && m_slots[static_cast<size_t>(m_selected)])
            if (UIStylingShopWnd* shop = Shop()) {
                shop->ApplySavedLook(*m_slots[static_cast<size_t>(m_selected)]->m_preview);
                shop->Invalidate();
            }
    } else {
        answer = UIWindow::SendMsg(sender, msg, a, b, c, d);
    }
    Invalidate();
    return answer;
}

// Looks through the shop's tabs for the favourites page and lets it drop the bought slot; does
// nothing when the shop is closed.
void StylingShopPurchaseAccepted() {
    UIStylingShopWnd* shop = Shop();
    if (!shop)
        return;
    for (const auto& [button, page] : shop->m_tabs)
        if (auto* favourites = dynamic_cast<UIMyStyleWnd*>(page))
            favourites->ConfirmPurchase();
}

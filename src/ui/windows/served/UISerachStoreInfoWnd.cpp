/*
 * Turns the edit fields into a search request, sends it and shows the answers page by page. The
 * results, the searches left and the flag for further results live in g_shopState; the window adds
 * the page, the selected row, the busy flag and the status line. Find raises m_busy, and a refresh
 * message with a nonzero first value brings the outcome to Report, which ends most cases in
 * Refresh. Paging walks the stored list first and asks the server when that list is used up. Mouse
 * handlers go through HitRow, whose pointer into the list holds good just until the list changes.
 */
#include "ui/windows/served/UISerachStoreInfoWnd.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemTables.h"
#include "data/tables/MsgString.h"
#include "net/Connection.h"
#include "platform/text/Codepage.h"
#include "state/GameStateItems.h"
#include "state/GameStateShops.h"
#include "ui/ControlIds.h"
#include "ui/NumberFormat.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {
enum { kCtlCheck = 190, kCtlFind = 342, kCtlPrev = 293, kCtlNext = 294 };
enum {
    kCodeNone = 0,
    kCodeTooMany = 1,
    kCodeNoMore = 2,
    kCodeNotYet = 3,
    kCodeNoSale = 4,
    kCodeFirstBatch = 364
};
constexpr int kListTop = 100;
constexpr uint32_t kLine = 0xC0C0C0, kLabel = 0x7F3CFF, kHeader = 0xDFFFFE, kSelected = 0xFBDFCA;

std::vector<CStoreSearchResult>& Results() { return g_shopState.m_storeSearchResults; }

/// The title of the window's boxes.
const char* Caption() {
    // Built on the first call and kept for the rest of the run, so the returned pointer stays
    // valid while a box is open.
    static const std::string title = BoxTitle();
    return title.c_str();
}

void Send(std::vector<uint8_t> packet) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

/// A packet of the id alone, at the length the table gives it (at least the id's two bytes).
void SendIdOnly(uint16_t id) {
    const uint16_t size = CConnection::GetPacketSize(id);
    // A table length below 2 or above 64 falls back to the two id bytes; the bytes after the id in
    // a longer packet are zero.
    std::vector<uint8_t> p(size >= 2 && size <= 64 ? size : 2, 0);
    p[0] = static_cast<uint8_t>(id);
    p[1] = static_cast<uint8_t>(id >> 8);
    Send(p);
}

// Appends the low byte first and drops what lies above 16 bits: 0x0835 becomes 35 08.
void Put16(std::vector<uint8_t>& p, uint32_t v) {
    p.push_back(static_cast<uint8_t>(v));
    p.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 0x12345678 is sent as 78 56 34 12.
void Put32(std::vector<uint8_t>& p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p, v >> 16);
}

UIEditCtrl* MakeEdit(UIWindow* parent, int x, int y, bool disabled) {
    auto* e = new UIEditCtrl();
    e->Create(76, 16);
    e->Move(x, y);
    e->SetMaxLength(50);
    e->SetBackColor(232, 232, 232);
    e->SetFrameColor(192, 192, 192);
    e->SetDisabled(disabled);
    parent->AddChild(e);
    return e;
}

/// The card field: its tool tip while hovered, and its window redrawn with it.
class CardEdit : public UIEditCtrl {
  public:
    void OnMouseHover(int x, int y) override {
        UIEditCtrl::OnMouseHover(x, y);
        if (CMode* mode = g_modeMgr.m_mode) {
            // The balloon's corner is 20 pixels above the field's own top left, turned into screen
            // coordinates.
            int sx = 0, sy = -20;
            LocalToScreen(&sx, &sy);
            mode->ShowHelpBalloon(GetMsgString(1801), sx, sy, 0xFFFFFFFFu, 0);
        }
    }
    // The qualified call to the parent runs UIWindow's own version and bypasses any override in
    // the parent's class.
    void Invalidate() override {
        UIEditCtrl::Invalidate();
        if (m_parent)
            m_parent->UIWindow::Invalidate();
    }
};

// A missing control and a null text both read as an empty string, so callers need no null checks.
std::string Text(UIEditCtrl* e) {
    const char* t = e ? e->GetText() : nullptr;
    return t ? t : "";
}
} // namespace

int64_t UISerachStoreInfoWnd::ReadPrice(const std::string& text) {
    if (text.empty())
        return 0;
    // Digits only, and no more than a 32-bit price: a sign, a blank or a run of digits past the
    // limit would be read as another number than the one shown.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    // A lone 0 is accepted, but 007 is refused.
    if (text.size() > 1 && text[0] == '0')
        return -1;
    // This has to stand before stoll, which throws on a number too long for its type; ten digits
    // always fit into 64 bits.
    if (text.size() > 10)
        return -1;
    const int64_t value = std::stoll(text);
    // 2147483647 passes and 2147483648 gives -1, so an accepted price also fits the packet's
    // 32-bit field.
    return value > std::numeric_limits<int32_t>::max() ? -1 : value;
}

void UISerachStoreInfoWnd::OnCreate(int cx, int cy) {
    const int words[2] = {1778, 1779};
    const int xs[2] = {10, 50};
    for (int i = 0; i < 2; ++i) {
        m_radio[i] = new UIRadioBtn();
        m_radio[i]->Create(cx / 2, 12);
        m_radio[i]->Move(xs[i], 40);
        m_radio[i]->SetText(GetMsgString(words[i]));
        m_radio[i]->m_value = i;
        AddChild(m_radio[i]);
    }
    // m_searchType serves as an index here, so it must be 0 or 1 before the window is created.
    m_radio[m_searchType]->SendMsg(this, kMsgSetState, 1, 0, 0, 0);

    m_itemEdit = MakeEdit(this, 100, 36, false);
    // Built by hand and not by MakeEdit, because it needs the CardEdit class; size, colours and
    // length limit repeat MakeEdit's and must be changed together with them.
    m_cardEdit = new CardEdit();
    m_cardEdit->Create(76, 16);
    m_cardEdit->Move(187, 36);
    m_cardEdit->SetMaxLength(50);
    m_cardEdit->SetBackColor(232, 232, 232);
    m_cardEdit->SetFrameColor(192, 192, 192);
    m_cardEdit->SetDisabled(true);
    AddChild(m_cardEdit);
    m_lowerEdit = MakeEdit(this, 275, 36, true);
    m_upperEdit = MakeEdit(this, 364, 36, true);

    m_partialCheck = new UICheckBox();
    m_partialCheck->Create(10, 10);
    m_partialCheck->SetBitmapsAndText((UiFolderPrefix() + "checkbox_1.bmp").c_str(),
                                      (UiFolderPrefix() + "checkbox_0.bmp").c_str(), GetMsgString(1788));
    m_partialCheck->Move(100, 60);
    m_partialCheck->SetCheckSilent(m_partialMatch);
    AddChild(m_partialCheck);

    m_findButton = login_wnd::AddButton(this, "btn_find", kCtlFind, cx - 45, 56);

    const uint32_t grey = 0x8E8E8E, hover = 0xEFB700;
    auto textButton = [&](int msgId, int id) {
        auto* b = new UITextButton();
        b->SetText(GetMsgString(msgId), grey, 0, 12, 0, 0);
        b->m_hoverColor = hover;
        b->m_id = id;
        b->SetToolTip(GetMsgString(msgId));
        AddChild(b);
        return b;
    };
    m_prevButton = textButton(1053, kCtlPrev);
    // The text width is subtracted so that this caption ends 20 pixels left of the middle, as the
    // next one starts 20 pixels right of it. With cx 440 and a caption 40 wide, x is 160.
    m_prevButton->Move(cx / 2 - GetTextWidth(GetMsgString(1053), 0, 0, 12) - 20, cy - 21);
    m_nextButton = textButton(1054, kCtlNext);
    m_nextButton->Move(cx / 2 + 20, cy - 21);

    AddBaseButton();
    AddCloseButton("", 0);
    // Sets the first state of the paging buttons: on page 1 the previous button is hidden, and the
    // next one too unless there is more to show.
    SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

void UISerachStoreInfoWnd::OnDraw() {
    // The fields follow the item name at paint time: with an empty item field the card and price
    // fields are disabled and the find button is inactive.
    const bool noItem = Text(m_itemEdit).empty();
    for (UIEditCtrl* e : {m_cardEdit, m_lowerEdit, m_upperEdit})
        if (e)
            e->SetDisabled(noItem);
    if (m_findButton)
        m_findButton->Activate(!noItem);

    DrawBackground(0, 0, "");
    DrawTitleBar(0, GetMsgString(1780), 0);
    const struct {
        const char* word;
        int x;
    } labels[] = {{"Type", 5}, {"Item", 98}, {"Card", 185}, {"Diru", 273}};
    for (const auto& l : labels)
        TextOutOutlined(l.x, 20, l.word, 0, kLabel, 0xFFFFFF, 0, 11, 0);
    TextOut(353, 38, "~", 0, 0, 12, 0);
    const std::string left = FormatMsgText(GetMsgString(1802), {g_shopState.m_storeSearchLeft});
    // Right-aligned: the text ends 60 pixels before the window's right edge whatever its width,
    // which leaves room for the find button.
    TextOut(m_w - 60 - GetTextWidth(left.c_str(), 0, 0, 12), 60, left.c_str(), 0, 0, 12, 0);

    FillBox(5, 80, m_w - 10, 20, kHeader);
    DrawRoundBox(5, 80, m_w - 10, m_rowHeight * kPageRows + 21, kLine);
    DrawBox(50, 80, 110, 21, kLine);
    DrawBox(330, 80, 30, 21, kLine);
    FillBox(5, 100, m_w - 10, 1, kLine);
    TextOutCentered(50, 85, GetMsgString(1781), 110, 0, 12, 0, 0);
    TextOutCentered(170, 85, GetMsgString(1060), 160, 0, 12, 0, 0);
    TextOutCentered(330, 85, GetMsgString(1782), 30, 0, 12, 0, 0);
    TextOutCentered(360, 85, GetMsgString(1783), 75, 0, 12, 0, 0);
    if (!m_status.empty())
        TextOut(5, m_h - 20, m_status.c_str(), 0, 0, 12, 255);

    const std::vector<CStoreSearchResult>& results = Results();
    // Pages count from 1, so page 1 starts at index 0 and page 3 at index 20.
    const size_t first = static_cast<size_t>(m_page - 1) * kPageRows;
    // The page can lie past the list, since SendMsg moves it on before the server's further
    // results arrive; no rows are drawn then.
    if (m_page >= 1 && first < results.size()) {
        for (int row = 0; row < kPageRows && first + size_t(row) < results.size(); ++row) {
            const CStoreSearchResult& r = results[first + size_t(row)];
            // Row 3 at a height of 25 starts at 175, with its text at 182. HitRow divides by the
            // same top and height, so the two must change together.
            const int y0 = kListTop + row * m_rowHeight, ty = y0 + 7;
            if (row == m_selectedRow)
                FillBox(5, y0, m_w - 10, m_rowHeight, kSelected);
            DrawBox(50, y0, 110, m_rowHeight + 1, kLine);
            DrawBox(330, y0, 30, m_rowHeight + 1, kLine);
            if (row < kPageRows - 1)
                FillBox(5, y0 + m_rowHeight, m_w - 10, 1, kLine);
            DrawItemIcon(13, y0, r.m_item, 0);
            TextOut(55, ty, CutTextToWidth(r.m_shopName, 100).c_str(), 0, 0, 12, 0);
            TextOut(165, ty, CutTextToWidth(r.m_item.GetDisplayName().c_str(), 160).c_str(), 0, 0, 12, 0);
            const std::string count = std::to_string(r.m_count);
            TextOutCentered(330, ty, count.c_str(), 30, 0, 12, 0, 0);
            // The price is unsigned but the formatter takes an int, so 3,000,000,000 is capped and
            // shown as 2,147,483,647.
            const int price = static_cast<int>(std::min<uint32_t>(r.m_price, std::numeric_limits<int32_t>::max()));
            const std::string text = FormatNumberGrouped(price, true, false) + " Z";
            // Subtracting the text width lines the prices up on their right end at x 435.
            DrawPriceText(price, text.c_str(), 435 - GetTextWidth(text.c_str(), 0, 0, 12), ty);
        }
    }
    const std::string page = " " + std::to_string(m_page) + " ";
    TextOutCentered(0, m_h - 20, page.c_str(), m_w, 0, 12, 0, 0);
}

const CStoreSearchResult* UISerachStoreInfoWnd::HitRow(int x, int y) {
    // The selection is cleared before the test, so a call outside the list removes the highlight
    // as a side effect.
    m_selectedRow = -1;
    const std::vector<CStoreSearchResult>& results = Results();
    if (results.empty() || !(x > 5 && x < m_w - 10 && y > kListTop && y < m_rowHeight * kPageRows + kListTop))
        return nullptr;
    // The bounds above are strict, which keeps the row within 0 to 9: at a height of 25, y 126
    // gives row 1 and y 349 gives row 9.
    const int row = (y - kListTop) / m_rowHeight;
    // The row is selected even where the page holds no result for it; the caller then still gets
    // nullptr.
    m_selectedRow = row;
    const size_t index = static_cast<size_t>(m_page - 1) * kPageRows + static_cast<size_t>(row);
    return m_page >= 1 && index < results.size() ? &results[index] : nullptr;
}

void UISerachStoreInfoWnd::OpenShop(const CStoreSearchResult& row) {
    const uint32_t account = row.m_accountId, store = row.m_storeId;
    // The item id is kept as text in m_itemName, so "501" becomes 501, and a text without leading
    // digits becomes 0.
    const uint16_t item = static_cast<uint16_t>(std::atoi(row.m_item.m_itemName.c_str()));
    // The question is asked when the confirm flag is set. Any answer but yes returns before the
    // searched shop's data is touched.
    if (g_shopState.m_storeSearchConfirmOpen != 0 &&
        g_windowMgr.ShowMessageBox(GetMsgString(1785), 2, 1, 0, 0, Caption(), 280, 120, 0) != MB_RESULT_YES)
        return;
    g_shopState.ClearSearchedShop();
    // The request is 12 bytes: id, account, store and the 16-bit item id.
    std::vector<uint8_t> p;
    Put16(p, 0x083C);
    Put32(p, account);
    Put32(p, store);
    Put16(p, item);
    Send(p);
    g_shopState.m_storeSearchAccountId = static_cast<int>(account);
}

void UISerachStoreInfoWnd::OnLBtnDblClk(int x, int y) {
    const CStoreSearchResult* row = HitRow(x, y);
    if (row && x > 50 && x < 160) {
        // The box below runs the frame loop: a report may change the list meanwhile.
        const CStoreSearchResult copy = *row;
        OpenShop(copy);
    }
}

void UISerachStoreInfoWnd::OnMouseHover(int x, int y) {
    const CStoreSearchResult* row = HitRow(x, y);
    if (!row)
        return;
    // The hit moved the highlight to this row, whichever column the mouse is over.
    Invalidate();
    const bool shopColumn = x > 50 && x < 160;
    if ((x > 5 && x < 50) || shopColumn || (x > 160 && x < 330)) {
        CMode* mode = g_modeMgr.m_mode;
        const std::string text = shopColumn ? std::string(row->m_shopName) : row->m_item.GetDisplayName();
        if (shopColumn && mode)
            mode->SetCursorAction(2);
        if (!text.empty() && mode) {
            // Snaps the balloon to a 32-pixel grid so that it does not follow each mouse step: x
            // 100 gives 72 and y 130 gives 97. Integer division rounds toward zero, so an x just
            // below 40 still gives 40.
            int bx = (x - 40) / 32 * 32 + 40, by = (y - 17) / 32 * 32 + 1;
            LocalToScreen(&bx, &by);
            mode->ShowHelpBalloon(text.c_str(), bx, by, CGameStateItems::GetItemNameColor(row->m_item), 0);
        }
    }
}

void UISerachStoreInfoWnd::OnRBtnDown(int x, int y) {
    const CStoreSearchResult* row = HitRow(x, y);
    // The icon and item name columns react; the shop name column is left to the double click.
    if (!row || !((x > 5 && x < 50) || (x > 160 && x < 330)))
        return;
    CItemRecord item = row->m_item;
    // The message carries the address of a local copy, so the receiver has to take what it needs
    // before SendMsg returns.
    if (UIWindow* d = g_windowMgr.MakeWindow(kWndItemCollection))
        d->SendMsg(this, kMsgDescribeItem, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void UISerachStoreInfoWnd::SetStatus(int msgId) { m_status = GetMsgString(msgId); }

void UISerachStoreInfoWnd::Close() {
    SendIdOnly(0x083B);
    g_shopState.ClearSearchedShop();
    // The list belongs to the game state and would outlive the window, so it is emptied here.
    // Deleting the window comes last, and SendMsg returns straight after Close without touching a
    // member.
    Results().clear();
    g_windowMgr.DeleteWindow(kWindowId);
}

void UISerachStoreInfoWnd::Find() {
    // m_busy doubles as the success flag of this method: a failed check sets a status and lowers
    // it, the later steps are skipped, and the common end wakes the button again.
    m_busy = 1;
    if (m_findButton) {
        m_findButton->Activate(false);
        m_findButton->Invalidate();
    }
    const std::string itemText = Text(m_itemEdit), cardText = Text(m_cardEdit);
    // Ids travel in 16 bits: an id above that cannot be asked for.
    auto fits = [](std::vector<int> ids) {
        ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id <= 0 || id > 0xFFFF; }),
                  ids.end());
        return ids;
    };
    std::vector<int> items, cards;
    if (itemText.empty()) {
        SetStatus(1809);
        m_busy = 0;
    } else {
        // One name can match several ids, and more of them with partial matching on, which is why
        // the total is checked below.
        items = fits(FindItemIdsByName(itemText, false, m_partialMatch != 0));
        if (items.empty()) {
            SetStatus(1799);
            m_busy = 0;
        } else if (!cardText.empty()) {
            cards = fits(FindItemIdsByName(cardText, true, m_partialMatch != 0));
            if (cards.empty()) {
                SetStatus(1812);
                m_busy = 0;
            }
        }
    }
    if (m_busy && items.size() + cards.size() > kMaxIds) {
        // Too many ids, such as 15 items and 6 cards, take the same way as a result code: Report
        // lowers m_busy, sets the status and wakes the button.
        SendMsg(this, kMsgRefresh, 1, kCodeTooMany, 0, 0);
        return;
    }
    if (m_busy) {
        const std::string lowerText = Text(m_lowerEdit), upperText = Text(m_upperEdit);
        const int64_t lower = ReadPrice(lowerText), upper = ReadPrice(upperText);
        // An empty upper field reads as 0 and skips the order check, so a lower price of 500 may
        // stand alone. A typed 0 is compared and fails against 500.
        if (lower < 0 || upper < 0 || (!upperText.empty() && lower > upper)) {
            SetStatus(1804);
            m_busy = 0;
        } else {
            std::vector<uint8_t> p;
            Put16(p, 0x0835);
            // The fixed part is 15 bytes: id 2, length 2, type 1, prices 8, counts 2. Three items
            // and two cards make 25.
            Put16(p, static_cast<uint32_t>(15 + 2 * (items.size() + cards.size())));
            p.push_back(static_cast<uint8_t>(m_searchType));
            // The upper price goes before the lower one.
            Put32(p, static_cast<uint32_t>(upper));
            Put32(p, static_cast<uint32_t>(lower));
            // The limit of kMaxIds keeps both counts well inside one byte.
            p.push_back(static_cast<uint8_t>(items.size()));
            p.push_back(static_cast<uint8_t>(cards.size()));
            for (int id : items)
                Put16(p, static_cast<uint32_t>(id));
            for (int id : cards)
                Put16(p, static_cast<uint32_t>(id));
            Send(p);
            // Leaves with m_busy still set, since the search is now under way; Report lowers it.
            return;
        }
    }
    if (m_findButton)
        m_findButton->Activate(true);
    // Failed checks end here with m_busy at 0, so Refresh does not replace their message with the
    // one for a running search.
    SendMsg(this, kMsgRefresh, 0, 0, 0, 0);
}

void UISerachStoreInfoWnd::Report(int code) {
    // The old status goes first, so a code without a message of its own leaves the line empty.
    m_status.clear();
    switch (code) {
    case kCodeNone:
        m_page = 1;
        Results().clear();
        g_shopState.m_storeSearchMore = 0;
        SetStatus(1803);
        break;
    case kCodeTooMany:
        SetStatus(1784);
        break;
    case kCodeNoMore:
        SetStatus(1798);
        break;
    case kCodeNotYet:
        g_windowMgr.ShowMessageBox(GetMsgString(1800), 0, 1, 0, 0, Caption(), 280, 120, 0);
        // Both cases that show a box return here without lowering m_busy or refreshing the window.
        return;
    case kCodeNoSale:
        g_shopState.ClearSearchedShop();
        g_windowMgr.ShowMessageBox(GetMsgString(1797), 0, 1, 0, 0, Caption(), 280, 120, 0);
        return;
    case kCodeFirstBatch:
        m_page = 1;
        break;
    // Other codes keep the page, so a further batch appears on the page that the next button has
    // already moved to.
    default:
        break;
    }
    m_busy = 0;
    if (m_findButton)
        m_findButton->Activate(true);
    Refresh();
}

void UISerachStoreInfoWnd::Refresh() {
    const size_t count = Results().size();
    // The waiting message appears while a search runs and nothing is listed yet; with results on
    // show the status is left alone.
    if (count == 0 && m_busy)
        SetStatus(1102);
    if (m_prevButton) {
        m_prevButton->Activate(m_page != 1);
        m_prevButton->SetShow(m_page != 1);
    }
    if (m_nextButton) {
        // With 25 results, page 2 has more because 20 < 25; page 3 has more just when the server's
        // flag is set.
        const bool more = g_shopState.m_storeSearchMore != 0 || static_cast<size_t>(m_page) * kPageRows < count;
        m_nextButton->Activate(more);
        m_nextButton->SetShow(more);
    }
    Invalidate();
}

intptr_t UISerachStoreInfoWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgControl:
        if (a == kCtlClose) {
            Close();
            return 0;
        }
        if (a == kCtlCheck)
            m_partialMatch = b != 0 ? 1 : 0;
        else if (a == kCtlRadio) {
            // The radio is told apart by the sender's address, and anything but the second counts
            // as the first.
            const int chosen = sender == m_radio[1] ? 1 : 0;
            m_searchType = chosen;
            // Both buttons are set on each choice, so exactly one of them ends up on.
            for (int i = 0; i < 2; ++i)
                if (m_radio[i]) {
                    m_radio[i]->Invalidate();
                    m_radio[i]->SendMsg(this, kMsgSetState, i == chosen ? 1 : 0, 0, 0, 0);
                }
        } else if (a == kCtlFind) {
            Find();
        }
        UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        return 0;
    case kMsgRefresh:
        if (a != 0)
            Report(static_cast<int>(b));
        else
            Refresh();
        return 0;
    case kMsgTextButton:
        if (a == kCtlPrev && m_page > 1) {
            --m_page;
            m_selectedRow = -1;
            Refresh();
        } else if (a == kCtlNext) {
            m_selectedRow = -1;
            // With 10 results stored and page 1 open, 10 < 10 fails and the step goes to the
            // server.
            if (static_cast<size_t>(m_page) * kPageRows < Results().size()) {
                ++m_page;
                Refresh();
            } else if (g_shopState.m_storeSearchMore) {
                // The page moves on before the answer comes, so it is empty until more rows are
                // stored. Refresh is not run here, and the buttons stay as they are until a
                // refresh message.
                ++m_page;
                SendIdOnly(0x0838);
            }
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

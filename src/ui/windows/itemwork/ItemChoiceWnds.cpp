// The repair and weapon-refine choice lists, and the list layout the crafting list shares.
#include "ui/windows/itemwork/ItemChoiceWnds.h"

#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/ModeMessages.h"
#include "replay/ReplayMgr.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIListBox.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"
#include "ui/windows/system/SystemWndShared.h"

#include <algorithm>
#include <cstring>

namespace {

// Each window's saved block is one begin record, a record per line and one end record. The two
// windows use separate numbers, so a block from one is ignored whole when handed to the other.
enum : uint16_t {
    kRepairBegin = 22150,
    kRepairEnd = 22151,
    kRepairLine = 22152,
    kRefineBegin = 22200,
    kRefineEnd = 22201,
    kRefineLine = 22202,
};
constexpr int kTitleRepair = 812, kTitleRefine = 910;

// Copied with memcpy because a record's payload need not be aligned for a 32-bit read.
int32_t Le32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return static_cast<int32_t>(v);
}
// Writes the lowest byte first, so 300 becomes 2C 01 00 00. The unsigned copy keeps the shifts
// well defined for negative values: -1 gives four FF bytes.
void Put32(std::vector<uint8_t>& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

} // namespace

// ---- the shared layout ---------------------------------------------------------------------------

namespace itemchoice {

UIListBox* CreateListLayout(UIFrameWnd& wnd, int cx, int cy) {
    auto* list = new UIListBox();
    // A 280 x 120 window gets a 256 x 65 list. The clamp keeps a window smaller than the margins
    // from asking for a negative size.
    list->Create(12, 22, std::max(cx - 24, 0), std::max(cy - 55, 0), 0);
    list->m_backRed = list->m_backGreen = list->m_backBlue = 240;
    list->m_id = kCtlList;
    wnd.AddChild(list);
    AddOkCancel(wnd, cx, cy, true);
    return list;
}

void AddOkCancel(UIFrameWnd& wnd, int cx, int cy, bool withCancel) {
    using syswnd::Ui;
    // Positions count from the right and bottom edges. OK keeps its place 45 pixels left of Cancel
    // even when Cancel is left out.
    syswnd::AddButton(&wnd, kCtlOk, cx - 91, cy - 24, Ui("btn_ok.bmp"), Ui("btn_ok_a.bmp"),
                      Ui("btn_ok_b.bmp"));
    if (withCancel)
        syswnd::AddButton(&wnd, kCtlCancel, cx - 46, cy - 24, Ui("btn_cancel.bmp"), Ui("btn_cancel_a.bmp"),
                          Ui("btn_cancel_b.bmp"));
    wnd.m_enterControlId = kCtlOk;
}

void DrawListFrame(UIFrameWnd& wnd, int withIcon, const char* title) {
    const int top = wnd.DrawTitleBar(withIcon, title ? title : "", 0);
    wnd.DrawBackground(top, 0, "");
    wnd.DrawButtonBar(2, 0, 1);
}

// The record is built from the id alone, so the name shows nothing of a particular stack, such as
// its refine level.
std::string IdentifiedName(int itemId) {
    CItemRecord r;
    r.SetItemId(itemId);
    r.m_isIdentified = 1;
    r.m_refiningLevel = 0;
    return r.GetDisplayName();
}

int LineCount(const UIListBox* list) { return list ? list->Count() : 0; }

// True means the message is used up, even when there is no list or the block is empty; the callers
// then return 0 without passing it to the frame.
bool SharedListMsg(UIListBox* list, UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d,
                   const std::function<void(const uint8_t*, size_t)>& restore) {
    if (msg == kMsgUp || msg == kMsgDown) {
        if (list)
            list->SendMsg(sender, msg, a, b, c, d);
        return true;
    }
    if (msg == kMsgRestore) {
        // The size is tested while still signed; a negative one cast to size_t would become a huge
        // length.
        if (a && b > 0)
            restore(reinterpret_cast<const uint8_t*>(a), static_cast<size_t>(b));
        return true;
    }
    return false;
}

bool ChoiceControl(UIListBox* list, int lines, intptr_t control, intptr_t recorded, int modeMsg, int windowId,
                   const std::function<std::optional<intptr_t>(int line)>& chosen) {
    if (control == kCtlOk) {
        // Must come before the selection is read below, since in playback it sets that selection.
        // With 3 lines and a recorded 5 the event ends here and the window stays open.
        if (!TakeRecordedSelection(list, recorded))
            return true;
        if (lines > 0) {
            const int selected = Selection(list);
            // Selection() checks against the list box, this also against the caller's own line
            // count, so `chosen` gets only a line below `lines`.
            if (selected < 0 || selected >= lines)
                return true;
            // The answer goes out before the window is deleted because it may point into the
            // window's own data, as the repair entry does.
            if (const std::optional<intptr_t> answer = chosen(selected))
                syswnd::ModeMsg(modeMsg, *answer);
            g_windowMgr.DeleteWindow(windowId);
            return true;
        }
    } else if (control != kCtlCancel) {
        return false;
    }
    // Reached by Cancel and by OK on a list without lines; both answer -1.
    syswnd::ModeMsg(modeMsg, -1);
    g_windowMgr.DeleteWindow(windowId);
    return true;
}

// The selection goes in as the fourth value, -1 without a list. The windows hand their fourth
// message argument to ChoiceControl as the recorded selection.
void RecordControl(UIWindow& wnd, const UIListBox* list, intptr_t a, intptr_t b, intptr_t c) {
    wnd.RecordReplayEvent(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                          list ? list->m_selected : -1);
}

void WalkStateBlock(const uint8_t* data, size_t size, uint16_t begin, uint16_t line, uint16_t end,
                    uint32_t lineSize, const std::function<void(const uint8_t*)>& take) {
    CStateRecordReader reader(data, size);
    SStateRecordHeader h;
    const uint8_t* payload = nullptr;
    // The first record decides: unless it is the expected begin record, nothing of the block is
    // used.
    if (!reader.Next(h, payload) || h.type != begin)
        return;
    // The walk also stops when the reader has no further record, so lines before a missing end
    // record are still delivered.
    while (reader.Next(h, payload)) {
        if (h.type == end)
            return;
        // The exact length check is what lets the callbacks read a fixed number of bytes without
        // checking again.
        if (h.type == line && h.length == lineSize)
            take(payload);
    }
}

// The list's stored selection is not taken on trust: one outside the current lines counts as none.
int Selection(const UIListBox* list) {
    if (!list || list->m_selected < 0 || list->m_selected >= list->Count())
        return -1;
    return list->m_selected;
}

bool TakeRecordedSelection(UIListBox* list, intptr_t recorded) {
    if (!g_replayPlaying || !list)
        return true;
    // -1 is a valid recording of "nothing selected". Any other value outside the lines fails,
    // except on an empty list, where OK must still go through to answer -1: a recorded 3 gives
    // false with 3 lines and true with none.
    if (recorded != -1 && (recorded < 0 || recorded >= list->Count()))
        return list->Count() == 0;
    list->m_selected = static_cast<int32_t>(recorded);
    list->Invalidate();
    return true;
}

} // namespace itemchoice

// ---- repair --------------------------------------------------------------------------------------

void UIItemRepairWnd::OnCreate(int cx, int cy) { m_listBox = itemchoice::CreateListLayout(*this, cx, cy); }

void UIItemRepairWnd::OnDraw() { itemchoice::DrawListFrame(*this, 1, GetMsgString(kTitleRepair)); }

// Keeps the raw entry, its item id and its inventory index in step, one of each per call, so that
// a list line number also finds its index.
void UIItemRepairWnd::AddEntry(const uint8_t* entry) {
    if (!entry)
        return;
    Entry e{};
    std::memcpy(e.data(), entry, e.size());
    m_entries.push_back(e);
    // Both numbers are stored low byte first; the index is signed, the item id is not. An entry
    // starting 05 00 B1 04 is index 5, item 1201, while FF FF as the index reads as -1.
    const int index = static_cast<int16_t>(e[0] | e[1] << 8);
    const int itemId = e[2] | e[3] << 8;
    m_itemIds.push_back(itemId);
    m_indexes.push_back(index);
    // Without a list box the entry is still stored and still saved by GetStateRecords; only the
    // visible line is skipped.
    if (m_listBox)
        m_listBox->AddItem(itemchoice::IdentifiedName(itemId).c_str());
    Invalidate();
}

// The entries are written as the raw bytes received, which is the form Restore feeds back, so a
// saved list comes back unchanged.
std::vector<uint8_t> UIItemRepairWnd::GetStateRecords() {
    std::vector<uint8_t> out = MakeStateRecord(kRepairBegin, nullptr, 0);
    for (const Entry& e : m_entries)
        AppendStateRecord(out, MakeStateRecord(kRepairLine, e.data(), static_cast<uint32_t>(e.size())));
    AppendStateRecord(out, MakeStateRecord(kRepairEnd, nullptr, 0));
    return out;
}

// Each saved entry goes through the same add-line message as a new one, so both are unpacked and
// shown alike. Lines are appended to those already present.
void UIItemRepairWnd::Restore(const uint8_t* data, size_t size) {
    itemchoice::WalkStateBlock(
        data, size, kRepairBegin, kRepairLine, kRepairEnd, kEntrySize, [this](const uint8_t* payload) {
            // A local copy is enough: AddEntry makes its own copy before SendMsg returns.
            Entry copy{};
            std::memcpy(copy.data(), payload, copy.size());
            SendMsg(this, kMsgAddLine, reinterpret_cast<intptr_t>(copy.data()), 0, 0, 0);
        });
}

intptr_t UIItemRepairWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    // The shared messages are tried first; what they take never reaches the switch or the frame.
    if (itemchoice::SharedListMsg(m_listBox, sender, msg, a, b, c, d,
                                  [this](const uint8_t* data, size_t size) { Restore(data, size); }))
        return 0;
    switch (msg) {
    case kMsgAddLine:
        AddEntry(reinterpret_cast<const uint8_t*>(a));
        return 0;
    case kMsgControl:
        // Recorded before the choice is handled, because handling it may delete this window and
        // its list.
        itemchoice::RecordControl(*this, m_listBox, a, b, c);
        // With no entries the line count is given as 0, so OK answers -1 just as Cancel does.
        if (itemchoice::ChoiceControl(
                m_listBox, m_entries.empty() ? 0 : itemchoice::LineCount(m_listBox), a, d, modemsg::kRepair,
                kWindowId, [this](int line) -> std::optional<intptr_t> {
                    if (line >= static_cast<int>(m_indexes.size()))
                        return std::nullopt;
                    const int index = m_indexes[static_cast<size_t>(line)];
                    // The line gives an inventory index and the index gives the entry. If two
                    // entries carry the same index, both lines answer with the first.
                    const auto found =
                        std::find_if(m_entries.begin(), m_entries.end(), [index](const Entry& e) {
                            return static_cast<int16_t>(e[0] | e[1] << 8) == index;
                        });
                    if (found == m_entries.end())
                        return std::nullopt;
                    // The answer is the address of the stored entry, good only while this window
                    // lives. The std::list keeps it fixed when further entries are added.
                    return reinterpret_cast<intptr_t>(found->data());
                }))
            return 0;
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

// ---- weapon refine -------------------------------------------------------------------------------

void UIWeaponRefineWnd::OnCreate(int cx, int cy) { m_listBox = itemchoice::CreateListLayout(*this, cx, cy); }

void UIWeaponRefineWnd::OnDraw() { itemchoice::DrawListFrame(*this, 1, GetMsgString(kTitleRefine)); }

// The id and the index are pushed together, so position n in both vectors belongs to list line n.
void UIWeaponRefineWnd::AddLine(int itemId, int index) {
    m_itemIds.push_back(itemId);
    m_indexes.push_back(index);
    if (m_listBox)
        m_listBox->AddItem(itemchoice::IdentifiedName(itemId).c_str());
    Invalidate();
}

// Each line is 8 bytes, the item id and then the index, 4 bytes each. Restore accepts only that
// length and reads them in the same order.
std::vector<uint8_t> UIWeaponRefineWnd::GetStateRecords() {
    std::vector<uint8_t> out = MakeStateRecord(kRefineBegin, nullptr, 0);
    for (size_t i = 0; i < m_itemIds.size() && i < m_indexes.size(); ++i) {
        std::vector<uint8_t> line;
        Put32(line, m_itemIds[i]);
        Put32(line, m_indexes[i]);
        AppendStateRecord(out, MakeStateRecordFromVector(kRefineLine, line));
    }
    AppendStateRecord(out, MakeStateRecord(kRefineEnd, nullptr, 0));
    return out;
}

void UIWeaponRefineWnd::Restore(const uint8_t* data, size_t size) {
    itemchoice::WalkStateBlock(data, size, kRefineBegin, kRefineLine, kRefineEnd, 8,
                               [this](const uint8_t* payload) {
                                   // The id travels as the first argument and the index as the
                                   // second, as the add-line case below expects them.
                                   SendMsg(this, kMsgAddLine, Le32(payload), Le32(payload + 4), 0, 0);
                               });
}

intptr_t UIWeaponRefineWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (itemchoice::SharedListMsg(m_listBox, sender, msg, a, b, c, d,
                                  [this](const uint8_t* data, size_t size) { Restore(data, size); }))
        return 0;
    switch (msg) {
    case kMsgAddLine:
        AddLine(static_cast<int>(a), static_cast<int>(b));
        return 0;
    case kMsgControl:
        itemchoice::RecordControl(*this, m_listBox, a, b, c);
        // The line count is the size of m_indexes, and ChoiceControl passes on only lines below
        // it, so the lookup needs no check of its own. The answer is the inventory index itself,
        // not an address as in the repair list.
        if (itemchoice::ChoiceControl(
                m_listBox, static_cast<int>(m_indexes.size()), a, d, modemsg::kWeaponRefining, kWindowId,
                [this](int line) -> std::optional<intptr_t> { return m_indexes[static_cast<size_t>(line)]; }))
            return 0;
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

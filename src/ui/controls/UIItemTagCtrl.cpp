/*
 * An item link in an edit is plain text, the cut item name in angle brackets, paired with an entry
 * that holds a button and the encoded payload. A kind's AcceptTag checks for room and rebuilds the
 * raw text, AddItemTag makes the button and its entry, and BuildDisplayText matches the entries
 * against m_rawText, moves the buttons over their captions and writes the sent form to
 * m_convertedText. The three kinds differ in the edit they serve, the button's parent and its
 * coordinates. Names are cut again at each lookup, so m_linkWidth must stay what it was when the
 * caption was made.
 */
#include "ui/controls/UIItemTagCtrl.h"

#include "app/ClientInfo.h"
#include "platform/window/Input.h"
#include "ui/ControlIds.h"
#include "ui/WindowIds.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/input/Language.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <algorithm>

namespace {

/// The first window below `root` (itself included) with a control id.
UIWindow* FindById(UIWindow* root, int id) {
    if (!root)
        return nullptr;
    if (root->m_id == id)
        return root;
    // The search goes depth first in child order, so when an id occurs twice the earlier branch
    // wins.
    for (UIWindow* c : root->Children())
        if (UIWindow* found = FindById(c, id))
            return found;
    return nullptr;
}

UIEditCtrl* EditIn(int windowId, int controlId) {
    // A missing window gives a null root, which passes through the search and the cast, so callers
    // have one null check to make.
    return dynamic_cast<UIEditCtrl*>(FindById(g_windowMgr.GetWindow(windowId), controlId));
}

UIEditCtrl* FocusedEdit() { return dynamic_cast<UIEditCtrl*>(g_windowMgr.GetFocus()); }

} // namespace

// ---- the tag button ----------------------------------------------------------------------------

void UIItemTagButton::OnLBtnDown(int x, int y) {
    if (m_disabled)
        return;
    // The high bit of the key state means Shift is down now. Without Shift the click reports the
    // item to the parent; with it the item is linked again at the focus.
    if (!(plat::KeyState(plat::VK_SHIFT) & 0x8000)) {
        const bool inside = Inside(x, y);
        // No capture: the release that follows sends nothing.
        SetState(inside ? 1 : 0);
        // The message carries the address of the button's own record, which lasts only as long as
        // the button; a receiver that keeps the item must copy it.
        if (inside && m_parent)
            m_parent->SendMsg(this, kMsgItemLink, m_id, m_data, reinterpret_cast<intptr_t>(&m_item), 0);
        Invalidate();
        return;
    }
    if (m_item.m_isIdentified)
        InsertItemLinkAtFocus(m_item);
}

void InsertItemLinkAtFocus(const CItemRecord& item) {
    UIWindow* focus = g_windowMgr.GetFocus();
    if (!focus)
        return;
    switch (focus->m_id) {
    case kCtlNpcTextInput:
    case kCtlMailBody:
        // UIItemLinkHost is not a base of UIWindow, so this cast works only when the parent's
        // class derives from both.
        if (auto* host = dynamic_cast<UIItemLinkHost*>(focus->m_parent))
            host->InsertItemLink(item);
        break;
    case kCtlWhisperInput:
    case kCtlChatRoomInput:
        if (auto* chat = dynamic_cast<UIChatEditCtrl*>(focus))
            chat->InsertItemLink(item);
        break;
    case kCtlChatInput:
        // The chat window's history boxes share the input's id: take its input, not the first
        // control of that id.
        if (auto* window = dynamic_cast<UINewChatWnd*>(g_windowMgr.GetWindow(WID_CHAT)))
            if (window->m_chatEdit)
                window->m_chatEdit->InsertItemLink(item);
        break;
    default:
        break;
    }
}

void UIItemTagButton::OnMouseHover(int x, int y) {
    if (m_caption != "<" + m_toolTip + ">")
        UIButton::OnMouseHover(x, y);
}

// ---- the tag control ---------------------------------------------------------------------------

UIItemTagCtrl::UIItemTagCtrl() {
    // Never created as a window: a bitmap of its own only to measure texts with.
    UIWindow::Resize(1, 15);
}

UIItemTagCtrl::~UIItemTagCtrl() {
    // The kinds clear their own tags; the kind's removal is gone by now, so what is left (none,
    // normally) is dropped here.
    for (ItemTagEntry& e : m_tags)
        DropButton(e.button);
}

std::string UIItemTagCtrl::EncodeBase62(int value) { return CTagCodec::EncodeBase62(value); }

void UIItemTagCtrl::DropButton(UIItemTagButton* button) {
    if (!button)
        return;
    // The button leaves the window that holds it, wherever the focus has gone since.
    if (button->m_parent)
        button->m_parent->RemoveChild(button, true);
    else
        delete button;
}

void UIItemTagCtrl::OnTagAdded(UIItemTagButton* button) {
    // With nothing focused the button stays without a parent, and DropButton later deletes it
    // directly.
    if (UIWindow* focus = g_windowMgr.GetFocus())
        focus->AddChild(button);
}

void UIItemTagCtrl::SetSourceText(const std::string& text, int width) {
    // A caller may pass m_rawText itself to change just the width; the copy is then skipped.
    if (&text != &m_rawText)
        m_rawText = text;
    m_linkWidth = width;
}

std::string UIItemTagCtrl::CutName(const std::string& name) {
    std::string cut;
    // With a link width of 200 the name is cut to fit 100, and the two brackets come on top of
    // that.
    FitTextToWidthW(cut, name.c_str(), m_linkWidth / 2);
    return cut;
}

std::string UIItemTagCtrl::MakeLinkText(const std::string& name) {
    m_rawText += "<" + CutName(name) + ">";
    return m_rawText;
}

bool UIItemTagCtrl::AcceptFor(UIEditCtrl* target, const std::string& name, int width) {
    // A refusal here leaves the raw text and the link width untouched.
    if (m_tags.size() >= kMaxTags || !target)
        return false;
    m_linkWidth = width;
    // From here on m_rawText is already replaced, even if the length test below answers false. The
    // test counts bytes, brackets included: with a maximum of 50, 40 bytes of text accept a
    // 10-byte caption but not an 11-byte one.
    m_rawText = std::string(target->GetText()) + "<" + CutName(name) + ">";
    return static_cast<int>(m_rawText.size()) <= target->m_maxLength;
}

void UIItemTagCtrl::AddItemTag(const CItemRecord& item, uint32_t colour) {
    const std::string full = item.GetDisplayName();
    const std::string caption = "<" + CutName(full) + ">";
    auto* button = new UIItemTagButton();
    button->SetText(caption.c_str(), colour, 0, 12, 0, 0);
    button->SetToolTip(("<" + full + ">").c_str());
    button->m_id = kTagButtonId;
    button->Move(0, 0);
    button->m_item.Assign(item);
    OnTagAdded(button);
    ItemTagEntry entry;
    entry.button = button;
    entry.key = EncodeBase62(item.GetItemId());
    entry.name = full;
    entry.code = CTagCodec::EncodeItemLinkPayload(item);
    // The entry goes to the end with order 0, wherever its caption stands in the text.
    // m_lastTagCount is not touched, so when the list's size differs from it the next
    // BuildDisplayText sorts the entries.
    m_tags.push_back(std::move(entry));
}

void UIItemTagCtrl::ClearTags() {
    // OnTagRemoved is pure virtual in this class, so each kind's destructor calls ClearTags while
    // its own override can still run.
    for (ItemTagEntry& e : m_tags)
        OnTagRemoved(e.button);
    m_tags.clear();
}

// Puts the entries in the order of their captions. For the text "<Potion> <Sword>" and the entries
// Sword, Potion, the first bracket pair takes Potion as order 0 and the second takes Sword as
// order 1.
void UIItemTagCtrl::SyncTagOrder() {
    std::list<ItemTagEntry> ordered;
    size_t pos = 0;
    for (;;) {
        const size_t lt = m_rawText.find('<', pos);
        if (lt == std::string::npos)
            break;
        const size_t gt = m_rawText.find('>', lt);
        if (gt == std::string::npos)
            break; // no later "<" has a ">" after it either
        const std::string candidate = m_rawText.substr(lt, gt - lt + 1);
        pos = gt + 1;
        for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
            // Containment is enough, because the candidate starts at the first "<" found: in
            // "<a<Sword>" the whole string is the candidate and still belongs to Sword.
            if (candidate.find(CutName(it->name)) == std::string::npos)
                continue;
            it->order = static_cast<int32_t>(ordered.size());
            // Splicing moves the list node itself, so the button keeps one owner and a second link
            // of the same name has to take another entry.
            ordered.splice(ordered.end(), m_tags, it);
            break;
        }
    }
    // By now m_tags holds just the entries no caption claimed. They must be cleared before the
    // swap, or their buttons would stay behind.
    ClearTags();
    m_tags.swap(ordered);
    m_lastTagCount = static_cast<int32_t>(m_tags.size());
}

int UIItemTagCtrl::RuleCaret() {
    // The caret is read from the shared input object, so it means something here only while the
    // target edit has the focus. A result of 0 or more also tells callers that g_language and the
    // target exist.
    UIEditCtrl* target = TargetEdit();
    if (!g_language || !target || g_windowMgr.GetFocus() != target || !CaretRulesApply())
        return -1;
    int caret = 0;
    g_language->GetSelection(nullptr, &caret);
    return caret;
}

// An entry goes when its cut name is nowhere in the text, or when a copy of the name has lost one
// bracket and the caret stands where that bracket was. Otherwise it stays. After a true answer the
// iterator is invalid.
bool UIItemTagCtrl::CheckTagText(std::list<ItemTagEntry>::iterator entry) {
    const std::string name = CutName(entry->name);
    const size_t m = name.size();
    const std::string& raw = m_rawText;
    size_t p = name.empty() ? std::string::npos : raw.find(name);
    auto remove = [&] {
        OnTagRemoved(entry->button);
        m_tags.erase(entry);
        return true;
    };
    if (p == std::string::npos)
        return remove();
    const int caret = RuleCaret();
    int intact = 0;
    for (; p != std::string::npos; p = raw.find(name, p + 1)) {
        const bool open = p > 0 && raw[p - 1] == '<';
        const bool close = p + m < raw.size() && raw[p + m] == '>';
        if (open && close) {
            // The order is the entry's place among all links, not among those of its name. Order 0
            // is settled by the first intact copy; a later entry looks further, so damaged copies
            // behind it are still seen.
            if (++intact > entry->order)
                return false;
            continue;
        }
        // The name without brackets on either side is ordinary typed text and is left alone.
        if (!open && !close)
            continue;
        // In "a<Sword" the name starts at 2 and is 5 long, so after its ">" is deleted the caret
        // is at 7. The cut runs from 1 to 7 and leaves "a".
        const bool nextToCaret = open ? caret == static_cast<int>(p + m) : caret == static_cast<int>(p);
        if (caret >= 0 && nextToCaret) {
            // The other bracket was just deleted: the name and the surviving bracket go too.
            const size_t from = open ? p - 1 : p;
            const size_t to = close ? p + m + 1 : p + m;
            const std::string next = raw.substr(0, from) + raw.substr(to);
            // The input object takes the whole new text at once, so it is emptied first. m_rawText
            // keeps the old text.
            g_language->ResetInput();
            g_language->InsertText(next.c_str());
            return remove();
        }
        if (entry->order == 0)
            return false;
    }
    return false;
}

int UIItemTagCtrl::GetVisibleTextBefore(std::string& segment, const std::string& before) {
    UIWindow* focus = g_windowMgr.GetFocus();
    if (!focus)
        return 0;
    int s = 0;
    switch (focus->m_id) {
    case kCtlWhisperInput:
    case kCtlNpcTextInput:
    case kCtlChatInput:
    case kCtlChatRoomInput:
        if (auto* edit = dynamic_cast<UIEditCtrl*>(focus))
            s = std::max(edit->m_scrollOffset, 0);
        break;
    default:
        break;
    }
    // When the text before the link is shorter than the scroll offset the segment stays as it came
    // in, and BuildDisplayText parks the button by its hint.
    if (before.size() >= static_cast<size_t>(s))
        segment = before.substr(static_cast<size_t>(s));
    return s;
}

void UIItemTagCtrl::BuildDisplayText() {
    m_convertedText.clear();
    // Sorting runs only when the number of entries has changed, and it must precede the loop,
    // which walks the text once from left to right.
    if (static_cast<int32_t>(m_tags.size()) != m_lastTagCount)
        SyncTagOrder();
    std::string rest = m_rawText;
    std::string before;
    for (auto it = m_tags.begin(); it != m_tags.end();) {
        // The iterator moves on first, because CheckTagText may erase this entry.
        auto entry = it++;
        // After a removal the input may hold a new text while rest still comes from the old one,
        // so the pass stops and the remainder is appended unconverted.
        if (CheckTagText(entry))
            break;
        const std::string cut = CutName(entry->name);
        const std::string link = "<" + cut + ">";
        // Searching only behind the previous link gives two links of the same name a caption each.
        const size_t at = rest.find(link);
        if (at == std::string::npos)
            continue;
        std::string segment = rest.substr(0, at);
        before += segment;
        const int s = GetVisibleTextBefore(segment, before);
        // With 12 bytes before the link and a scroll offset of 15 the link starts left of the
        // visible part, so the hint of 1000 sends the button far to the right.
        const int xHint = (s != 0 && before.size() <= static_cast<size_t>(s)) ? 1000 : 0;
        OnTagHook(entry->button, segment, xHint);
        const int caret = RuleCaret();
        if (caret >= 0) {
            // A caret that steps into a link is carried over it in the direction it came from.
            const int p = static_cast<int>(before.size());
            const int n = static_cast<int>(cut.size());
            // For a link at 3 with a 5-byte name, the inside positions are 4 to 9. A caret at 4 or
            // 5 jumps to the end at 10, one at 6 to 9 back to 3.
            if (p < caret && caret < p + n + 2) {
                const int to = caret < p + n / 2 + 1 ? p + n + 2 : p;
                g_language->SetSelection(to, to);
            }
        }
        m_convertedText += rest.substr(0, at) + tags::kItemL + entry->code + tags::kItemLEnd;
        rest = rest.substr(at + link.size());
        before += link;
    }
    m_convertedText += rest;
}

// ---- chat --------------------------------------------------------------------------------------

UIItemTagOnChat::~UIItemTagOnChat() { ClearTags(); }

UIEditCtrl* UIItemTagOnChat::TargetEdit() {
    UIEditCtrl* focus = FocusedEdit();
    if (focus && (focus->m_id == kCtlWhisperInput || focus->m_id == kCtlChatRoomInput ||
                  focus->m_id == kCtlChatInput || g_windowMgr.IsChatInputFocused()))
        return focus;
    return nullptr;
}

bool UIItemTagOnChat::AcceptTag(const std::string& name, int width) {
    UIWindow* focus = g_windowMgr.GetFocus();
    const bool accepted = (focus && (focus->m_id == kCtlWhisperInput || focus->m_id == kCtlChatRoomInput)) ||
                          g_windowMgr.m_chatMode;
    // Losing the chat focus drops the links already held as well, while a refusal by AcceptFor
    // keeps them.
    if (!accepted) {
        ClearTags();
        return false;
    }
    return AcceptFor(FocusedEdit(), name, width);
}

void UIItemTagOnChat::OnTagRemoved(UIItemTagButton* button) { DropButton(button); }

void UIItemTagOnChat::OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) {
    UIWindow* focus = g_windowMgr.GetFocus();
    if (!focus)
        return;
    auto* edit = dynamic_cast<UIEditCtrl*>(focus);
    const int y = (edit ? edit->m_textY : 0) - 1;
    const int x =
        xHint != 0 ? xHint : GetTextWidth(before.c_str(), static_cast<int>(before.size()), 0, 12, 0) + 2;
    button->Move(x, y);
}

// ---- mail --------------------------------------------------------------------------------------

UIItemTagOnMail::~UIItemTagOnMail() { ClearTags(); }

// The body is found by window and control id, so links can be accepted without the focus; the
// caret rules still need it.
UIEditCtrl* UIItemTagOnMail::TargetEdit() { return EditIn(kWndZizozCompose, kCtlMailBody); }

bool UIItemTagOnMail::AcceptTag(const std::string& name, int width) {
    return AcceptFor(TargetEdit(), name, width);
}

void UIItemTagOnMail::OnTagAdded(UIItemTagButton* button) {
    if (UIWindow* mail = g_windowMgr.GetWindow(kWndZizozCompose))
        mail->AddChild(button);
}

void UIItemTagOnMail::OnTagRemoved(UIItemTagButton* button) { DropButton(button); }

void UIItemTagOnMail::OnTagHook(UIItemTagButton* button, const std::string& before, int) {
    UIEditCtrl* body = TargetEdit();
    if (!g_windowMgr.GetWindow(kWndZizozCompose) || !body)
        return;
    // The body's lines are laid out behind the charset tag; the text before the link is not.
    const std::string tagged =
        (g_language ? std::string(g_language->GetCharsetTag(false)) : std::string()) + before;
    std::string rest = tagged;
    int sum = 0;
    size_t line = 0;
    while (line < m_lines.size() && !m_lines[line].empty() && rest.size() >= m_lines[line].size()) {
        const std::string& l = m_lines[line];
        sum += GetTextWidth(l.c_str(), static_cast<int>(l.size()), 0, 12, 0);
        rest = rest.substr(l.size());
        ++line;
    }
    const int d = GetTextWidth(tagged.c_str(), static_cast<int>(tagged.size()), 0, 12, 0);
    // The body's own first visible line and line height; a single-line body has the default.
    int first = 0, lineHeight = UIEditCtrl3::kDefaultLineHeight;
    if (auto* multi = dynamic_cast<UIEditCtrl3*>(body)) {
        first = multi->m_firstVisibleLine;
        lineHeight = multi->m_lineHeight;
    }
    // Only whole rows count: a height of 50 with lines of 15 gives 3. Zero rows park the button
    // outside the view.
    const int rows = lineHeight > 0 ? body->m_h / lineHeight : 0;
    const int index = static_cast<int>(line);
    if (index < first || index >= first + rows)
        button->Move(1000, 1000);
    else
        button->Move(body->m_x + d - sum + 2, (index - first) * lineHeight + body->m_y);
}

// ---- NPC text input ----------------------------------------------------------------------------

UIItemTagOnMegaPhone::~UIItemTagOnMegaPhone() { ClearTags(); }

UIEditCtrl* UIItemTagOnMegaPhone::TargetEdit() { return EditIn(kWndNpcTextEditDialog, kCtlNpcTextInput); }

bool UIItemTagOnMegaPhone::AcceptTag(const std::string& name, int width) {
    if (!AcceptFor(TargetEdit(), name, width))
        return false;
    // This must follow AcceptFor, which sets the link width CutName uses. OnTagHook needs the
    // pixel width to see whether a link still fits.
    const std::string link = "<" + CutName(name) + ">";
    m_linkPixelWidth = GetStringPrefixWidth(link.c_str(), static_cast<int>(link.size()));
    return true;
}

void UIItemTagOnMegaPhone::OnTagAdded(UIItemTagButton* button) {
    if (UIWindow* dialog = g_windowMgr.GetWindow(kWndNpcTextEditDialog))
        dialog->AddChild(button);
}

void UIItemTagOnMegaPhone::OnTagRemoved(UIItemTagButton* button) { DropButton(button); }

void UIItemTagOnMegaPhone::OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) {
    UIEditCtrl* edit = TargetEdit();
    if (!g_windowMgr.GetWindow(kWndNpcTextEditDialog) || !edit)
        return;
    const int w = GetStringPrefixWidth(before.c_str(), static_cast<int>(before.size()));
    int x;
    // In an edit 200 wide, 150 of text and a link of 60 do not fit, so the button is parked at
    // 1000.
    if (edit->m_w < w + m_linkPixelWidth)
        x = 1000;
    else
        x = xHint != 0 ? xHint : edit->m_x + w + 2;
    button->Move(x, edit->m_y + 1);
}

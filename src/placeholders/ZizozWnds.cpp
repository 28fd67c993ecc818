/*
 * Lets the compose window hold item links in its body text. InsertInto writes a link into the edit
 * and registers the item with a tag control made on first use; Convert hands the text back to that
 * control at each draw and deletes it once no link is left.
 */
#include "placeholders/ZizozWnds.h"

#include "ui/controls/UIEditCtrl3.h"

namespace stand_in {
namespace {
constexpr uint32_t kMailLinkColour = 0xD630A9;

/// Steps 1 to 3 of the link contract for an edit set through SetText.
template <class TagCtrl>
void InsertInto(TagCtrl*& tagCtrl, UIEditCtrl* edit, const CItemRecord& item, uint32_t colour) {
    if (!edit)
        return;
    if (!tagCtrl)
        tagCtrl = new TagCtrl();
    const std::string name = item.GetDisplayName();
    // A refused tag leaves the text unchanged; a control made just above stays until the next
    // draw.
    if (!tagCtrl->AcceptTag(name, edit->m_w))
        return;
    tagCtrl->SetSourceText(edit->GetText(), edit->m_w);
    edit->SetText(tagCtrl->MakeLinkText(name).c_str());
    edit->MoveCaretToEnd();
    tagCtrl->AddItemTag(item, colour);
}

/// Step 4: the conversion at each draw; the tag control goes with its last link.
template <class TagCtrl> void Convert(TagCtrl*& tagCtrl, UIEditCtrl* edit) {
    if (!tagCtrl || !edit)
        return;
    tagCtrl->SetSourceText(edit->GetText(), edit->m_w);
    tagCtrl->BuildDisplayText();
    if (tagCtrl->m_lastTagCount == 0) {
        delete tagCtrl;
        tagCtrl = nullptr;
    }
}
} // namespace

UIZizozComposeWnd::~UIZizozComposeWnd() { delete m_tagCtrl; }

void UIZizozComposeWnd::OnCreate(int cx, int cy) {
    UIPlaceholderFrameWnd::OnCreate(cx, cy);
    m_body = new UIEditCtrl3();
    m_body->m_id = 468;
    m_body->m_noScroll = 1;
    m_body->Create(cx - 20, cy - 60);
    m_body->Move(10, 30);
    AddChild(m_body);
}

void UIZizozComposeWnd::OnDraw() {
    UIPlaceholderFrameWnd::OnDraw();
    // The lines must be handed over before Convert, which may delete the control and null the
    // member.
    if (m_tagCtrl && m_body)
        m_tagCtrl->SetLines(m_body->m_wrappedLines);
    Convert(m_tagCtrl, m_body);
}

void UIZizozComposeWnd::AddItemLink(const CItemRecord& item) {
    InsertInto(m_tagCtrl, m_body, item, kMailLinkColour);
}

} // namespace stand_in

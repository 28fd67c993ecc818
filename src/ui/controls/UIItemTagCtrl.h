#pragma once
/// Item links inside an edit line: the tag control keeps the links of its host edit, deletes a
/// link as one unit when one of its brackets goes, keeps the caret out of link names, lays a
/// button over each link and converts the text into its sent form ("<ITEML>" payload "</ITEML>").
/// The tag button stands over one link and holds a copy of the linked item.
#include "data/tables/ItemRecord.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UITextButton.h"

#include <cstdint>
#include <list>
#include <string>

/// Puts a link to the item into the edit that has the keyboard focus, chosen by its control id:
/// the whisper and chat-room inputs (467, 471), the mail body (468), the NPC text input (469) and
/// the main chat input (470). Other focused controls take nothing.
void InsertItemLinkAtFocus(const CItemRecord& item);

class UIItemTagButton : public UITextButton {
  public:
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    std::string GetCaption() const { return m_caption; }

    CItemRecord m_item;
    /// The button's x within its display line and that line (chat boxes and multi-line edits).
    int32_t m_xOffset = 0;
    int32_t m_lineIndex = 0;
    /// The character id of the item's creator, kept while the caption holds the placeholder name.
    uint32_t m_creatorId = 0;
};

/// One link of a tag control.
struct ItemTagEntry {
    UIItemTagButton* button = nullptr;
    std::string key;  ///< base-62 item id
    std::string name; ///< the item's full display name
    std::string code; ///< the payload
    int32_t order = 0;
};

/// Never placed in the window tree nor drawn: a helper object of its host edit.
class UIItemTagCtrl : public UIEditCtrl {
  public:
    /// Links a control holds at most.
    static constexpr size_t kMaxTags = 3;
    static constexpr int kTagButtonId = 441;

    UIItemTagCtrl();
    ~UIItemTagCtrl() override;

    // ---- slots 51 to 54 ----
    // A tag control is always one of its hosts' kinds (chat, mail, NPC text), which decide what
    // a link may be, where its button lives and where it stands; only the adoption is shared.
    virtual bool AcceptTag(const std::string& name, int width) = 0;
    virtual void OnTagAdded(UIItemTagButton* button);
    virtual void OnTagRemoved(UIItemTagButton* button) = 0;
    virtual void OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) = 0;

    void SetSourceText(const std::string& text, int width);
    /// Appends the link caption of a name to the raw text; the whole raw text.
    std::string MakeLinkText(const std::string& name);
    void AddItemTag(const CItemRecord& item, uint32_t colour);
    /// Re-orders, checks, converts, places the buttons and keeps the caret out of link names.
    void BuildDisplayText();
    void ClearTags();
    static std::string EncodeBase62(int value);

    int32_t m_lastTagCount = 0;
    std::list<ItemTagEntry> m_tags;
    std::string m_rawText;
    std::string m_convertedText;
    int32_t m_linkWidth = 0;

  protected:
    /// The edit the links go into: it decides the length limit, and the caret rules apply only
    /// while it has the focus.
    virtual UIEditCtrl* TargetEdit() = 0;
    /// Common part of AcceptTag: at most three links, and the text with the new caption must fit.
    bool AcceptFor(UIEditCtrl* target, const std::string& name, int width);
    std::string CutName(const std::string& name);
    void SyncTagOrder();
    /// True when the entry was removed (its text gone, or a bracket deleted next to the caret).
    bool CheckTagText(std::list<ItemTagEntry>::iterator entry);
    /// The focused edit's scroll offset for the chat inputs (ids 467, 469, 470, 471), else 0;
    /// with a focus, the segment becomes the visible part of the text before the link.
    int GetVisibleTextBefore(std::string& segment, const std::string& before);
    /// The caret of the text input object when the caret rules apply; -1 when they do not.
    int RuleCaret();
    /// Removes and deletes a button from the window that holds it.
    static void DropButton(UIItemTagButton* button);
};

/// A window that takes item links into its own edit (the mail compose window's body, the NPC
/// text input dialog's line): Shift+click on a link button links the item again there.
class UIItemLinkHost {
  public:
    virtual ~UIItemLinkHost() = default;
    virtual void InsertItemLink(const CItemRecord& item) = 0;
};

/// Chat, whisper and chat-room lines.
class UIItemTagOnChat : public UIItemTagCtrl {
  public:
    ~UIItemTagOnChat() override;
    bool AcceptTag(const std::string& name, int width) override;
    void OnTagRemoved(UIItemTagButton* button) override;
    void OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) override;

  protected:
    UIEditCtrl* TargetEdit() override;
};

/// The multi-line mail body.
class UIItemTagOnMail : public UIItemTagCtrl {
  public:
    ~UIItemTagOnMail() override;
    bool AcceptTag(const std::string& name, int width) override;
    void OnTagAdded(UIItemTagButton* button) override;
    void OnTagRemoved(UIItemTagButton* button) override;
    void OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) override;
    void SetLines(const std::vector<std::string>& lines) { m_lines = lines; }

    std::vector<std::string> m_lines;

  protected:
    UIEditCtrl* TargetEdit() override;
};

/// The NPC text input dialog.
class UIItemTagOnMegaPhone : public UIItemTagCtrl {
  public:
    ~UIItemTagOnMegaPhone() override;
    bool AcceptTag(const std::string& name, int width) override;
    void OnTagAdded(UIItemTagButton* button) override;
    void OnTagRemoved(UIItemTagButton* button) override;
    void OnTagHook(UIItemTagButton* button, const std::string& before, int xHint) override;

    int32_t m_linkPixelWidth = 0;

  protected:
    UIEditCtrl* TargetEdit() override;
};

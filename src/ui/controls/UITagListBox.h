#pragma once
/// A list box for texts with navigation and item link spans: each span is shown as its display
/// text, lines are laid out to a byte budget without breaking inside a span, and a tag button over
/// each display text starts a route or shows the item.
#include "ui/controls/UIListBox.h"
#include "ui/controls/UITextButton.h"

#include "data/tables/ItemRecord.h"

#include <cstdint>
#include <string>
#include <vector>

/// One kind of link span the tag list box recognises.
class CTagPrototype {
  public:
    CTagPrototype(int32_t kindId, std::string opening, std::string closing)
        : m_kindId(kindId), m_opening(std::move(opening)), m_closing(std::move(closing)) {}
    virtual ~CTagPrototype() = default;
    CTagPrototype(const CTagPrototype&) = default;
    CTagPrototype& operator=(const CTagPrototype&) = default;

    int32_t m_kindId;
    std::string m_opening;
    std::string m_closing;
};

/// NAVI, ITEM and ITEML, in that order.
void BuildTagPrototypes(std::vector<CTagPrototype>& out);
/// Built during static initialisation and never changed afterwards.
extern std::vector<CTagPrototype> g_tagPrototypes;

/// One span found in a text: the prototype row, the byte offset of its opening tag, and the
/// span from its opening tag through its closing tag.
struct STagString {
    virtual ~STagString() = default;
    STagString(int32_t row, int32_t position, std::string span)
        : m_row(row), m_position(position), m_span(std::move(span)) {}
    STagString(const STagString&) = default;
    STagString& operator=(const STagString&) = default;

    int32_t m_row;
    int32_t m_position;
    std::string m_span;
};
/// The spans of every prototype row in a text. A row's closing tag is looked for after its
/// opening tag; an opening tag without one ends that row's search.
std::vector<STagString> FindTagSpans(const std::string& text);
/// The bytes of the next line of at most `limit` visible bytes: a line feed ends a line after it,
/// colour codes and recognised pipe tags take no budget. -1 for null; 0 when not one character
/// fits the budget.
int MeasureLineBytes(const char* p, int remaining, int limit);

/// A tag's button: the item an ITEM or ITEML tag names, or the arguments of a NAVI tag.
class UITagButton : public UITextButton {
  public:
    UITagButton() { m_item.Clear(); }
    void AddArg(const std::string& arg) { m_args.push_back(arg); }
    /// The argument of index i, or an empty text past the last.
    std::string GetArg(int i) const;
    int GetArgCount() const { return static_cast<int>(m_args.size()); }
    /// With Shift held, offers an identified item to the focused window (message 148); else the
    /// text button's release.
    void OnLBtnUp(int x, int y) override;

    CItemRecord m_item;
    std::vector<std::string> m_args;
};

class UITagListBox : public UIListBox {
  public:
    /// One tag of the shown text: its kind, the byte range of its display text in the shown text,
    /// the display text and the payload.
    struct STagInfoV2 {
        virtual ~STagInfoV2() = default;
        STagInfoV2(int32_t kindId, int32_t start, int32_t end, std::string display, std::string payload)
            : m_kindId(kindId), m_start(start), m_end(end), m_display(std::move(display)),
              m_payload(std::move(payload)) {}
        STagInfoV2(const STagInfoV2&) = default;
        STagInfoV2& operator=(const STagInfoV2&) = default;

        int32_t m_kindId;
        int32_t m_start;
        int32_t m_end;
        std::string m_display;
        std::string m_payload;
    };

    UITagListBox();
    ~UITagListBox() override;

    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnLBtnDblClk(int, int) override {}
    void OnLBtnUp(int, int) override {}
    /// 7 to 12 scroll and place the buttons; 18 and 19 scroll a line; 29 adds a text (a = text,
    /// b = mode: the byte limit, 0 for 35, 138 for plain outlined lines; c = scroll-bar reserve;
    /// d = wrap to pixels); 98 runs a tag button's click.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;
    void AddItem(const char* text) override;
    void ClearItems() override;

    /// 0x00BBGGRR.
    void SetBackColor(uint32_t colour);
    /// The text up to its first zero byte, laid out in lines of `limit` visible bytes.
    void AddTaggedText(const std::string& text, int limit);
    /// The shown text and its tags.
    static std::string ParseTaggedText(const std::string& text, std::vector<STagInfoV2>& tags);
    /// The display text and payload of a span of a prototype row (both empty when the span is
    /// malformed).
    static void SplitTagSpan(const std::string& span, int row, std::string& display, std::string& payload);
    /// The identified name of an item id, empty without one.
    static std::string GetItemLinkName(int itemId);
    /// The first n bytes of a line without the colour codes and pipe tags among them.
    static std::string VisiblePrefix(const std::string& line, int n);

    std::vector<UITagButton*> m_tagButtons;

  private:
    void OnTextMessage(const char* text, int mode, int reserve, int wrap);
    void LayoutLines(const std::string& shown, const std::vector<STagInfoV2>& tags, int limit);
    void CreateTagButton(const STagInfoV2& tag, int linesAdded);
    void LocateTag(int start, int linesAdded, int* line, int* x);
    static void SetTagButtonData(UITagButton* button, const std::string& payload, int kindId);
    void RepositionTagButtons();
    void OnTagClick(int kindId, UITagButton* button);
};

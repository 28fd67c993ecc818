/*
 * Swaps the item link spans of a text for readable captions, working from left to right.
 * ExpandItemLinks drives the walk: each FindItemLinkSpan call consumes one closing tag and updates
 * the shared position and rest, and the text between the copied and current positions is carried
 * over unchanged. A trial decode through CTagCodec decides whether a span counts as a link.
 */
#include "ui/markup/ItemLinkText.h"

#include "data/tables/ItemRecord.h"
#include "ui/UIWindow.h"
#include "ui/markup/TagCodec.h"
#include "ui/markup/TagNames.h"

#include <cstring>

bool DecodeItemLinkName(const std::string& payload, std::string* name) {
    ItemLinkFields fields;
    CTagCodec::DecodeItemLinkPayload(payload, fields);
    CItemRecord item;
    if (!CTagCodec::BuildItemFromLinkPayload(fields, item))
        return false;
    if (name)
        *name = item.GetDisplayName();
    return true;
}

std::string MakeItemLinkCaption(UIWindow* window, const std::string& name) {
    std::string cut;
    window->FitTextToWidthW(cut, name.c_str(), window->m_w / 2);
    return "<" + cut + ">";
}

bool FindItemLinkSpan(std::string& rest, std::string& payload, size_t& position, const std::string& text) {
    const size_t openLen = std::strlen(tags::kItemL), closeLen = std::strlen(tags::kItemLEnd);
    const size_t close = rest.find(tags::kItemLEnd);
    if (close == std::string::npos)
        return false;
    // Searching backwards from the closing tag pairs it with the nearest opening one, so in
    // "<ITEML><ITEML>P</ITEML>" the payload is P and the first tag stays outside the span.
    const size_t open = rest.rfind(tags::kItemL, close);
    payload.clear();
    if (open == std::string::npos || open + openLen > close) {
        // A stray closing tag: passed over, it stays in the text.
        position += close + closeLen;
        rest = text.substr(std::min(position, text.size()));
        return true;
    }
    const size_t spanEnd = position + close + closeLen;
    payload = rest.substr(open + openLen, close - open - openLen);
    if (!DecodeItemLinkName(payload, nullptr)) {
        position = spanEnd;
    } else {
        position += open;
    }
    rest = text.substr(spanEnd);
    return true;
}

std::string ExpandItemLinks(UIWindow* window, const std::string& text) {
    if (text.find(tags::kItemL) == std::string::npos)
        return text;
    std::string out, rest = text, payload, name;
    size_t position = 0, copied = 0;
    while (FindItemLinkSpan(rest, payload, position, text)) {
        out.append(text, copied, position - copied);
        if (!payload.empty() && DecodeItemLinkName(payload, &name)) {
            out += MakeItemLinkCaption(window, name);
            // For a decoded span, position stands at the opening tag but rest already begins after
            // the span, so the difference in length gives the span's end: for
            // "ab<ITEML>P</ITEML>c" that is 19 - 1 = 18.
            position = text.size() - rest.size();
        }
        copied = position;
    }
    out += rest;
    return out;
}

bool HasItemLinkTag(const std::string& text) {
    return text.find(tags::kItemL) != std::string::npos || text.find(tags::kItemLEnd) != std::string::npos;
}

bool HasNaviLinkTag(const std::string& text) {
    return text.find(tags::kNaviL) != std::string::npos || text.find(tags::kNaviLEnd) != std::string::npos;
}

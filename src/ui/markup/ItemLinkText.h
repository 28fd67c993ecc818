#pragma once
/// Item links of received texts turned back into items: each decodable "<ITEML>" span is shown as
/// the item's display name in angle brackets, cut to half the showing window's width.
#include <string>

class UIWindow;

/// Decodes a payload into an empty record; on success the record's display name and true.
bool DecodeItemLinkName(const std::string& payload, std::string* name);
/// "<" + the name cut to half the window's width + ">".
std::string MakeItemLinkCaption(UIWindow* window, const std::string& name);
/// The next span at or after `position` of the full text. `rest` is the full text from
/// `position`; on return `position` stands at a decodable span's "<ITEML>" (rest after the
/// span), or past an undecodable span or a stray closing tag (rest from there). False when no
/// closing tag is left.
bool FindItemLinkSpan(std::string& rest, std::string& payload, size_t& position, const std::string& text);
/// The text with every decodable span replaced by its caption; undecodable spans and stray tags
/// stay as they are.
std::string ExpandItemLinks(UIWindow* window, const std::string& text);
/// True when the text holds "<ITEML>" or "</ITEML>".
bool HasItemLinkTag(const std::string& text);
/// True when the text holds "<NAVIL>" or "</NAVIL>".
bool HasNaviLinkTag(const std::string& text);

#pragma once
/// What a click on a link of each kind does: the one click table that the text viewers, the tag
/// list box and the chat controls share. Arguments are the comma-separated pieces of the link's
/// payload, numbered from 0.
#include <string>
#include <vector>

class CItemRecord;

/// The link kinds; a link button carries its kind as its control id.
enum LinkKindId {
    kLinkUrl = 414,
    kLinkNavi = 415,
    kLinkItem = 441,
    kLinkItemL = 478,
    kLinkTipbox = 494,
    kLinkQuest = 516,
};

/// The payload cut at every "," into pieces, empty ones included; an empty payload gives none.
std::vector<std::string> SplitLinkPayload(const std::string& payload);
/// A decimal argument as atoi reads it (0 when absent or empty), held to the int range.
int LinkArgInt(const std::vector<std::string>& args, size_t i);
/// The route flags of a NAVI flag code: 100 or more sets 1, then 10 or more sets 2, then any rest
/// above 0 sets 4.
int NaviFlagsFromCode(int code);

/// An ITEM link's item: identified, item id text = argument 0, type = argument 1, refine 0.
void FillItemFromLinkArgs(const std::vector<std::string>& args, CItemRecord& item);
/// Makes the item description window (12) and shows the item in it (the window copies it).
void ShowItemDescription(const CItemRecord& item);

/// A NAVI link: three arguments or fewer route with the defaults; more give the kind, the flag
/// code (-222: a search by text), the toggle and the target id.
void RunNaviLink(const std::vector<std::string>& args);
/// A URL link: the address opens in the embedded browser of the given size when it is not empty.
void RunUrlLink(const std::vector<std::string>& args);
/// A TIPBOX link: the tip box shows the tip.
void RunTipboxLink(const std::vector<std::string>& args);
/// A QUEST link: the quest window shows the quest.
void RunQuestLink(const std::vector<std::string>& args);
/// Message 98 from a link button of `kind` with its arguments: the table above. Links whose
/// required arguments are missing, and other kinds, do nothing.
void RunDataLink(int kind, const std::vector<std::string>& args);

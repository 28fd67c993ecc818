#pragma once
/// What the shop windows share: the money's word and mark by service, the player shops'
/// commission, thousands-comma texts, the red refusal lines and boxes, and the grid pieces the
/// two-list shops draw alike.
#include <cstdint>
#include <functional>
#include <list>
#include <string>

class CItemRecord;
struct CDragInfo;
class UIFrameWnd;
class UIItemBaseWnd;
class UIResizer;
class UIScrollBar;
class UIStaticText;
class UIWindow;

namespace shop {

/// The money a shop counts in: "Diru" and "Z", or the cash points' word and mark of the service.
struct Currency {
    std::string word;
    std::string mark;
};
Currency MoneyOf(bool cash);

/// The player shops' commission: 5 % of a unit price above 10,000,000, truncated; else 0.
int64_t Commission(int64_t price);
/// What a seller receives and what a buying store pays for one piece.
inline int64_t SellerReceives(int64_t price) { return price - Commission(price); }
inline int64_t BuyerPays(int64_t price) { return price + Commission(price); }

/// The value with thousands commas.
std::string Commas(int64_t value);

/// The dragged item as a record (index, count, both prices, type, identity, refine, cards,
/// options): the one conversion every drop target uses.
CItemRecord RecordFromDrag(const CDragInfo& drag);
/// count x price that applies, summed over a list in 64 bits.
int64_t Total(const std::list<CItemRecord>& list);

/// How many of `item` a purchase list may still take: its count, cut (with a red line) so that the
/// pieces of the same name in the list stay within 30,000.
int CutToSameItemLimit(const std::list<CItemRecord>& list, const CItemRecord& item);

/// The cash shops' remembered tab: the DWORD "CASH_CATEGORY" under the setup key's "\\Orbcoin"
/// sub-key, read as the signed number the tab was written as and held to 0..last (0 when the key
/// or the value is missing), so that a damaged value opens the first tab.
int ReadCashCategory(int last);
/// Stores the tab; nothing is written when the key cannot be made.
void WriteCashCategory(int category);

/// Opens the chat window and writes a line in red.
void RedLine(const std::string& text);
/// A modal box of the shops ("메시지", 280 x 120): button set 0 OK, 2 Yes/No; the button
/// pressed (164 for Yes).
int Box(const std::string& text, int buttonSet = 0);

/// A message to the current game mode; 0 without one.
intptr_t ModeMsg(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
/// Ends the drag (mode message 18).
void EndDrag();

/// The list windows' children.
UIStaticText* AddText(UIWindow& parent, int w, int x, int y, const char* text, bool shadow = false);
UIResizer* AddGrip(UIWindow& parent, int direction);
UIScrollBar* AddScrollBar(UIWindow& parent, int length);

/// Title bar, side strips over `bodyHeight`, the margins beside the cells and the button bar
/// (style 2 or 0): what the two-list shops draw under their rows.
void DrawListFrame(UIItemBaseWnd& w, int bodyHeight);
/// The colour-chip colour (column, row) as a window fill colour.
uint32_t Chip(int column, int row);

/// The one-column goods lists (the NPC shop's goods, the special shop's results): title bar,
/// frame, row strips and the grid's fill over the rows above `footerHeight` and
/// `cashLineHeight`; the fill reaches the full body in cash mode. False for a minimised window,
/// which shows nothing more.
bool DrawGoodsFrame(UIItemBaseWnd& w, int footerHeight, int cashLineHeight, bool cash);
/// Each shown entry: the selection bar, its icon (with its count when `withCount`), then
/// `drawTexts` with the entry and its cell's corner.
void DrawGoodsCells(UIItemBaseWnd& w, int selectedIndex, bool withCount,
                    const std::function<void(const CItemRecord&, int x, int y)>& drawTexts);
/// A left press on a goods list: the title bar drags the frame; the row under the point becomes
/// the selection; an icon starts a drag from the shop list (kind 3), a press beside the icons
/// shows the selected entry's description instead. Nothing but the selection during a replay.
void PressGoods(UIItemBaseWnd& w, int& selectedIndex, int x, int y);
/// A right press on a goods list: the description window with the entry under the point.
void DescribeGoodsAt(UIItemBaseWnd& w, int x, int y);
/// A goods list resized by its grip: the size snapped, one column of the rows above
/// `belowRows`, grip and scroll bar moved along. True when the size changed.
bool ResizeGoodsList(UIItemBaseWnd& w, int width, int height, int belowRows);

/// A price as a row shows it: " price word", or " price -> real price word" when the two differ.
std::string PriceText(const CItemRecord& item, const std::string& word);
/// The row's price right-aligned at the list's right edge, on the row whose cell starts at `y`.
void DrawRowPrice(UIItemBaseWnd& w, int y, const CItemRecord& item, const std::string& word);
/// The balloon of a counted entry: name, count, "pieces", price (or price -> real price) and the
/// money's word; with `withOptions`, the option count too (message 2759, or 2758 when the prices
/// differ).
std::string CountedPriceBalloon(const CItemRecord& item, const std::string& word, bool withOptions);

/// A left press on a list of rows: the title bar drags the frame; the row under the point
/// becomes the selection; a press beside the icons shows the selected entry's description (in
/// the description window made when `makeDescription`, else only in an open one). Returns the
/// entry to drag (under the icon, else the one described); empty during a replay.
CItemRecord PressRow(UIItemBaseWnd& w, int& selectedIndex, int x, int y, bool makeDescription);
/// A right press on a browsed shop's list: the description of the entry under the point; with
/// Alt held, the entry moves at once into the open `partnerId` as a drag of `dragKind`, where
/// `canMove`.
void DescribeOrMove(UIItemBaseWnd& w, int x, int y, int partnerId, int dragKind, bool canMove);
/// The total line and the two buttons of a list's bottom bar follow the window's size.
void PlaceTotalAndButtons(UIItemBaseWnd& w, UIStaticText* total);
/// A store's limit written into its text ("limit ... Diru", message 1735) at (12, `y`).
void ShowLimitText(UIStaticText* text, int limit, int y);

/// Milliseconds a placed shop has left at the current time, from when its time was set and what
/// was left then; 0 or less when it is over (no time given is 0).
int64_t RemainingMs(uint32_t start, int left);
/// The remaining time as days, hours, minutes and seconds (message 2927).
std::string TimeLeftText(int64_t ms);

/// Width 248, 280 or 312 and height 120 to 312 in steps of 32 from a grip's request.
int SnapShopWidth(int requested);
int SnapShopHeight(int requested);

} // namespace shop

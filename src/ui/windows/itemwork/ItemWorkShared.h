#pragma once
/// What the windows that work on chosen items share: an item's shown name with its option count,
/// the end of a drag, a name balloon over a window point and the item description window.
#include <cstdint>
#include <string>
#include <vector>

class CItemRecord;
class UIWindow;

namespace itemwork {

/// The item's full display name, and "name [n options]" (message 2600) for an identified item
/// with options; never longer than the 259 bytes a shown name may hold.
std::string NameWithOptions(UIWindow* window, const CItemRecord& item);
/// Ends the running drag of the game mode (message 18); nothing outside the game mode.
void EndItemDrag();
/// Shows a help balloon with the text at a point of the window (window coordinates).
void ShowBalloon(UIWindow& window, const std::string& text, int x, int y, uint32_t colour);
/// Opens the item description window on the item.
void DescribeItem(UIWindow* sender, const CItemRecord& item);
/// Sends a packet built by the caller to the map server.
void SendToMapServer(std::vector<uint8_t> packet);
/// Sends a packet that is its id alone, at the length the packet table gives it.
void SendIdOnly(uint16_t id);

} // namespace itemwork

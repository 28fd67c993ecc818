#pragma once
/// What the talk, request, trade, whisper and party windows share: answers to the current mode,
/// their layout records, and the state records they write and read back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class UIChatEditCtrl;
class UIResizer;
class UIWindow;
struct UIRectInfo;

namespace talk {

/// The current mode's answer; 0 without a mode.
intptr_t ToMode(int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0);
/// A layout record of exactly w x h lying wholly on the screen.
bool LayoutFits(const UIRectInfo& r, int w, int h);
/// A record at least minW x minH lying wholly on the screen stays; any other becomes minW x minH at
/// (x, y).
void KeepLayoutOnScreen(UIRectInfo& r, int minW, int minH, int x, int y);
/// The grip of the bottom-right corner that resizes a chat window, added to it.
UIResizer* AddCornerGrip(UIWindow* parent);
/// A resizable chat window's layout record (message 43 or its like): kept on the screen as
/// `KeepLayoutOnScreen` does, then the window takes its size and place. Returns the record.
UIRectInfo* TakeLayout(UIWindow& w, UIRectInfo* r, int minW, int minH, int x, int y);
/// The input line of a chat window: 70 bytes wide as the window less the grip's room, with the
/// keyboard focus, added to it.
UIChatEditCtrl* AddChatEdit(UIWindow* parent, int cx, int id);
/// The grip in the bottom-right corner and the input line along the bottom, after a resize.
void PlaceGripAndEdit(const UIWindow& w, UIResizer* grip, UIChatEditCtrl* edit);
/// Appends one state record of n payload bytes.
void AppendRecord(std::vector<uint8_t>& out, uint16_t type, const void* data = nullptr, size_t n = 0);
/// The text of a state record: at most 259 bytes, as the windows' 260-byte buffers held it, and
/// never past a zero byte.
std::string RecordText(const uint8_t* payload, uint32_t length);
/// Walks the block of a restore (message 123) that opens with a record of type `begin`: every
/// record after it, up to and including the first of type `end`, goes to `each` (type, payload,
/// length). Records before the block are passed over; the walk never leaves the bytes.
void ForEachInBlock(const uint8_t* data, size_t size, uint16_t begin, uint16_t end,
                    const std::function<void(uint16_t type, const uint8_t* payload, uint32_t length)>& each);

} // namespace talk

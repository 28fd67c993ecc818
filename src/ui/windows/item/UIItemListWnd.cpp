/*
 * Keeps an item list window in step with its layout record and frames or reads blocks of state
 * records. A layout message stores the record's pointer, validates the record and replays its size
 * as a grip request, so that a restored size takes the same snapping path as a drag. The record is
 * kept by pointer and handed on by StoreInfo later, so it has to stay alive while the window holds
 * it.
 */
#include "ui/windows/item/UIItemListWnd.h"

#include "ui/WindowMessages.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/frame/StateRecord.h"

#include <algorithm>
#include <cstring>

void UIItemListWnd::StoreInfo() { itemlist::StoreRect(m_layout, *this); }

std::vector<uint8_t> UIItemListWnd::SavedBlock(uint16_t begin, uint16_t end,
                                               const std::vector<uint8_t>& inner) {
    std::vector<uint8_t> out = MakeStateRecord(begin, nullptr, 0);
    AppendStateRecord(out, inner);
    AppendStateRecord(out, MakeStateRecord(end, nullptr, 0));
    return out;
}

bool UIItemListWnd::WalkSavedBlock(
    intptr_t data, intptr_t size, uint16_t begin, uint16_t otherBegin,
    const std::function<bool(uint16_t type, const uint8_t* payload, uint32_t length)>& each) {
    // A negative size becomes 0 here; cast straight to size_t, -1 would turn into a huge length
    // and the reader would run past the data.
    CStateRecordReader reader(reinterpret_cast<const uint8_t*>(data),
                              static_cast<size_t>(std::max<intptr_t>(size, 0)));
    SStateRecordHeader header;
    const uint8_t* payload = nullptr;
    if (!reader.Next(header, payload) || (header.type != begin && header.type != otherBegin))
        return false;
    while (reader.Next(header, payload))
        if (!each(header.type, payload, header.length))
            break;
    return true;
}

bool UIItemListWnd::ReadSavedBlock(
    intptr_t data, intptr_t size, uint16_t begin, uint16_t end,
    const std::function<void(uint16_t type, const uint8_t* payload, uint32_t length)>& each) {
    bool closed = false;
    // Passing `begin` twice leaves one accepted opening type. The end record stops the walk and is
    // not handed to `each`. If the records run out first, the result is false although `each` has
    // already seen them, so callers must be ready to discard what they gathered.
    WalkSavedBlock(data, size, begin, begin, [&](uint16_t type, const uint8_t* payload, uint32_t length) {
        if (type == end) {
            closed = true;
            return false;
        }
        if (each)
            each(type, payload, length);
        return true;
    });
    return closed;
}

bool UIItemListWnd::LimitFromRecord(const uint8_t* payload, uint32_t length, int32_t& limit) {
    // A limit record too short for its four bytes is passed over.
    if (length < sizeof limit)
        return false;
    std::memcpy(&limit, payload, sizeof limit);
    return true;
}

intptr_t UIItemListWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgGrip:
        if (a == m_grip)
            ResizeByGrip(static_cast<int>(b), static_cast<int>(c));
        return 0;
    case kMsgListChanged:
        Rebuild();
        return 0;
    case kMsgLayout:
        m_layout = reinterpret_cast<UIRectInfo*>(a);
        if (m_layout) {
            UIRectInfo::Validate(LayoutKind(), *m_layout, g_windowMgr.RectContext());
            SendMsg(this, kMsgGrip, m_grip, m_layout->w, m_layout->h, 0);
            Move(m_layout->x, m_layout->y);
        }
        return 0;
    default:
        return UIItemBaseWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

/*
 * Builds item names and carries out small requests for the item windows, keeping no state of its
 * own. The requests go to the program's shared objects: the game mode, the mode manager, the
 * window manager and the server connection. SendIdOnly builds its packet and passes it on through
 * SendToMapServer.
 */
#include "ui/windows/itemwork/ItemWorkShared.h"

#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "base/MsgFormat.h"
#include "data/tables/ItemRecord.h"
#include "data/tables/MsgString.h"
#include "mode/game/GameMode.h"
#include "mode/game/ModeMessages.h"
#include "net/Connection.h"
#include "ui/WindowIds.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/core/ItemNamePieces.h"

#include <algorithm>

namespace itemwork {

namespace {
constexpr size_t kNameBytes = 259;
constexpr int kMsgOptionName = 2600;
} // namespace

std::string NameWithOptions(UIWindow* window, const CItemRecord& item) {
    std::string name = SplitItemDisplayName(window, item, true, false).text;
    // An unidentified item keeps its plain name, so its options are not given away.
    if (item.m_isIdentified && item.m_optionCount != 0)
        name = FormatMsgText(GetMsgString(kMsgOptionName), {name, item.m_optionCount});
    if (name.size() > kNameBytes)
        name.resize(kNameBytes);
    return name;
}

void EndItemDrag() {
    if (CGameMode* mode = CurrentGameMode())
        mode->SendMsg(modemsg::kEndDrag, 0, 0, 0);
}

void ShowBalloon(UIWindow& window, const std::string& text, int x, int y, uint32_t colour) {
    if (text.empty() || !g_modeMgr.m_mode)
        return;
    // Converts the local copies of x and y in place; the balloon is placed in screen coordinates.
    window.LocalToScreen(&x, &y);
    g_modeMgr.m_mode->ShowHelpBalloon(text.c_str(), x, y, colour, 0);
}

void DescribeItem(UIWindow* sender, const CItemRecord& item) {
    if (UIWindow* desc = g_windowMgr.MakeWindow(kWndItemCollection))
        desc->SendMsg(sender, 24, reinterpret_cast<intptr_t>(&item), 0, 0, 0);
}

void SendToMapServer(std::vector<uint8_t> packet) {
    CVelConnection::GetInstance().SendPacket(static_cast<int>(packet.size()), packet.data());
}

void SendIdOnly(uint16_t id) {
    std::vector<uint8_t> packet = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    // Pads with zeros to the table's length. The minimum of 2 keeps the id whole if the table
    // gives 0 or 1.
    packet.resize(std::max<size_t>(CConnection::GetPacketSize(id), 2));
    SendToMapServer(std::move(packet));
}

} // namespace itemwork

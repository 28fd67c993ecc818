// The ten emotion shortcut texts kept in the machine's settings.
#include "state/GameStateChat.h"

#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"

namespace {
constexpr int kEmotionMessages[10] = {544, 545, 546, 547, 549, 550, 551, 552, 553, 554};
// The home table's words of those messages: a stored home word follows the service's table.
constexpr const char* kHomeWords[10] = {"/!",    "/?",    "/기쁨", "/하트", "/땀",
                                        "/아하", "/짜증", "/화",   "/돈",   "/..."};
constexpr size_t kValueLimit = 50; // bytes with the terminating zero
} // namespace

void CGameStateChat::InitEmotionCommands() {
    m_shortCutList.assign(10, std::string());
    for (int i = 0; i < 10; ++i)
        m_shortCutList[size_t(i)] = GetMsgString(kEmotionMessages[i]);
    const std::string path = g_setupKey + "\\ShortCutList\\";
    plat::Registry key;
    if (key.Open(plat::Registry::LocalMachine, path)) {
        for (int n = 0; n < 10; ++n) {
            std::string value;
            if (!key.QueryString(std::to_string(n), value))
                continue;
            if (value.size() > kValueLimit - 1)
                value.resize(kValueLimit - 1);
            if (const size_t zero = value.find('\0'); zero != std::string::npos)
                value.resize(zero);
            if (!value.empty())
                m_shortCutList[size_t(n)] = value;
        }
        key.Close();
    }
    for (int k = 0; k < 10; ++k)
        if (m_shortCutList[size_t(k)] == plat::codepage::K(kHomeWords[k]))
            m_shortCutList[size_t(k)] = GetMsgString(kEmotionMessages[k]);
}

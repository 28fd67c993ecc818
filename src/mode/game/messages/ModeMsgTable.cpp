/*
 * Decides for each message number of the game mode whether a case runs, the base handler answers
 * or nothing happens. The constructor marks the base and do-nothing numbers first, since Set
 * relies on those marks to refuse base numbers. Get then lets the groups add their cases, and
 * lookups go through KindOf and CaseOf.
 */
#include "mode/game/messages/ModeMsgTable.h"

namespace {

// Messages without a case of their own: the base handler answers them (2 ends the game, 68 takes
// a screenshot, the rest answer 0).
constexpr int kBaseSet[] = {2,   3,   8,   28,  39,  68,  155, 163, 181, 182, 184, 188, 189, 200,
                            201, 202, 203, 204, 205, 206, 207, 209, 210, 211, 212, 213, 214, 215,
                            216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229,
                            230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243,
                            244, 245, 248, 249, 252, 256, 258, 259, 282, 283, 287, 299};
// Messages that do nothing.
constexpr int kNothingSet[] = {36, 85, 98, 160, 161, 167, 294};

} // namespace

ModeMsgTable::ModeMsgTable() {
    m_kinds.fill(Kind::Unbuilt);
    m_kinds[0] = Kind::Base;
    for (int m : kBaseSet)
        m_kinds[m] = Kind::Base;
    for (int m : kNothingSet)
        m_kinds[m] = Kind::Nothing;
}

bool ModeMsgTable::Set(int message, ModeMsgCase handler) {
    if (message < 1 || message >= static_cast<int>(m_kinds.size()) || m_kinds[message] == Kind::Base)
        return false;
    // A do-nothing number can be given a case. A null handler makes the number Unbuilt, even one
    // that did nothing before.
    m_kinds[message] = handler ? Kind::Case : Kind::Unbuilt;
    m_cases[message] = handler;
    return true;
}

ModeMsgTable::Kind ModeMsgTable::KindOf(int message) const {
    // The array has 306 slots, so 305 is the last valid number and 306 falls to the base handler.
    if (message < 1 || message >= static_cast<int>(m_kinds.size()))
        return Kind::Base;
    return m_kinds[message];
}

ModeMsgCase ModeMsgTable::CaseOf(int message) const {
    return KindOf(message) == Kind::Case ? m_cases[message] : nullptr;
}

const ModeMsgTable& ModeMsgTable::Get() {
    // Built on the first call and constant afterwards.
    static const ModeMsgTable table = [] {
        ModeMsgTable t;
        RegisterCoreMessages(t);
        RegisterChatMessages(t);
        RegisterRequestItemMessages(t);
        RegisterRequestSkillMessages(t);
        RegisterRequestTradeMessages(t);
        RegisterRequestSocialMessages(t);
        RegisterRequestModeMessages(t);
        RegisterRequestNpcMessages(t);
        RegisterRequestGuildMessages(t);
        RegisterRequestSingleMessages(t);
        return t;
    }();
    return table;
}

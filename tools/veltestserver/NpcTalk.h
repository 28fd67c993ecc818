#pragma once
// What the test server's guide says when the player talks to it, step by step as the player's
// answers arrive, and the map server's quest, ranking and bank notices of the "~" commands.
#include "ServerBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltest {

/// The steps of the guide's talk: its text and the wait for the player, the menu, the choice
/// between buying and selling, the goods, the end.
enum class TalkStep { Text, Menu, ShopChoice, Goods, Close, Count };

/// The packets of one step of the guide's talk.
inline std::vector<uint8_t> TalkPackets(TalkStep step, uint32_t npc) {
    switch (step) {
    case TalkStep::Text: {
        const std::string line = "[Velmor Guide]\nWelcome to Velmor, traveller. The market is open and my "
                                 "wares are fresh.";
        Out text;
        text.U16(0xb4).U16(0).U32(npc).Text(line, line.size() + 1);
        std::vector<uint8_t> out = text.Variable();
        Append(out, Out().U16(0xb5).U32(npc).b);
        return out;
    }
    case TalkStep::Menu: {
        const std::string menu = "Buy:Sell:Leave";
        return Out().U16(0xb7).U16(0).U32(npc).Text(menu, menu.size() + 1).Variable();
    }
    case TalkStep::ShopChoice:
        return Out().U16(0xc4).U32(npc).b;
    case TalkStep::Goods: {
        // Four goods: price, second price, type, item id; the feathers are sold below their price.
        struct Good {
            uint32_t price, sale;
            uint8_t type;
            uint16_t itemId;
        };
        const Good goods[] = {
            {50, 50, 0, 501}, {150, 120, 3, 7621}, {800, 800, 5, 1201}, {450, 450, 4, 2301}};
        Out list;
        list.U16(0xc6).U16(0);
        for (const Good& g : goods)
            list.U32(g.price).U32(g.sale).U8(g.type).U16(g.itemId);
        return list.Variable();
    }
    case TalkStep::Close:
        return Out().U16(0xb6).U32(npc).b;
    default:
        return {};
    }
}

/// The guide's answer to a request of the player's talk (the click 0x0090, next 0x00b9, the
/// menu's choice 0x00b8, buying or selling 0x00c5, the end 0x0146); false for any other packet
/// or another NPC. The menu's "Leave" and a cancelled menu end the talk; selling lists nothing.
inline bool TalkAnswer(const std::vector<uint8_t>& p, uint32_t guide, std::vector<uint8_t>* out) {
    const uint32_t id = U16At(p, 0);
    if ((id != 0x90 && id != 0xb9 && id != 0xb8 && id != 0xc5 && id != 0x146) || U32At(p, 2) != guide)
        return false;
    const uint32_t value = p.size() > 6 ? p[6] : 0;
    switch (id) {
    case 0x90:
        *out = TalkPackets(TalkStep::Text, guide);
        break;
    case 0xb9:
        *out = TalkPackets(TalkStep::Menu, guide);
        break;
    case 0xb8:
        *out = TalkPackets(value == 1 || value == 2 ? TalkStep::ShopChoice : TalkStep::Close, guide);
        break;
    case 0xc5:
        *out = value == 0 ? TalkPackets(TalkStep::Goods, guide) : Out().U16(0xc7).U16(0).Variable();
        break;
    default:
        *out = TalkPackets(TalkStep::Close, guide);
        break;
    }
    return true;
}

/// "~rank": the blacksmiths' board with the player among them (0x097d).
inline std::vector<uint8_t> RankingBoard(const std::string& playerName) {
    const char* names[10] = {"Brann", "Tova", "Mira", "", "Aldric", "Bryn", "", "", "", ""};
    names[3] = playerName.c_str();
    const uint32_t points[10] = {980, 870, 640, 420, 300, 120, 0, 0, 0, 0};
    Out board;
    board.U16(0x97d).U16(0);
    for (const char* n : names)
        board.Text(n, 24);
    for (uint32_t v : points)
        board.U32(v);
    return board.U32(420).b;
}

/// "~quest": quest 1001 hunting twenty boars until `ends` (0x09f9), then the first boar counted
/// (0x09fa).
constexpr uint32_t kQuestId = 1001, kQuestBoar = 1004;
inline std::vector<uint8_t> QuestAdded(uint32_t ends) {
    Out added;
    added.U16(0x9f9).U32(kQuestId).U8(1).U32(0).U32(ends).U16(1);
    // A hunt: its key, no condition bits, the monster, no levels, none hunted yet, the name (the
    // goal comes with the first count).
    added.U32(kQuestBoar).U32(0).U32(kQuestBoar).U16(0).U16(0).U16(0).Text("Velmor Boar", 24);
    return added.Zeros(2 * 42).b;
}
inline std::vector<uint8_t> QuestHunted(uint16_t count) {
    return Out().U16(0x9fa).U16(0).U16(0).U32(kQuestId).U32(kQuestBoar).U16(20).U16(count).Variable();
}

/// The character's bank and the money on hand the entry gave it: the balance opens the bank
/// window (0x09a6, for "~bank" and the bank button's 0x09ab); a deposit (0x09a7) or withdrawal
/// (0x09a9) moves the amount and answers with both sums (0x09a8, 0x09aa), or refuses it.
struct TestBank {
    static constexpr int64_t kLimit = 2147483647;
    int64_t bank = 5000;
    int64_t onHand = 1000;

    std::vector<uint8_t> Info() const { return Out().U16(0x9a6).U32(Low(bank)).U32(High(bank)).U16(0).b; }
    /// The answer to a deposit or a withdrawal of `amount`, and its line for the log.
    std::vector<uint8_t> Move(bool deposit, int64_t amount, std::string* logLine) {
        // Results the client names: deposit 2 too little on hand, 3 the bank full; withdrawal
        // 1 too little in the bank, 3 too much on hand.
        int result = 0;
        if (amount <= 0)
            result = deposit ? 2 : 1;
        else if (deposit ? amount > onHand : amount > bank)
            result = deposit ? 2 : 1;
        else if (deposit ? bank + amount > kLimit : onHand + amount > kLimit)
            result = 3;
        if (result == 0) {
            bank += deposit ? amount : -amount;
            onHand += deposit ? -amount : amount;
        }
        *logLine = std::string("map bank ") + (deposit ? "deposit " : "withdraw ") + std::to_string(amount) +
                   (result ? " refused" : " -> " + std::to_string(bank));
        return Out()
            .U16(deposit ? 0x9a8 : 0x9aa)
            .U16(static_cast<uint32_t>(result))
            .U32(Low(bank))
            .U32(High(bank))
            .U32(static_cast<uint32_t>(onHand))
            .b;
    }

  private:
    static uint32_t Low(int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v)); }
    static uint32_t High(int64_t v) { return static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32); }
};

} // namespace veltest

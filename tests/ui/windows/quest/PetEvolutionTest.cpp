// The pet evolution window: the materials of the recipe as buttons, the request sized by its
// materials with each material's inventory entry, and the refusals (too few, a worn accessory).
#include "QuestWndFixture.h"

#include "Contents/PetEvolution/PetEvolutionMgr.h"
#include "data/tables/ItemRecord.h"
#include "state/GameStateCompanions.h"
#include "state/GameStateItems.h"
#include "ui/controls/UITextButton.h"
#include "ui/windows/quest/UIPetEvolutionWnd.h"

namespace {

// Checks the pet evolution window from recipe to request. SetUp writes a recipe script and has the
// manager load it, Carry() fills the inventory, and Open() sends kMsgPets with the egg and the
// evolved pet so that the window collects the materials of that pair. BuildRequest() then gives
// the bytes to send, or nothing when the evolution is refused, with the reason in the chat. The
// manager and the inventory are shared state, so recipes must be in place before a window is
// opened.
constexpr int kEgg = 9001, kEvolved = 9002, kLongEvolved = 9003;

class PetEvolution : public QuestWndFixture {
  protected:
    void SetUp() override {
        QuestWndFixture::SetUp();
        // Two materials for 9001 -> 9002, seventy for 9001 -> 9003 (more than a 260-byte
        // request holds).
        std::string rows = "InsertEvolutionRecipeLGU(9001, 9002, 501, 3)\n"
                           "InsertEvolutionRecipeLGU(9001, 9002, 1201, 1)\n";
        for (int i = 0; i < 70; ++i)
            rows += "InsertEvolutionRecipeLGU(9001, 9003, " + std::to_string(600 + i) + ", 2)\n";
        // The file must be written before CreateInstance, which loads it. Any earlier manager is
        // destroyed first, so its recipes cannot mix with these.
        folder.Write("system/PetEvolutionCln_true.lub", rows + "function main() return true, 'good' end\n");
        CPetEvolutionMgr::DestroyInstance();
        ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
        Connect();
    }
    void TearDown() override {
        CPetEvolutionMgr::DestroyInstance();
        QuestWndFixture::TearDown();
    }
    /// An identified stack of an item at an inventory index.
    static void Carry(int itemId, int index, int count) {
        CItemRecord r;
        r.SetItemId(itemId);
        // The request names a material by this index, not by its item id.
        r.m_index = index;
        r.m_count = count;
        r.m_isIdentified = 1;
        g_itemState.AddInventoryItem(r, false);
    }
    static UIPetEvolutionWnd* Open(int evolved) {
        auto* w = dynamic_cast<UIPetEvolutionWnd*>(g_windowMgr.MakeWindow(261));
        if (w)
            w->SendMsg(nullptr, kMsgPets, kEgg, evolved, 0, 0);
        return w;
    }
    // Builds the expected bytes, 16 bits a value with the low byte first: 0x09fb becomes fb 09.
    static Bytes U16s(std::initializer_list<int> values) {
        Bytes out;
        for (int v : values) {
            out.push_back(static_cast<uint8_t>(v));
            out.push_back(static_cast<uint8_t>(v >> 8));
        }
        return out;
    }
};

TEST_F(PetEvolution, TwoMaterialsMakeAFourteenByteRequestOfTheirInventoryEntries) {
    Carry(501, 7, 5);
    Carry(1201, 12, 1);
    UIPetEvolutionWnd* w = Open(kEvolved);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->m_itemButtons.size(), 2u);
    EXPECT_EQ(w->m_itemButtons[0]->m_id, 501);
    EXPECT_EQ(w->m_itemButtons[1]->m_y, 250);
    w->OnDraw();
    w->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOk, 0, 0, 0);
    // The length is 6 bytes of header plus 4 for either material, 14. The pairs are inventory
    // index and count needed: five of item 501 are carried at index 7, but 3 are asked for.
    EXPECT_EQ(Sent(), U16s({0x09fb, 14, kEvolved, 7, 3, 12, 1}));
}

TEST_F(PetEvolution, SeventyMaterialsAreAllSentAndAShortStackOrAnAccessoryStopsTheRequest) {
    for (int i = 0; i < 70; ++i)
        Carry(600 + i, 100 + i, 2);
    UIPetEvolutionWnd* w = Open(kLongEvolved);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_materials.size(), 70u);
    const Bytes request = w->BuildRequest();
    // 6 + 4 * 70 = 286 bytes, and the last material sits at index 100 + 69 = 169.
    ASSERT_EQ(request.size(), 6u + 4 * 70);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 6), U16s({0x09fb, 286, kLongEvolved}));
    EXPECT_EQ(Bytes(request.end() - 4, request.end()), U16s({169, 2}));

    // The materials are complete at this point, so the refusal can come only from the accessory.
    // It is taken off again before the next refusal is tested, otherwise the wrong one might
    // answer.
    g_companionState.m_petAccessory = 10013;
    EXPECT_TRUE(w->BuildRequest().empty());
    EXPECT_EQ(chat.lines.back(), Msg(2607));
    g_companionState.m_petAccessory = 0;
    // Back to the two-material recipe, of which nothing is carried.
    w->SendMsg(nullptr, kMsgPets, kEgg, kEvolved, 0, 0);
    w->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOk, 0, 0, 0);
    EXPECT_EQ(chat.lines.back(), Msg(2574));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_windowMgr.GetWindow(261), w) << "the window stays for another try";
}

TEST_F(PetEvolution, OtherPetsReplaceTheMaterialButtons) {
    UIPetEvolutionWnd* w = Open(kLongEvolved);
    ASSERT_NE(w, nullptr);
    // The children that belong to neither group of buttons. Adding the groups back gives the
    // expected total, so a leftover material button from the seventy would show up as a surplus.
    const size_t base = w->m_children.size() - w->m_itemButtons.size() - w->m_petButtons.size();
    w->SendMsg(nullptr, kMsgPets, kEgg, kEvolved, 0, 0);
    EXPECT_EQ(w->m_children.size(), base + 2 + w->m_petButtons.size());
    w->SendMsg(nullptr, kMsgPets, kEgg, 4242, 0, 0);
    EXPECT_TRUE(w->m_materials.empty()) << "no recipe for the pair";
    EXPECT_EQ(w->m_children.size(), base + w->m_petButtons.size());
    // A pair without a recipe yields just the six-byte header, with the evolved id and no
    // materials.
    EXPECT_EQ(w->BuildRequest(), U16s({0x09fb, 6, 4242}));
}

} // namespace

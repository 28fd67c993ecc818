#pragma once
// The item list windows' tests: the item windows' fixture with the list windows' pictures and
// texts, the list windows made for real by id, and the moves' small helpers.
#include "ItemWinFixture.h"
#include "KeyHeld.h"

#include "mkclient/ItemListData.h"
#include "mkclient/TalkData.h"
#include "platform/window/Window.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/item/UIItemCollectionWnd.h"
#include "ui/windows/item/UIItemBaseWnd.h"

#include <set>

namespace itemwin {

using vel::test::KeyHeld;

class ItemListWinTest : public ItemWinTest {
  protected:
    void SetUp() override {
        ItemWinTest::SetUp();
        for (const mkclient::UiFile& f : mkclient::ItemListPictureFiles())
            folder.Write(mkclient::UiFolder() + f.path, f.content);
        std::map<int, std::string> texts;
        for (const auto& [id, text] : mkclient::ItemWinMessages())
            texts[id] = text;
        for (const auto& [id, text] : mkclient::ItemListMessages())
            texts[id] = text;
        ResetMsgStringTable();
        folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3533, texts));
        LoadMsgStringTable();
        windows.m_makeWindow = [](int id) -> std::unique_ptr<UIWindow> {
            static const std::set<int> mine = {8, 15, 33, 40, 146, 147, 148, 149, 150, 151, 152, 153, 309};
            if (!RealIds().count(id) && !mine.count(id))
                return nullptr;
            const SWindowIdRow* row = FindWindowIdRow(id);
            return std::unique_ptr<UIWindow>(FindWindowClass(row->className)(row->arg));
        };
    }
    void TearDown() override {
        plat::ResetKeyStates();
        ItemWinTest::TearDown();
    }

    static CItemRecord Stack(int id, int type, int index, int count) {
        CItemRecord r = Item(id, type, true, index);
        r.m_count = count;
        return r;
    }
    /// The id text of the item the description window shows ("" when none is open); the window
    /// is closed again.
    static std::string Described() {
        auto* w = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(12));
        if (!w)
            return "";
        const std::string id = w->m_item.m_itemName;
        g_windowMgr.DeleteWindow(12);
        g_windowMgr.ProcessDeadWindows();
        return id;
    }
    /// The current game mode's help balloon, its lines run together and emptied for the next look.
    static std::string Balloon() {
        std::string text;
        auto* game = dynamic_cast<CGameMode*>(g_modeMgr.m_mode);
        if (UITransBalloonText* balloon = game ? game->m_helpBalloon : nullptr) {
            for (const std::string& line : balloon->m_lines)
                text += line;
            balloon->m_lines.clear();
        }
        return text;
    }
    static std::vector<int> Listed(const UIItemBaseWnd& w) {
        std::vector<int> out;
        for (const CItemRecord& r : w.m_itemList)
            out.push_back(r.m_index);
        return out;
    }
};

} // namespace itemwin

// A gallery window holding every basic control in each of its states, drawn with the generated
// client folder's pictures, plain and with the generated zip skin, against golden images.
#include "ui/controls/UIButton.h"

#include "3dlib/Font.h"
#include "3dlib/TextDC.h"
#include "Golden.h"
#include "PakFixture.h"
#include "WindowPicture.h"
#include "app/Mode.h"
#include "app/ModeMgr.h"
#include "mkclient/ControlData.h"
#include "mode/LoginMode.h"
#include "platform/text/Gdi.h"
#include "platform/zip/Zip.h"
#include "res/ResMgr.h"
#include "state/GameStateIdentity.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/controls/UISigns.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace {

using vel::test::golden::Image;
using vel::test::golden::WindowPixels;

/// The gallery's backdrop: a flat body colour so that transparent parts show.
class Gallery : public UIWindow {
  public:
    void OnDraw() override { ClearBitmap(0x00E8E0D8); }
    // Expects a control that already has its size. The scroll bars go straight to AddChild
    // instead, because their Create call takes the position as well.
    template <class T> T* Put(T* w, int x, int y) {
        w->Move(x, y);
        AddChild(w);
        return w;
    }
};

// Builds the same set for both halves of the test and writes states straight into fields, so no
// mouse input is needed. Picture sizes are read while this runs, so the skin has to be selected
// before the call, not between it and DrawTree.
void Fill(Gallery& g) {
    // By the sizes given below, the last radio button reaches furthest right, 154 + 40 * 4 + 44 =
    // 358, and the shop signs furthest down, 240 + 34 = 274. A control added beyond 360 by 300
    // would be missing from the picture.
    g.Create(360, 300);
    // Row 1: default-look buttons and three-piece buttons in each state.
    for (int s = 0; s < 3; ++s) {
        auto* b = new UIButton();
        b->Create(40, 16);
        b->m_defaultLook = 1;
        b->m_caption = "Ok";
        b->m_state = s;
        g.Put(b, 4 + 44 * s, 4);
    }
    // The fourth pass is not a fourth state: it is state 0 with the disabled flag set, and the
    // caption "Off" marks it in the picture.
    for (int s = 0; s < 4; ++s) {
        auto* b = new UIBasicButton();
        b->Create(50, 20);
        b->SetCaption(50, s == 3 ? "Off" : "Buy");
        b->m_state = s == 3 ? 0 : s;
        b->m_disabled = s == 3 ? 1 : 0;
        g.Put(b, 140 + 54 * s, 2);
    }
    // Row 2: bitmap buttons and captioned bitmap buttons.
    for (int s = 0; s < 4; ++s) {
        auto* b = new UIBmpTextButton();
        const char* names[4] = {"sml_button_up.bmp", "sml_button_act.bmp", "sml_button_down.bmp",
                                "sml_button_down.bmp"};
        // All four slots are filled whatever state is shown; slots 2 and 3 share the pressed
        // picture.
        for (int i = 0; i < 4; ++i)
            b->SetBitmapName((UiFolderPrefix() + names[i]).c_str(), i);
        // The size comes from the loaded picture, so this has to follow the SetBitmapName calls.
        b->Create(b->m_bitmapWidth, b->m_bitmapHeight);
        b->SetCaption("Sell");
        if (s == 1)
            b->AddCaption(1, 11, 0x0000C0, 0, 1, -1000, -1000);
        b->m_state = s == 3 ? 0 : s;
        b->m_disabled = s == 3 ? 1 : 0;
        g.Put(b, 4 + 44 * s, 28);
    }
    {
        auto* b = new UINoneVisibleButton();
        b->Create(20, 16);
        g.Put(b, 180, 28);
    }
    // Row 3: text buttons (plain, outlined, underlined and hovering).
    const struct {
        int outlined, underlined, hover;
    } texts[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new UITextButton();
        b->SetText("Velmor", 0x802000, 0, 12, texts[i].outlined, texts[i].underlined);
        b->m_hoverColor = 0x0000FF;
        // The hover look is made by copying the hover colour into the current one; the other three
        // keep the colour they got from SetText.
        if (texts[i].hover)
            b->m_currentColor = b->m_hoverColor;
        g.Put(b, 4 + 60 * i, 50);
    }
    // Row 4: check boxes (unchecked, checked, disabled) and radio buttons (off, on, alternative
    // on, disabled, custom look), and the bitmap radio button's four looks.
    for (int i = 0; i < 3; ++i) {
        auto* c = new UICheckBox();
        c->Create(13, 13);
        c->SetBitmapsAndText(UiName("checkbox_1.bmp").c_str(), UiName("checkbox_0.bmp").c_str(), "Loot");
        // Keeps the width left by SetBitmapsAndText and sets the height to 13 again, so this has
        // to come after that call.
        c->Resize(c->m_w, 13);
        c->SetCheckSilent(i == 1 ? 1 : 0);
        c->m_disabled = i == 2 ? 1 : 0;
        g.Put(c, 4 + 50 * i, 72);
    }
    for (int i = 0; i < 5; ++i) {
        auto* r = new UIRadioBtn();
        r->Create(44, 13);
        r->SetText("Eas");
        // Buttons 1, 2 and 4 are on. Button 2 adds the alternative look and button 4 its own
        // pictures, while button 3 is off and disabled.
        r->m_state = i == 1 || i == 2 || i == 4 ? 1 : 0;
        r->m_altLook = i == 2 ? 1 : 0;
        r->m_enabled = i == 3 ? 0 : 1;
        // Both custom pictures are set, though this button is on and so stands for the on look
        // alone. The height grows from 13 to 17 for it.
        if (i == 4) {
            r->m_customOnBitmap = UiName("checkbox_1.bmp");
            r->m_customOffBitmap = UiName("checkbox_0.bmp");
            r->Resize(44, 17);
        }
        g.Put(r, 154 + 40 * i, 72);
    }
    for (int i = 0; i < 4; ++i) {
        auto* r = new UIBmpRadioBtn();
        const char* names[4] = {"radiobtn_off.bmp", "radiobtn_on1.bmp", "radiobtn_on.bmp", "checkbox_0.bmp"};
        // Each button gets the full set of pictures; the three flags below decide the look. Button
        // 0 has none of them set, and 1, 2 and 3 have hover, state and disabled in turn.
        for (int k = 0; k < 4; ++k)
            r->SetBitmap(UiName(names[k]).c_str(), k);
        r->Create(r->m_w, r->m_h);
        r->m_hover = i == 1 ? 1 : 0;
        r->m_state = i == 2 ? 1 : 0;
        r->m_disabled = i == 3 ? 1 : 0;
        g.Put(r, 4 + 18 * i, 92);
    }
    // Row 5: static texts (plain, shadowed, outlined, cut) and a static bitmap shown and blank.
    const struct {
        const char* text;
        int shadow, outline, width;
    } statics[] = {{"Healing", 0, 0, 60}, {"Draught", 1, 0, 60}, {"Velmor", 0, 1, 60},
                   {"Healing Draught of Eastreach", 0, 0, 70}};
    for (int i = 0; i < 4; ++i) {
        auto* t = new UIStaticText();
        t->Create(statics[i].width, 15);
        t->m_shadow = statics[i].shadow;
        t->SetColor(30, 60, 120);
        // This call brings in the outline flag, and SetTextFit then supplies the words to show.
        // The last text has 28 characters for 70 pixels, 2.5 pixels each, which is why it is cut.
        t->SetText("", statics[i].outline);
        t->SetTextFit(statics[i].text);
        g.Put(t, 80 + 64 * i, 92);
    }
    for (int i = 0; i < 2; ++i) {
        auto* b = new UIStaticBitmap();
        b->SetBitmap(UiName("Add_Ons.bmp").c_str());
        b->Create(b->m_w, b->m_h);
        b->m_state = i;
        g.Put(b, 340, 92 + 18 * i);
    }
    // Row 6: the tab strip in each selection and two grips; scroll bars of every kind.
    for (int i = 0; i < 3; ++i) {
        auto* t = new UITab();
        t->Create(24, 60);
        t->m_state = i;
        g.Put(t, 4 + 28 * i, 116);
    }
    {
        auto* grip = new UIResizer();
        grip->Create(30, 6);
        grip->SetColors(0x00406080, 0x00C0C0C0);
        g.Put(grip, 90, 116);
        auto* pictured = new UIResizer();
        pictured->SetBitmap(UiName("Add_Ons.bmp").c_str());
        // This grip takes its size from its picture, so SetBitmap comes first; the plain one above
        // has a fixed size and two colours instead.
        pictured->Create(pictured->m_w, pictured->m_h);
        g.Put(pictured, 90, 126);
    }
    // Start, middle and end of the range: 3 is the first number passed to SetRange below, and
    // equals 13 - 10.
    const int scrollPos[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new UIScrollBar();
        bar->Create(130 + 16 * i, 116, 1, 100);
        bar->SetRange(3, 10, 13);
        bar->SetPos(scrollPos[i]);
        g.AddChild(bar);
    }
    {
        auto* h = new UIScrollBar();
        // The third argument is 0 here and 1 for the upright bars. Those run from y 116 to 216, so
        // a bar at 220 stays clear of them.
        h->Create(4, 220, 0, 120);
        h->SetRange(5, 4, 9);
        h->SetPos(2);
        g.AddChild(h);
        auto* two = new UIScrollBar2();
        two->Create(180, 116, 1, 100);
        two->SetRange(3, 10, 13);
        two->SetPos(1);
        g.AddChild(two);
        auto* three = new UIScrollBar3();
        three->Create(196, 116, 1, 100);
        three->SetRange(3, 10, 13);
        three->SetPos(3);
        g.AddChild(three);
    }
    // Signs: chat-room boards (locked, open, not joinable) and shop signs (own and another's).
    const ChatRoomTitleInfo rooms[3] = {{"Velmor Inn", "", 0, 3, 20, 1},
                                        {"Market of Eastreach", "", 1, 12, 20, 2},
                                        {"Healers", "", 3, 1, 2, 3}};
    for (int i = 0; i < 3; ++i) {
        auto* room = new UIChatRoomTitle();
        room->Create(140, 40);
        // The record travels as an integer, so its type must match what the sign expects of
        // message 34. The array is local and the tree is drawn after Fill has returned, so the
        // sign must not depend on this address later.
        room->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&rooms[i]), 0, 0, 0);
        g.Put(room, 214, 116 + 44 * i);
    }
    for (int i = 0; i < 2; ++i) {
        auto* shop = new UIMerchantShopTitle(i);
        shop->Create(120, 34);
        // The number is compared with the account set in SetUp: 7 is the player's own shop, 8
        // belongs to someone else. Changing either place alone would lose the own-shop look.
        shop->SendMsg(nullptr, 28, i == 0 ? 7 : 8, 0, 0, 0);
        // Message 34 carries a plain string here, unlike the room signs, which get a record under
        // the same number.
        shop->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(i == 0 ? "Draughts" : "Buying herbs"), 0, 0, 0);
        g.Put(shop, 4 + 124 * i, 240);
    }
}

class ControlGallery : public ::testing::Test {
  protected:
    // The order matters: pictures and the zip are written first, then the skins are scanned, so
    // that the test finds "Eastreach" in the list.
    void SetUp() override {
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_skinMgr.m_wantedSkinName.clear();
        for (const mkclient::UiFile& f : mkclient::UiFiles())
            m_folder.Write(f.path, f.content);
        for (const mkclient::UiFile& f : mkclient::ControlPictureFiles())
            m_folder.Write(f.path, f.content);
        std::vector<plat::zip::NewEntry> entries;
        for (const mkclient::UiFile& f : mkclient::ZipSkinFiles())
            entries.push_back({f.path, f.content});
        for (const mkclient::UiFile& f : mkclient::ControlSkinFiles())
            entries.push_back({f.path, f.content});
        // A failed write ends SetUp here, and GoogleTest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(plat::zip::Write(m_folder.Path() + "/skin/Eastreach.zip", entries));
        g_skinMgr.ScanSkins();
        g_identityState.m_accountId = 7; // the first shop sign is the player's own
        g_charCount = 1;
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        g_skinMgr.RemoveUnpackFolder();
        g_skinMgr.m_wantedSkinName.clear();
        g_skinMgr.ScanSkins();
        // The mode object is a local of the test body and is already destroyed at this point, so
        // its address must not stay behind for the next test.
        g_modeMgr.m_mode = nullptr;
        g_modeMgr.m_modeType = CModeMgr::MODE_LOGIN;
        g_identityState.m_accountId = 0;
        g_charCount = 0;
        InstanceCResMgr().UnloadAll();
    }
    // Lists the font files behind sizes 11 and 12, for the golden comparison. If both sizes come
    // from one file, the list has a single entry.
    static std::vector<std::string> Fonts() {
        std::vector<std::string> files;
        for (int size : {11, 12}) {
            const std::string f = plat::gdi::FontFile(g_fontMgr.GetFont(0, size, SlotCharset(0), 0));
            if (std::find(files.begin(), files.end(), f) == files.end())
                files.push_back(f);
        }
        return files;
    }
    // As a fixture member the folder exists before SetUp writes into it and outlasts TearDown,
    // which scans the skins once more.
    vel::test::ScopedClientFolder m_folder;
};

} // namespace

TEST_F(ControlGallery, EveryControlInEveryStateMatchesTheGoldenImagesPlainAndSkinned) {
    Gallery plain;
    Fill(plain);
    plain.DrawTree(true);
    // A mismatch here is recorded without ending the test, so the skinned half is still compared.
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/controls/golden/gallery_plain.png", WindowPixels(plain),
                                                 Fonts()));

    // Declared before the skinned gallery, so it is destroyed after it and the global pointer
    // stays valid while those controls live.
    CMode mode;
    g_modeMgr.m_modeType = CModeMgr::MODE_GAME;
    g_modeMgr.m_mode = &mode;
    // The skin is looked up by name, so the test does not depend on its place in the scanned list.
    for (int i = 0; i < g_skinMgr.GetSkinCount(); ++i)
        if (g_skinMgr.GetSkinName(i) == "Eastreach")
            g_skinMgr.SetCurrentSkin(i);
    // If the loop found no match, no skin was set; stopping here keeps a plain gallery from being
    // compared with the skinned image.
    ASSERT_EQ(g_skinMgr.GetCurrentSkinName(), "Eastreach");
    // A fresh gallery is filled instead of redrawing the first, whose controls took their pictures
    // and sizes before the skin was set.
    Gallery skinned;
    Fill(skinned);
    skinned.DrawTree(true);
    EXPECT_TRUE(vel::test::golden::MatchesGolden("ui/controls/golden/gallery_skin.png", WindowPixels(skinned),
                                                 Fonts()));
}

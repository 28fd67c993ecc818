/*
 * Lets the player put together a new character and asks the login mode to make it. m_newChar holds
 * the choices and m_preview the figure drawn from them; a choice of race, hair style, hair colour
 * or sex changes m_newChar and then calls RefreshLook, which builds the names again. SendMsg tells
 * these buttons apart by their place in m_buttons, so the order in which OnCreate fills that
 * vector must match the numbers used there. CheckNameAndCreate checks the name, puts the record
 * into g_curCharInfo and notifies the mode, and Remember hands the name and choices to the mode.
 */
#include "ui/windows/select/UINewMakeCharWnd.h"

#include "app/ClientInfo.h"
#include "app/ModeMgr.h"
#include "app/StringHelpers.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/LoginMode.h"
#include "platform/text/Codepage.h"
#include "state/GameStateChat.h"
#include "state/GameStateJobs.h"
#include "state/GameStateLevels.h"
#include "state/GameStateLogin.h"
#include "state/GameStateSprites.h"
#include "ui/WindowMessages.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

std::string Bmp(const char* name) {
    return plat::codepage::K("유저인터페이스\\make_character_ver2\\") + name;
}

CMode* Mode() { return g_modeMgr.m_mode; }

int Box(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), 0, 1, 0, 0, BoxTitle(), 280, 120,
                                      0);
}

template <class T> T* Sized(T* b, int x, int y) {
    // The bitmaps must be set before this call, since the size is read from them; without a
    // picture the control is still 1 by 1. The pointer is returned so that the call can stand
    // inside AddChild.
    b->Create(std::max(b->m_bitmapWidth, 1), std::max(b->m_bitmapHeight, 1));
    b->Move(x, y);
    return b;
}

std::string Lower(std::string s) {
    // Changes the letters A to Z alone, whatever the locale.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

// ---- hair-style buttons

void UIHairBitmap::OnLBtnDown(int x, int y) {
    // The picture is as large as the button it lies on, 36 by 37, so this and the following
    // handlers pass the mouse events on to the button, with the coordinates unchanged.
    if (m_parent)
        m_parent->OnLBtnDown(x, y);
}
void UIHairBitmap::OnLBtnDblClk(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnDblClk(x, y);
}
void UIHairBitmap::OnMouseMove(int x, int y) {
    if (m_parent)
        m_parent->OnMouseMove(x, y);
}
void UIHairBitmap::OnMouseHover(int x, int y) {
    if (m_parent)
        m_parent->OnMouseHover(x, y);
}
void UIHairBitmap::TrackMouse(int x, int y) {
    if (m_parent)
        m_parent->TrackMouse(x, y);
}
void UIHairBitmap::OnSetCursor(int x, int y) {
    if (m_parent)
        m_parent->OnSetCursor(x, y);
}
void UIHairBitmap::OnLBtnUp(int x, int y) {
    if (m_parent)
        m_parent->OnLBtnUp(x, y);
}

UIHairStyleButton::UIHairStyleButton(int styleIndex, int male, int race)
    : m_styleIndex(styleIndex), m_male(male), m_race(race) {
    // The style buttons share one id; the window finds out which one was pressed from its place in
    // m_buttons.
    m_id = UINewMakeCharWnd::ID_STYLE;
}

UIHairStyleButton::~UIHairStyleButton() = default;

void UIHairStyleButton::OnCreate(int, int) {
    m_picture = new UIHairBitmap();
    m_picture->Create(36, 37);
    AddChild(m_picture);
    // The window sends the same message after a change of race or sex. It comes last here because
    // the handler does nothing until the picture exists.
    SendMsg(nullptr, kMsgMakeCharPicture, 0, 0, 0, 0);
}

intptr_t UIHairStyleButton::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                    intptr_t d) {
    if (msg == kMsgSelectLook) {
        const uint8_t selected = a != 0;
        // A repeated message with the same state changes nothing, which lets the window send the
        // state to the whole row of buttons without loading bitmaps again.
        if (selected != m_selected) {
            m_selected = selected;
            if (selected) {
                // A chosen button shows the same picture in its three states, so hovering over it
                // does not make it look unchosen.
                for (int s = 0; s < 3; ++s)
                    SetBitmapName(Bmp("bt_hairStyle_select.bmp").c_str(), s);
            } else {
                SetBitmapName(Bmp("bt_hairStyle_normal.bmp").c_str(), 0);
                SetBitmapName(Bmp("bt_hairStyle_over.bmp").c_str(), 1);
                SetBitmapName(Bmp("bt_hairStyle_select.bmp").c_str(), 2);
            }
            Invalidate();
        }
        return 0;
    }
    if (msg == kMsgMakeCharPicture) {
        if (!m_picture)
            return 0;
        const char* pattern =
            m_race == 0 ? (m_male ? "img_hairStyle%02d.bmp" : "img_hairStyle_girl%02d.bmp")
                        : (m_male ? "img_hairStyle_doramBoy%02d.bmp" : "img_hairStyle_doramGirl%02d.bmp");
        const int count = m_race == 0 ? 23 : 6;
        // Human heads have 23 pictures and Doram heads 6, so index 22 or index 5 is the last one
        // shown; buttons beyond that are hidden, and the ID_STYLE case refuses them as well.
        if (m_styleIndex >= count) {
            m_picture->SetShow(0);
        } else {
            char name[128];
            // The file numbers start at 1: index 0 for a human male gives img_hairStyle01.bmp.
            std::snprintf(name, sizeof name, pattern, m_styleIndex + 1);
            for (int s = 0; s < 3; ++s)
                m_picture->SetBitmapName(Bmp(name).c_str(), s);
            m_picture->SetBitmapName(Bmp("img_hairStyle_none.bmp").c_str(), 3);
            m_picture->SetShow(1);
        }
        InvalidateAll();
        return 0;
    }
    return UIWindow::SendMsg(sender, msg, a, b, c, d);
}

// ---- the window

UINewMakeCharWnd::UINewMakeCharWnd() {
    using F = CHARACTER_INFO;
    m_preview.x = 500;
    m_preview.y = 228;
    // The starting values when there is no mode or it returns null: six stats of 5, and head 1 in
    // the last place.
    int params[8] = {5, 5, 5, 5, 5, 5, 0, 1};
    if (CMode* mode = Mode())
        if (const int* p =
                reinterpret_cast<const int*>(mode->SendMsg(CLoginMode::MSG_GET_MAKE_PARAM, 0, 0, 0)))
            std::copy(p, p + 8, params);
    m_newChar.Clear();
    for (int i = 0; i < 6; ++i)
        m_newChar.SetStat(i, params[i]);
    m_newChar.Set(F::HEAD, params[7]);
    m_newChar.Set(F::LEVEL, 1);
    m_newChar.Set(F::SPPOINT, 1);
    m_newChar.Set(F::HP, 100);
    m_newChar.Set(F::MAXHP, 100);
    m_newChar.Set(F::SP, 100);
    m_newChar.Set(F::MAXSP, 100);
    // The slot is taken from g_curCharInfo now and travels in m_newChar, which later overwrites
    // g_curCharInfo as a whole.
    m_newChar.Set(F::CHARNUM, g_curCharInfo.GetSlot());
    m_newChar.Set(F::SEX, g_loginState.m_account.accountSex);
    // A male human does not start with head 13; a value of 13 from the mode becomes 14.
    if (!CGameStateJobs::IsDoramJob(m_newChar.GetJob()) && m_newChar.GetSex() == 1 &&
        m_newChar.Get(F::HEAD) == 13)
        m_newChar.Set(F::HEAD, 14);
    // Comes last because it reads the job, sex and head set above.
    RefreshLook();
}

UINewMakeCharWnd::~UINewMakeCharWnd() = default;

void UINewMakeCharWnd::RefreshLook() {
    using F = CHARACTER_INFO;
    const int job = m_newChar.GetJob(), sex = m_newChar.GetSex();
    // The position and action of the preview are not touched, so the figure keeps the way it was
    // turned when a choice changes.
    m_preview.job = job;
    m_preview.actName[CharLook::BODY] = g_spriteState.GetBodyActName(job, sex, 0);
    m_preview.sprName[CharLook::BODY] = g_spriteState.GetBodySprName(job, sex, 0);
    int head = static_cast<int>(m_newChar.Get(F::HEAD));
    m_preview.actName[CharLook::HEAD] = g_spriteState.GetHeadActName(job, sex, head);
    m_preview.sprName[CharLook::HEAD] = g_spriteState.GetHeadSprName(job, sex, head);
    // The name builders may settle on another head; it is stored so that the record sent later
    // agrees with the figure shown.
    m_newChar.Set(F::HEAD, head);
    // OnDraw paints with imfOffsets, which fetches the layer file by this name; it depends on job,
    // sex and head and is therefore built again with them.
    m_preview.imfName = g_spriteState.GetImfName(job, sex, head);
    m_preview.bodyPalette = static_cast<int>(m_newChar.Get(F::BODYPALETTE));
    // Palette 0 means the sprite's own colours, so the name stays empty.
    m_preview.bodyPaletteName =
        m_preview.bodyPalette > 0 ? g_spriteState.GetBodyPaletteName(job, sex, m_preview.bodyPalette, 0) : std::string();
    m_preview.headPalette = static_cast<int>(m_newChar.Get(F::HEADPALETTE));
    m_preview.headPaletteName = m_preview.headPalette > 0
                                    ? g_spriteState.GetHeadPaletteName(head, job, sex, m_preview.headPalette)
                                    : std::string();
    Invalidate();
}

UIBitmapButton* UINewMakeCharWnd::SexButton(int sex) const {
    // The female button stands at 35 and the male one at 36; until both are in the vector the
    // answer is null.
    return m_buttons.size() > 36 ? static_cast<UIBitmapButton*>(m_buttons[sex == 1 ? 36 : 35]) : nullptr;
}

void UINewMakeCharWnd::OnCreate(int, int) {
    using plat::codepage::K;
    // Makes a captioned button from its normal, over and pressed pictures. The pictures are set
    // before Sized, which reads the size from them.
    auto textButton = [&](int x, int y, int id, int msg, const char* n, const char* o, const char* p) {
        auto* b = new UIBmpTextButton();
        b->SetBitmapName(Bmp(n).c_str(), 0);
        b->SetBitmapName(Bmp(o).c_str(), 1);
        b->SetBitmapName(Bmp(p).c_str(), 2);
        b->m_id = id;
        Sized(b, x, y);
        b->SetCaption(GetMsgString(msg));
        for (int key = 0; key < 3; ++key)
            b->AddCaption(key, 14, 0x313131, 700, 0, -1000, -1000);
        AddChild(b);
        return b;
    };
    auto* close = new UIBitmapButton();
    close->SetBitmapName(Bmp("bt_close_normal.bmp").c_str(), 0);
    close->SetBitmapName(Bmp("bt_close_over.bmp").c_str(), 1);
    close->SetBitmapName(Bmp("bt_close_press.bmp").c_str(), 2);
    close->m_id = ID_CLOSE;
    AddChild(Sized(close, 768, 9));
    textButton(616, 379, ID_CREATE, 3345, "bt_make_normal.bmp", "bt_make_over.bmp", "bt_make_press.bmp");
    m_nameEdit = new UIEditCtrl2();
    m_nameEdit->Create(130, 13);
    m_nameEdit->Move(435, 268);
    // Agrees with CheckNameAndCreate, which refuses names of 24 bytes or more.
    m_nameEdit->SetMaxLength(23);
    AddChild(m_nameEdit);
    // Carries the same id as the close button in the corner, so both return to the character
    // selection.
    textButton(25, 379, ID_CLOSE, 3351, "bt_make_normal.bmp", "bt_make_over.bmp", "bt_make_press.bmp");

    auto* human = new UIDescriptRace(0);
    human->m_id = ID_RACE;
    human->SetBitmapName(Bmp("img_human_off.bmp").c_str(), 0);
    human->SetBitmapName(Bmp("img_human_on.bmp").c_str(), 1);
    human->SetBitmapName(Bmp("img_human_on.bmp").c_str(), 2);
    AddChild(Sized(human, 21, 36));
    auto* doram = new UIDescriptRace(1);
    doram->m_id = ID_RACE;
    // While Doram characters cannot be made, the button shows one picture in its three states, and
    // the ID_RACE case ignores a click on it.
    const bool doramMakeable = g_levelState.m_isDoramMakeable;
    doram->SetBitmapName(Bmp(doramMakeable ? "img_doram_off.bmp" : "img_doram_comingSoon.bmp").c_str(), 0);
    doram->SetBitmapName(Bmp(doramMakeable ? "img_doram_on.bmp" : "img_doram_comingSoon.bmp").c_str(), 1);
    doram->SetBitmapName(Bmp(doramMakeable ? "img_doram_on.bmp" : "img_doram_comingSoon.bmp").c_str(), 2);
    AddChild(Sized(doram, 21, 202));
    // The order of this vector is a contract with SendMsg: races at 0 and 1, styles from 2,
    // colours at 26 to 34, the female button at 35 and the male one at 36. A control inserted
    // between them would shift the numbers after it.
    m_buttons = {human, doram};

    std::vector<UIWindow*> styles, colours;
    for (int i = 0; i < kStyleButtons; ++i) {
        auto* b = new UIHairStyleButton(i, m_newChar.GetSex(), 0);
        b->SetBitmapName(Bmp("bt_hairStyle_normal.bmp").c_str(), 0);
        b->SetBitmapName(Bmp("bt_hairStyle_over.bmp").c_str(), 1);
        b->SetBitmapName(Bmp("bt_hairStyle_select.bmp").c_str(), 2);
        b->Create(36, 37);
        // Four buttons to a row: i = 5 is column 1 of row 1, at x 38 + 606 = 644 and y 37 + 59 =
        // 96.
        b->Move((i % 4) * 38 + 606, (i / 4) * 37 + 59);
        AddChild(b);
        m_buttons.push_back(b);
    }
    m_buttons[2]->SendMsg(nullptr, kMsgSelectLook, 1, 0, 0, 0);
    for (int i = 0; i < kColorButtons; ++i) {
        auto* b = new UIBmpRadioBtn();
        char name[64];
        const char* const kinds[3] = {"color%02d_off.bmp", "color%02d_over.bmp", "color%02d_on.bmp"};
        for (int k = 0; k < 3; ++k) {
            std::snprintf(name, sizeof name, kinds[k], i + 1);
            b->SetBitmap(Bmp(name).c_str(), k);
        }
        // The ID_COLOR case accepts a choice only when its argument b is this same number.
        b->m_value = 472;
        b->Create(std::max(b->m_w, 20), std::max(b->m_h, 20));
        // Five buttons to a row, the second term taking back the width of the full rows: i = 6
        // gives x 162 - 135 + 619 = 646 and y 24 + 306 = 330.
        b->Move(i * 27 - (i / 5) * 135 + 619, (i / 5) * 24 + 306);
        AddChild(b);
        m_buttons.push_back(b);
    }
    // Index 26 is the first colour, which stands for palette 0.
    m_buttons[26]->SendMsg(nullptr, kMsgSelectLook, 1, 0, 0, 0);
    const bool male = m_newChar.GetSex() == 1;
    auto* female = new UIBitmapButton();
    female->SetBitmapName(Bmp(male ? "bt_female_off.bmp" : "bt_female_on.bmp").c_str(), 0);
    female->SetBitmapName(Bmp("bt_female_over.bmp").c_str(), 1);
    female->SetBitmapName(Bmp("bt_female_press.bmp").c_str(), 2);
    female->m_id = ID_SEX;
    AddChild(Sized(female, 500, 59));
    auto* maleButton = new UIBitmapButton();
    maleButton->SetBitmapName(Bmp(male ? "bt_male_on.bmp" : "bt_male_off.bmp").c_str(), 0);
    maleButton->SetBitmapName(Bmp("bt_male_over.bmp").c_str(), 1);
    maleButton->SetBitmapName(Bmp("bt_male_press.bmp").c_str(), 2);
    maleButton->m_id = ID_SEX;
    AddChild(Sized(maleButton, 437, 59));
    // Female goes in before male although it stands to the right on the screen; SexButton and the
    // ID_SEX case count on 35 and 36.
    m_buttons.push_back(female);
    m_buttons.push_back(maleButton);

    auto* left = new UIBitmapButton();
    left->SetBitmapName(Bmp("bt_leftTurn_normal.bmp").c_str(), 0);
    left->SetBitmapName(Bmp("bt_leftTurn_over.bmp").c_str(), 1);
    left->SetBitmapName(Bmp("bt_leftTurn_press.bmp").c_str(), 2);
    left->m_id = ID_TURN_LEFT;
    left->SetToolTip(GetMsgString(2174));
    AddChild(Sized(left, 426, 179));
    auto* right = new UIBitmapButton();
    right->SetBitmapName(Bmp("bt_rightTurn_normal.bmp").c_str(), 0);
    right->SetBitmapName(Bmp("bt_rightTurn_over.bmp").c_str(), 1);
    right->SetBitmapName(Bmp("bt_rightTurn_press.bmp").c_str(), 2);
    right->m_id = ID_TURN_RIGHT;
    right->SetToolTip(GetMsgString(2175));
    AddChild(Sized(right, 551, 179));

    // The two headings stand just above the style grid, which starts at y 59, and the colour rows,
    // which start at y 306.
    for (const auto& [msg, y] : {std::pair<int, int>{3346, 46}, {3347, 287}}) {
        auto* label = new UIStaticText();
        label->Create(100, 15);
        label->Move(609, y);
        label->SetColor(64, 64, 64);
        label->SetFont(0, 11, 700);
        label->SetText(GetMsgString(msg));
        AddChild(label);
    }
    g_windowMgr.SetFocus(m_nameEdit);
    m_enterControlId = ID_CREATE;
}

void UINewMakeCharWnd::OnProcess() {
    // m_race doubles as an index, since the race buttons are the first two entries of m_buttons; a
    // negative value means there is no button to redraw.
    if (m_race >= 0 && static_cast<size_t>(m_race) < m_buttons.size())
        m_buttons[static_cast<size_t>(m_race)]->Invalidate();
}

void UINewMakeCharWnd::OnDraw() {
    ClearBitmap(0xFFFF00FF);
    DrawBitmap(0, 0, GetUiBitmap(Bmp("bg_makeBg.bmp")), false);
    TextOut(44, 17, GetMsgString(3355), 0, 0, 12, 6250335, 700);
    CharLookPaint paint;
    paint.withHeadgear = false;
    // Places body and head by the layer file whose name RefreshLook put into the preview.
    paint.imfOffsets = true;
    DrawCharLook(*this, m_preview, paint);
}

void UINewMakeCharWnd::Remember(const std::string& name) {
    CMode* mode = Mode();
    if (!mode)
        return;
    // The name, and the local array further down, are passed as bare pointers that are good for
    // the length of the call, so the receiver has to copy what it wants to keep.
    mode->SendMsg(CLoginMode::MSG_SET_MAKE_NAME, reinterpret_cast<intptr_t>(name.c_str()), 0, 0);
    // The layout is the one the constructor reads: stats at 0 to 5 and the head at 7.
    int values[8];
    for (int i = 0; i < 6; ++i)
        values[i] = m_newChar.GetStat(i);
    values[6] = static_cast<int>(m_newChar.Get(CHARACTER_INFO::HEADPALETTE));
    values[7] = static_cast<int>(m_newChar.Get(CHARACTER_INFO::HEAD));
    mode->SendMsg(CLoginMode::MSG_SET_MAKE_PARAM, reinterpret_cast<intptr_t>(values), 0, 0);
}

void UINewMakeCharWnd::CheckNameAndCreate() {
    using plat::codepage::K;
    const std::string n = m_nameEdit->GetText() ? m_nameEdit->GetText() : "";
    // The length is counted in bytes. This refusal and the next one return before Remember, so the
    // mode hears nothing of such a name.
    if (n.size() < 4) {
        Box(GetMsgString(21));
        return;
    }
    if (n.find("<ITEML>") != std::string::npos || n.find("</ITEML>") != std::string::npos) {
        Box(GetMsgString(2812));
        return;
    }
    // The ASCII rule applies to service type 1 alone; elsewhere the name counts as passing.
    const bool english = g_serviceType != 1 || CGameStateChat::IsAsciiText(n.c_str());
    const bool clean = g_wordFilter.IsClean(n.c_str()) && !CGameStateChat::HasForbiddenChar(n);
    const bool edgeBlank = CGameStateChat::HasEdgeBlank(n);
    if (clean && english && !edgeBlank) {
        if (n.size() >= 24) {
            Box(GetMsgString(531));
            m_nameEdit->SetText("");
            return;
        }
        m_newChar.SetText(CHARACTER_INFO::NAME, n);
        // MSG_MAKE_CHAR carries no arguments, so the record has to be in g_curCharInfo before the
        // message is sent.
        g_curCharInfo = m_newChar;
        const std::string name = g_curCharInfo.GetName();
        const std::string lower = Lower(name);
        // These names are refused without a message box. For "[gm" the position counts: "x[GM" has
        // it at 1 and stops here, "abc[gm" has it at 3 and goes on.
        const size_t gm = lower.find("[gm");
        if (name.find(K("쿼빅스")) != std::string::npos || lower.find("quorvix") != std::string::npos ||
            (gm != std::string::npos && gm <= 2))
            return;
        if (CMode* mode = Mode())
            mode->SendMsg(CLoginMode::MSG_MAKE_CHAR, 0, 0, 0);
        g_windowMgr.PostDestroyWindow(this);
    } else {
        // The reasons are tested one by one, so a name with several faults brings up a box for
        // each of them.
        if (!clean)
            Box(GetMsgString(20));
        if (!english)
            Box(GetMsgString(190));
        if (edgeBlank)
            Box(GetMsgString(199));
    }
    // Reached after a request as well as after the boxes above. Remember still reads m_newChar, so
    // the window must outlive the call to PostDestroyWindow.
    Remember(n);
}

intptr_t UINewMakeCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c,
                                   intptr_t d) {
    using F = CHARACTER_INFO;
    if (msg == 0) {
        m_newChar.SetText(F::NAME, m_nameEdit && m_nameEdit->GetText() ? m_nameEdit->GetText() : "");
        // Message 0 is turned into a control message with the id set in OnCreate, ID_CREATE. The
        // sender is passed on, which matters in that case below.
        return SendMsg(sender, 6, m_enterControlId, 0, 0, 0);
    }
    if (msg != 6)
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    auto index = [&](UIWindow* w) {
        auto it = std::find(m_buttons.begin(), m_buttons.end(), w);
        // -1 marks a sender outside the list, such as the create button.
        return it == m_buttons.end() ? -1 : static_cast<int>(it - m_buttons.begin());
    };
    switch (a) {
    case ID_CREATE: {
        const int i = index(sender);
        // The sender of message 0 is passed through, so it may be a race button; then nothing is
        // created. The Doram button counts here only while it can be chosen.
        if (i == 0 || (i == 1 && g_levelState.m_isDoramMakeable))
            return 0;
        CheckNameAndCreate();
        return 0;
    }
    case ID_CLOSE:
        g_windowMgr.PostDestroyWindow(this);
        if (CMode* mode = Mode())
            mode->SendMsg(CLoginMode::MSG_WINDOW_ACTION, CLoginMode::MSG_BACK_TO_SELECT, 0, 0);
        return 0;
    case ID_RACE: {
        const int i = index(sender);
        if (i != 0 && i != 1)
            return 0;
        if (i == 1 && !g_levelState.m_isDoramMakeable)
            return 0;
        m_race = i;
        for (int k = 0; k < 2; ++k) {
            m_buttons[static_cast<size_t>(k)]->SendMsg(nullptr, kMsgSelectLook, k == i ? 1 : 0, 0, 0, 0);
            m_buttons[static_cast<size_t>(k)]->Invalidate();
        }
        // The hair style starts again at 1 because the races have different numbers of heads:
        // human style 10 has no Doram counterpart.
        m_newChar.Set(F::HEAD, 1);
        for (int k = 0; k < kStyleButtons; ++k) {
            auto* style = static_cast<UIHairStyleButton*>(m_buttons[static_cast<size_t>(2 + k)]);
            style->SendMsg(nullptr, kMsgSelectLook, k == 0 ? 1 : 0, 0, 0, 0);
            // The race must be set before the picture message, whose handler picks the file names
            // by it.
            style->m_race = m_race;
            style->SendMsg(nullptr, kMsgMakeCharPicture, 0, 0, 0, 0);
        }
        // The job carries the race in the record: the ID_STYLE case derives the number of heads
        // from it, and RefreshLook the names.
        m_newChar.Set(F::JOB, m_race == 0 ? 0 : 4218);
        RefreshLook();
        return 0;
    }
    case ID_COLOR: {
        const int i = index(sender);
        if (i < 26 || i > 34 || b != 472)
            return 0;
        for (int k = 26; k <= 34; ++k)
            m_buttons[static_cast<size_t>(k)]->SendMsg(nullptr, kMsgSelectLook, k == i ? 1 : 0, 0, 0, 0);
        // The places 26 to 34 become palettes 0 to 8: the button at 29 gives palette 3.
        m_newChar.Set(F::HEADPALETTE, i - 26);
        RefreshLook();
        return 0;
    }
    case ID_TURN_RIGHT:
        // Turning wraps within the eight actions from baseAction: with base 0, a step down from 0
        // gives 7, and in the other case a step up from 7 gives 0.
        if (--m_preview.action < m_preview.baseAction)
            m_preview.action = m_preview.baseAction + 7;
        Invalidate();
        return 0;
    case ID_TURN_LEFT:
        if (++m_preview.action >= m_preview.baseAction + 8)
            m_preview.action = m_preview.baseAction;
        Invalidate();
        return 0;
    case ID_STYLE: {
        const int i = index(sender) - 2;
        // A sender outside the list gives -1 - 2 = -3 and is refused here too.
        if (i < 0 || i >= kStyleButtons)
            return 0;
        const int count = CGameStateJobs::IsDoramJob(m_newChar.GetJob()) ? 6 : 23;
        if (i + 1 > count)
            return 0;
        for (int k = 0; k < kStyleButtons; ++k)
            m_buttons[static_cast<size_t>(2 + k)]->SendMsg(nullptr, kMsgSelectLook, k == i ? 1 : 0, 0, 0, 0);
        // Heads are numbered from 1, like the picture files, so the button at place 2 stands for
        // head 1.
        m_newChar.Set(F::HEAD, i + 1);
        RefreshLook();
        return 0;
    }
    case ID_SEX: {
        const int i = index(sender);
        if (i != 35 && i != 36)
            return 0;
        const int sex = i == 36 ? 1 : 0;
        // Pressing the button of the current sex changes nothing, which spares loading the
        // pictures again.
        if (sex == m_newChar.GetSex())
            return 0;
        m_newChar.Set(F::SEX, sex);
        // The normal state alone shows the choice; the over and pressed pictures stay as OnCreate
        // set them.
        SexButton(1)->SetBitmapName(Bmp(sex == 1 ? "bt_male_on.bmp" : "bt_male_off.bmp").c_str(), 0);
        SexButton(0)->SetBitmapName(Bmp(sex == 0 ? "bt_female_on.bmp" : "bt_female_off.bmp").c_str(), 0);
        SexButton(0)->Invalidate();
        SexButton(1)->Invalidate();
        for (int k = 0; k < kStyleButtons; ++k) {
            auto* style = static_cast<UIHairStyleButton*>(m_buttons[static_cast<size_t>(2 + k)]);
            // Set before the message, since the handler picks the boy or girl pictures by it. The
            // chosen style and its number stay as they are.
            style->m_male = sex;
            style->SendMsg(nullptr, kMsgMakeCharPicture, 0, 0, 0, 0);
        }
        RefreshLook();
        return 0;
    }
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

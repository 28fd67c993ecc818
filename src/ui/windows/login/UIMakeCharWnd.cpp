/*
 * Lets the player name a new character and choose its hair, with a preview that can be turned. The
 * choices live in m_newChar, a raw character record written by byte offset, and in members naming
 * the sprites to draw. MoveBar updates both, so the preview matches what CheckName later copies
 * into g_curCharInfo before asking the mode to create the character. The name, stats and hair are
 * also handed to the mode, from which the constructor of a later window can fetch the values.
 */
#include "ui/windows/login/UIMakeCharWnd.h"

#include "3dlib/Renderer.h"
#include "3dlib/Texture.h"
#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "data/tables/WordFilter.h"
#include "mode/CharacterInfo.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "state/GameStateChat.h"
#include "state/GameStateLogin.h"
#include "state/GameStateSprites.h"
#include "ui/WindowMessages.h"
#include "ui/controls/SkinMgr.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIScrollBar.h"
#include "ui/manager/UIWindowMgr.h"
#include "ui/windows/item/SpriteClipDraw.h"
#include "ui/windows/login/LoginShared.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace login_wnd;

// The constructor writes at fixed offsets and CHARACTER_INFO reads the same bytes back, so the two
// sizes must agree.
static_assert(UIMakeCharWnd::kRecordSize == CHARACTER_INFO::kSize);

namespace {
enum {
    kCtlTurnRight = 203,
    kCtlTurnLeft = 204,
    kModeCreate = 10005,
    kModeBackToSelection = 10004,
    kModeNameBuffer = 10014,
    kModeSetName = 10015,
    kModeCreationValues = 10016,
    kModeSetCreationValues = 10017,
};
constexpr int kMinNameBytes = 4;

// Stores the low byte first whatever the alignment of p: 300 becomes 2C 01.
void Put16(uint8_t* p, int v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// Takes 64 bits but stores only the lowest 32, low byte first.
void Put32(uint8_t* p, int64_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Uses one bitmap for all three button states. A width or height of 0 means the bitmap's own, or
// 13 pixels if the bitmap has none.
UIBitmapButton* AddSingleBitmapButton(UIWindow* parent, const char* name, int id, int x, int y, int w,
                                      int h) {
    auto* button = new UIBitmapButton();
    const std::string path = UiFolderPrefix() + name;
    for (int state = 0; state < 3; ++state)
        button->SetBitmapName(path.c_str(), state);
    button->Create(w > 0 ? w : (button->m_bitmapWidth ? button->m_bitmapWidth : 13),
                   h > 0 ? h : (button->m_bitmapHeight ? button->m_bitmapHeight : 13));
    button->m_id = id;
    button->Move(x, y);
    parent->AddChild(button);
    return button;
}

UIScrollBar* AddHorizontalBar(UIWindow* parent, int x, int y, int range, int position) {
    auto* bar = new UIScrollBar();
    bar->Create(x, y, 0, 130);
    bar->SetRange(range, 1, range + 1);
    bar->SetPos(position);
    parent->AddChild(bar);
    return bar;
}
} // namespace

// Starts from the values the mode holds and fills the record with the defaults of a new character.
// The sex must be in the record before LookUpHead, which reads it there, and the hair style is
// written last because LookUpHead may change it.
UIMakeCharWnd::UIMakeCharWnd() {
    // The answer is used as the address of an array as large as m_creationValues: 0 to 5 are the
    // stats, 6 the hair colour, 7 the hair style. A null answer leaves the member as it was.
    if (auto* values = reinterpret_cast<const int32_t*>(ModeMsg(kModeCreationValues)))
        std::memcpy(m_creationValues, values, sizeof m_creationValues);
    const int sex = g_loginState.m_account.accountSex;
    uint8_t* r = m_newChar.data();
    Put32(r + 4, 0);
    Put32(r + 8, 0);
    Put16(r + 48, 0);
    Put32(r + 50, 100);
    Put32(r + 54, 100);
    Put16(r + 58, 100);
    Put16(r + 60, 100);
    Put16(r + kOffJob, 0);
    int style = m_creationValues[7];
    // For sex 1 style 13 is replaced by 14 before any sprite is looked up.
    if (sex == 1 && style == 13)
        style = 14;
    Put16(r + 72, 1);
    Put16(r + 74, 1);
    Put32(r + 78, 0);
    Put16(r + 82, 0);
    Put16(r + kOffHairColour, 0);
    Put16(r + 86, 0);
    for (int i = 0; i < 6; ++i)
        r[kOffStats + i] = static_cast<uint8_t>(m_creationValues[i]);
    r[kOffSlot] = static_cast<uint8_t>(g_curCharInfo.GetSlot());
    r[kOffSex] = static_cast<uint8_t>(sex);
    m_hairColor = 0;
    m_bodyAct = g_spriteState.GetBodyActName(0, sex, 0);
    m_bodySpr = g_spriteState.GetBodySprName(0, sex, 0);
    m_hairStyle = static_cast<int16_t>(style);
    LookUpHead();
    Put16(r + kOffHairStyle, m_hairStyle);
}

// Refreshes the names of everything drawn for the head after a change of style. The style is
// copied back after the lookups, so callers should write m_hairStyle to the record afterwards, not
// before.
void UIMakeCharWnd::LookUpHead() {
    const int sex = m_newChar[kOffSex];
    int style = m_hairStyle;
    m_headAct = g_spriteState.GetHeadActName(0, sex, style);
    m_headSpr = g_spriteState.GetHeadSprName(0, sex, style);
    m_hairStyle = static_cast<int16_t>(style);
    m_imfName = g_spriteState.GetImfName(0, sex, 0);
    // The palette name depends on the style as well as the colour. With colour 0 an old name may
    // remain, but DrawLayer then doesn't use it.
    if (m_hairColor != 0)
        m_headPalette = g_spriteState.GetHeadPaletteName(m_hairStyle, 0, sex, m_hairColor);
}

void UIMakeCharWnd::OnCreate(int, int cy) {
    ModeMsg(kModeNameBuffer);
    m_nameEdit = new UIBitmapEditCtrl();
    m_nameEdit->SetBitmap(UiFolderPrefix() + "login_interface\\name-edit.bmp");
    m_nameEdit->Create(m_nameEdit->m_w > 0 ? m_nameEdit->m_w : 70,
                       m_nameEdit->m_h > 0 ? m_nameEdit->m_h : 18);
    m_nameEdit->Move(40, 142);
    m_nameEdit->m_id = kCtlOk;
    m_nameEdit->SetMaxLength(kNameSize);
    AddChild(m_nameEdit);
    UIBitmapButton* ok = AddButton(this, "btn_ok", kCtlOk, 57, 0);
    // Created at y 0 and moved afterwards, since the button's height is known only once it exists;
    // its lower edge ends 5 pixels above the window's.
    ok->Move(57, cy - ok->m_h - 5);
    UIBitmapButton* cancel = AddButton(this, "btn_cancel", kCtlCancel, 104, 0);
    cancel->Move(104, cy - cancel->m_h - 5);
    // Made before the right arrow, which takes over its size.
    m_turnLeft = AddSingleBitmapButton(this, "scroll1left.bmp", kCtlTurnLeft, 20, 80, 0, 0);
    m_turnLeft->SetToolTip(GetMsgString(2174));
    UIBitmapButton* turnRight = AddSingleBitmapButton(this, "scroll1right.bmp", kCtlTurnRight, 110, 80,
                                                      m_turnLeft->m_w, m_turnLeft->m_h);
    turnRight->SetToolTip(GetMsgString(2175));
    // Styles count from 1 and bar positions from 0, so style 5 sits at position 4; a style of 0 is
    // held at position 0.
    m_stylePos = std::max(m_hairStyle - 1, 0);
    m_styleBar = AddHorizontalBar(this, 10, 190, kStyleMax, m_stylePos);
    m_colourPos = m_hairColor;
    m_colourBar = AddHorizontalBar(this, 10, 230, kColourMax, m_colourPos);
    m_enterControlId = kCtlOk;
    g_windowMgr.SetFocus(m_nameEdit);
}

void UIMakeCharWnd::OnDraw() {
    DrawBitmap(0, 17, GetUiBitmap(UiFolderPrefix() + "login_interface\\win_make2.bmp"), false);
    DrawTitleBar(1, GetMsgString(2368), 0);
    DrawButtonBar(2, 0, 1);
    auto* imf = dynamic_cast<CImfRes*>(InstanceCResMgr().Get(m_imfName.c_str()));
    // The body goes first so that the head is painted over it. Both work without the imf resource,
    // just without its offsets.
    DrawLayer(0, imf);
    DrawLayer(1, imf);
}

// Draws one clip of the preview: layer 0 is the body, layer 1 the head. Any missing piece, from
// the drawing surface to the texture, skips the layer quietly.
void UIMakeCharWnd::DrawLayer(int layer, const CImfRes* imf) {
    if (!m_dc)
        return;
    auto& res = InstanceCResMgr();
    auto* act = dynamic_cast<CActRes*>(res.Get((layer == 0 ? m_bodyAct : m_headAct).c_str()));
    auto* spr = dynamic_cast<CSprRes*>(res.Get((layer == 0 ? m_bodySpr : m_headSpr).c_str()));
    if (!act || !spr)
        return;
    const CMotion& motion = act->GetMotion(m_direction, m_frame);
    int offsetX = 0, offsetY = 0;
    if (imf)
        imf->GetOffset(layer, m_direction, m_frame, offsetX, offsetY);
    if (layer == 1) {
        // The head sits on the body's neck point when both motions name one of the same kind.
        if (auto* bodyAct = dynamic_cast<CActRes*>(res.Get(m_bodyAct.c_str()))) {
            const CMotion& body = bodyAct->GetMotion(m_direction, m_frame);
            if (!motion.m_attachInfo.empty() && !body.m_attachInfo.empty() &&
                motion.m_attachInfo[0].attr == body.m_attachInfo[0].attr) {
                // Moves the head by the difference of the two points: body (0, -40) and head (2,
                // -36) shift it by (-2, -4).
                offsetX += body.m_attachInfo[0].x - motion.m_attachInfo[0].x;
                offsetY += body.m_attachInfo[0].y - motion.m_attachInfo[0].y;
            }
        }
    }
    // The sprite's own palette stays in use when the colour is 0 or the palette resource can't be
    // loaded.
    const uint32_t* palette = spr->m_pal;
    if (layer == 1 && m_hairColor != 0)
        if (auto* pal = dynamic_cast<CPaletteRes*>(res.Get(m_headPalette.c_str())))
            palette = pal->m_pal1555;
    if (layer == 0 && m_bodyPaletteNumber != 0)
        if (auto* pal = dynamic_cast<CPaletteRes*>(res.Get(m_bodyPalette.c_str())))
            palette = pal->m_pal1555;
    // The layer is also the clip number: the head uses clip 1 of its motion, so a head motion with
    // a single clip draws nothing.
    if (layer >= motion.m_numClips || layer >= static_cast<int>(motion.m_sprClips.size()))
        return;
    const CSprClip& clip = motion.GetClip(layer);
    // A negative sprite index marks a clip without an image.
    const CSprImage* image = clip.sprIndex < 0 ? nullptr : spr->GetImage(clip.clipType, clip.sprIndex);
    if (!image)
        return;
    const SClipTexture t = FindClipTexture(image, clip.clipType, palette);
    if (!t.tex)
        return;
    m_dc->DrawTextureTinted(0, 0, m_w, m_h, t.tex, image->m_width, image->m_height,
                            static_cast<float>(image->m_isHalfW + 1),
                            static_cast<float>(image->m_isHalfH + 1), ClipTint(clip), clip.flags != 0,
                            m_previewX + clip.x + offsetX, m_previewY + clip.y + offsetY, t.srcX, t.srcY);
}

// Hands the form to the mode, using the array layout the constructor reads. The pointer to the
// name is valid only during the call.
void UIMakeCharWnd::SendNameAndValues() {
    const std::string typed = m_nameEdit ? m_nameEdit->GetText() : "";
    ModeMsg(kModeSetName, reinterpret_cast<intptr_t>(typed.c_str()));
    for (int i = 0; i < 6; ++i)
        m_creationValues[i] = m_newChar[kOffStats + i];
    m_creationValues[6] = m_hairColor;
    m_creationValues[7] = m_hairStyle;
    ModeMsg(kModeSetCreationValues, reinterpret_cast<intptr_t>(m_creationValues));
}

// Runs the checks in order and creates the character only if all pass. Item tags and overlong
// names clear the edit; the other failures that show a box leave the text and pass the form to the
// mode.
void UIMakeCharWnd::CheckName() {
    const std::string n = m_nameEdit ? m_nameEdit->GetText() : "";
    if (n.find("<ITEML>") != std::string::npos || n.find("</ITEML>") != std::string::npos) {
        AskBox(GetMsgString(2812), 0);
        m_nameEdit->SetText("");
        return;
    }
    if (n.size() < kMinNameBytes) {
        AskBox(GetMsgString(21), 0);
        SendNameAndValues();
        return;
    }
    const bool clean = g_wordFilter.IsClean(n.c_str()) && !CGameStateChat::HasForbiddenChar(n);
    // Only service type 1 insists on ASCII names.
    const bool allowed = g_serviceType != 1 || CGameStateChat::IsAsciiText(n.c_str());
    const bool blank = CGameStateChat::HasEdgeBlank(n);
    // Each failed test shows its own box before the common exit, so a name with a forbidden
    // character and a blank at its edge brings up two.
    if (!clean)
        AskBox(GetMsgString(20), 0);
    if (!allowed)
        AskBox(GetMsgString(190), 0);
    if (blank)
        AskBox(GetMsgString(199), 0);
    if (!clean || !allowed || blank) {
        SendNameAndValues();
        return;
    }
    // A name must be shorter than the field, which leaves at least one zero byte after it in the
    // copy below.
    if (n.size() >= kNameSize) {
        AskBox(GetMsgString(531), 0);
        m_nameEdit->SetText("");
        return;
    }
    char name[kNameSize] = {};
    std::memcpy(name, n.data(), n.size());
    std::memcpy(m_newChar.data() + kOffName, name, kNameSize);
    // The finished record has to be in g_curCharInfo before kModeCreate is sent.
    g_curCharInfo.Read(m_newChar.data());
    const std::string lowered = Lower(std::string(name));
    // The tag is refused only when it begins within the first three bytes: "ab[GM" has it at 2 and
    // is stopped, "abc[GM" at 3 and passes. The reserved words are matched anywhere. A match
    // returns without a message and leaves the window open.
    const size_t gm = lowered.find("[gm");
    if (std::string(name).find(plat::codepage::K("쿼빅스")) != std::string::npos ||
        lowered.find("quorvix") != std::string::npos || (gm != std::string::npos && gm <= 2))
        return;
    ModeMsg(kModeCreate);
    g_windowMgr.PostDestroyWindow(this);
    // Still reads the name edit, so the window has to outlive the posted destruction until this
    // returns.
    SendNameAndValues();
}

// Applies a scroll step to the style or colour bar and returns the distance really moved: from
// position 2 a step of -5 stops at 0 and gives -2.
int UIMakeCharWnd::MoveBar(UIScrollBar* bar, int msg, int a) {
    const bool style = bar == m_styleBar;
    int32_t& pos = style ? m_stylePos : m_colourPos;
    const int old = pos;
    // Only kMsgStepBy uses the amount in a; the other two messages move by one.
    const int wanted = msg == kMsgStepBy ? pos + a : msg == kMsgStepBack ? pos - 1 : pos + 1;
    pos = std::clamp(wanted, 0, style ? kStyleMax : kColourMax);
    bar->SetPos(pos);
    bar->Invalidate();
    Invalidate();
    const int sex = m_newChar[kOffSex];
    if (style) {
        m_hairStyle = static_cast<int16_t>(pos + 1);
        // Must run before the style is stored, as it may replace m_hairStyle.
        LookUpHead();
        // The record carries the style to the creation request, as it does the colour.
        Put16(m_newChar.data() + kOffHairStyle, m_hairStyle);
    } else {
        m_hairColor = static_cast<int16_t>(pos);
        // Colour 0 has no palette of its own, so there is nothing to look up.
        if (m_hairColor != 0)
            m_headPalette = g_spriteState.GetHeadPaletteName(m_hairStyle, 0, sex, m_hairColor);
        Put16(m_newChar.data() + kOffHairColour, m_hairColor);
    }
    return pos - old;
}

intptr_t UIMakeCharWnd::SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
    switch (msg) {
    case kMsgEnter: {
        const std::string typed = m_nameEdit ? m_nameEdit->GetText() : "";
        char name[kNameSize] = {};
        std::memcpy(name, typed.data(), std::min<size_t>(typed.size(), kNameSize));
        std::memcpy(m_newChar.data() + kOffName, name, kNameSize);
        // Enter acts as a press of the control in m_enterControlId, which OnCreate sets to OK.
        // CheckName then reads the edit again and does the checking.
        SendMsg(this, kMsgControl, m_enterControlId, 0, 0, 0);
        return 0;
    }
    case kMsgControl:
        switch (a) {
        case kCtlOk:
            CheckName();
            return 0;
        case kCtlCancel:
            g_windowMgr.PostDestroyWindow(this);
            // Unlike the other requests, this one travels as the first argument of message 0.
            ModeMsg(0, kModeBackToSelection);
            return 0;
        case kCtlTurnLeft:
            // The direction stays within the eight values from m_dirBase on: with base 0, a left
            // turn goes from 7 to 0 and a right turn from 0 to 7.
            m_direction = m_direction + 1 >= m_dirBase + 8 ? m_dirBase : m_direction + 1;
            Invalidate();
            return 0;
        case kCtlTurnRight:
            m_direction = m_direction - 1 < m_dirBase ? m_dirBase + 7 : m_direction - 1;
            Invalidate();
            return 0;
        default:
            return 0;
        }
    case kMsgStepBy:
    case kMsgStepBack:
    case kMsgStepOn:
        // Only the window's own two bars are accepted, which also makes the cast to UIScrollBar
        // valid; the answer tells the sender how far it moved.
        if (sender && (sender == m_styleBar || sender == m_colourBar))
            return MoveBar(static_cast<UIScrollBar*>(sender), msg, static_cast<int>(a));
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
}

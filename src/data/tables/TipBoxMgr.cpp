/*
 * Runs the tip script and keeps what it defines, then picks, searches and lays out tips for the
 * window. The script calls four registered functions, which check their arguments and pass them to
 * the object in g_tipBoxMgr, so CreateInstance has to come before Load. Tips live in a map by
 * number, and the first call naming a number creates its entry, so the calls for one tip may come
 * in any order. Selecting a tip copies it into m_current and places its picture. The random pick
 * and the search share m_results, each clearing what the other left there.
 */
#include "data/tables/TipBoxMgr.h"

#include "base/Numbers.h"
#include "data/tables/ItemTables.h"
#include "data/tables/LuaArgs.h"
#include "data/tables/TableHooks.h"
#include "platform/fs/Fs.h"
#include "platform/text/Codepage.h"
#include "platform/time/Random.h"
#include "res/BitmapRes.h"
#include "res/ResMgr.h"

#include <new>

CTipBoxMgr* g_tipBoxMgr = nullptr;

// Answers false when an instance already exists, and that instance stays as it is. Creating does
// not load: the tips are empty until Load runs.
bool CTipBoxMgr::CreateInstance() {
    if (g_tipBoxMgr)
        return false;
    auto* mgr = new (std::nothrow) CTipBoxMgr;
    if (!mgr)
        return false;
    if (!mgr->m_valid) {
        delete mgr;
        return false;
    }
    g_tipBoxMgr = mgr;
    return true;
}

// Deleting a null pointer does nothing, so a second call has no effect. Clearing the pointer makes
// the Lua functions below drop their data instead of reaching a destroyed object.
void CTipBoxMgr::DestroyInstance() {
    delete g_tipBoxMgr;
    g_tipBoxMgr = nullptr;
}

CTipBoxMgr* CTipBoxMgr::GetInstance() { return g_tipBoxMgr; }

namespace {
using namespace luaargs;

// Arguments are checked from the last to the first, so with several wrong ones the script is told
// about the one furthest to the right.
int LuaAddTip(lua_State* L) {
    const int n = 4;
    if (!IsString(L, At(L, n, 4)))
        return Fail(L, "4th argment is must string");
    if (!IsNumber(L, At(L, n, 3)))
        return Fail(L, "3nd argment is must number");
    if (!IsString(L, At(L, n, 2)))
        return Fail(L, "2st argment is must string");
    // The number is tested after conversion, so a tip numbered 0 is refused with the same message
    // as a value that converts to 0.
    const int number = ToInt(L, At(L, n, 1));
    if (number == 0)
        return Fail(L, "1st argment is must number");
    if (g_tipBoxMgr)
        g_tipBoxMgr->AddTipInfo(number, ToString(L, At(L, n, 2)), ToInt(L, At(L, n, 3)) == 1,
                                ToString(L, At(L, n, 4)));
    return Good(L);
}

int LuaAddImgcoord(lua_State* L) {
    const int n = 3;
    if (!IsNumber(L, At(L, n, 3)))
        return Fail(L, "3nd argment is must number");
    if (!IsNumber(L, At(L, n, 2)))
        return Fail(L, "2nd argment is must number");
    if (!IsNumber(L, At(L, n, 1)))
        return Fail(L, "1st argment is must number");
    if (g_tipBoxMgr)
        g_tipBoxMgr->SetImageCoord(ToInt(L, At(L, n, 1)), ToInt(L, At(L, n, 2)), ToInt(L, At(L, n, 3)));
    return Good(L);
}

int LuaAddPageEx(lua_State* L) {
    static const char* const kMessages[8] = {"1st argment is must number", "2st argment is must number",
                                             "3st argment is must number", "4st argment is must number",
                                             "5st argment is must number", "6st argment is must number",
                                             "7nd argment is must number", "8nd argment is must number"};
    const int n = 8;
    // Walking down from 8 keeps the last-to-first order of the other functions; position pos has
    // its message at pos - 1.
    for (int pos = 8; pos >= 1; --pos)
        if (!IsNumber(L, At(L, n, pos)))
            return Fail(L, kMessages[pos - 1]);
    const int number = ToInt(L, At(L, n, 1));
    TipBoxEffect e;
    e.kind = ToInt(L, At(L, n, 2));
    e.param = ToInt(L, At(L, n, 3));
    e.x1 = ToInt(L, At(L, n, 4));
    e.y1 = ToInt(L, At(L, n, 5));
    e.x2 = ToInt(L, At(L, n, 6));
    e.y2 = ToInt(L, At(L, n, 7));
    e.value = static_cast<float>(ToNumber(L, At(L, n, 8)));
    // A kind of -1 or a number below 1 stores nothing yet still reports success, so the script
    // carries on with its next call.
    if (e.kind != -1 && number > 0 && g_tipBoxMgr)
        g_tipBoxMgr->AddEffect(number, e);
    return Good(L);
}

int LuaAddPage(lua_State* L) {
    const int n = 2;
    if (!IsNumber(L, At(L, n, 1)))
        return Fail(L, "2st argment is must number");
    if (!IsString(L, At(L, n, 2)))
        return Fail(L, "1th argment is must string");
    if (g_tipBoxMgr)
        g_tipBoxMgr->AddPageText(ToInt(L, At(L, n, 1)), ToString(L, At(L, n, 2)));
    return Good(L);
}

// The source script when it compiles, else the compiled one.
const char* TipScriptPath() {
    const char* source = "System/tipbox.lua";
    lua_State* L = luaL_newstate();
    if (!L)
        return source;
    // luaL_loadfile only compiles and runs nothing, so this throwaway state needs none of the tip
    // functions. A source file that is missing fails here just like one with a syntax error, and
    // both lead to the compiled script.
    std::string disk = plat::fs::Resolve(source);
    bool ok = luaL_loadfile(L, disk.c_str()) == 0;
    lua_close(L);
    return ok ? source : "System/tipbox.lub";
}

} // namespace

// The registered functions write to g_tipBoxMgr and not to this object, so the two have to be the
// same. Nothing is cleared first: pages and effects are appended to those a tip already has, while
// title, listing and picture are replaced.
bool CTipBoxMgr::Load() {
    NLuaState state;
    return state.RunMain(TipScriptPath(), "TipBox", NLuaState::FailWording::ErrorFound, [](lua_State* L) {
        lua_register(L, "AddTip", LuaAddTip);
        lua_register(L, "AddImgcoord", LuaAddImgcoord);
        lua_register(L, "AddPageEx", LuaAddPageEx);
        lua_register(L, "AddPage", LuaAddPage);
    });
}

void CTipBoxMgr::AddTipInfo(int number, const std::string& title, bool listed, const std::string& image) {
    TipBoxTip& t = m_tips[number];
    t.title = title;
    t.listed = listed ? 1 : 0;
    t.image = image;
}

void CTipBoxMgr::SetImageCoord(int number, int cell, int scale) {
    TipBoxTip& t = m_tips[number];
    t.imageCell = cell;
    t.imageScale = scale;
}

void CTipBoxMgr::AddEffect(int number, const TipBoxEffect& effect) {
    m_tips[number].effects.push_back(effect);
}

void CTipBoxMgr::AddPageText(int number, const std::string& text) {
    std::string page;
    page.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The script's two characters, a backslash and an n, become one line feed: the four
        // characters a, backslash, n, b give three. The bound on i + 1 leaves a backslash at the
        // very end of the text as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            page += '\n';
            ++i;
        } else {
            page += text[i];
        }
    }
    m_tips[number].pages.push_back(std::move(page));
}

// The candidates are gathered in m_results and stay there, so after a pick HasSearchResults tells
// whether there were candidates, not whether a search found something.
const TipBoxTip* CTipBoxMgr::PickRandomTip() {
    m_results.clear();
    for (const auto& [number, tip] : m_tips)
        if (number < 1000 && tip.listed)
            m_results.push_back(number);
    if (m_results.empty())
        return &m_current;
    auto it = m_results.begin();
    // The game's one random sequence, so that a seeded run picks the same tips again.
    std::advance(it, plat::Random() % static_cast<int>(m_results.size()));
    // With 3 candidates and a random value of 7, 7 % 3 = 1 takes the second one. The empty list
    // was dealt with above, so the remainder is never taken by zero.
    SelectTip(*it);
    return &m_current;
}

// Unlike the random pick this has no upper limit on the number. The answer points to the member
// list itself, so the next search or pick changes what the caller holds.
const std::list<int32_t>* CTipBoxMgr::Search(const std::string& text) {
    m_results.clear();
    for (const auto& [number, tip] : m_tips)
        if (tip.listed && ContainsText(tip.title.c_str(), text))
            m_results.push_back(number);
    return &m_results;
}

// Never null: an unknown number gives the empty tip.
const TipBoxTip* CTipBoxMgr::GetTip(int number) const {
    auto it = m_tips.find(number);
    return it == m_tips.end() ? &m_emptyTip : &it->second;
}

// An unknown number keeps the current tip but still returns it to its first page and lays out its
// picture again.
void CTipBoxMgr::SelectTip(int number) {
    m_page = 0;
    auto it = m_tips.find(number);
    if (it != m_tips.end())
        m_current = it->second;
    LayoutImage();
}

// The size is made signed before 1 is taken off, so a tip without pages compares page 0 with -1
// and gives false.
bool CTipBoxMgr::IsLastPage() const { return m_page == static_cast<int32_t>(m_current.pages.size()) - 1; }

void CTipBoxMgr::LayoutImage() {
    TipBoxImage& im = m_image;
    if (m_current.image.empty()) {
        im.kind = 2;
        return;
    }
    // The cell comes from a script: held to the int range rather than wrapping below it.
    const int32_t c = SaturateInt(int64_t{m_current.imageCell} - 1);
    // Cells count from 1, three to a row, and this is the centre of the cell. Cell 5 gives c = 4,
    // so column 1 and row 1: x = 120 and y = about 177.
    im.x = static_cast<float>((c % 3) * 80 + 40);
    im.y = static_cast<float>(c / 3) * 106.666664f + 70.33333f;
    const float s = static_cast<float>(m_current.imageScale) * 0.01f;
    float w = 0, h = 0;
    static const std::string kInterface = plat::codepage::K("유저인터페이스\\");
    // The interface folder in the name marks a bitmap; other names are taken as sprites below the
    // sprite folder.
    if (m_current.image.find(kInterface) != std::string::npos) {
        std::string path = m_current.image + ".bmp";
        auto* bmp = dynamic_cast<CBitmapRes*>(InstanceCResMgr().GetByString(path));
        if (!bmp)
            return;
        im.path = path;
        w = static_cast<float>(bmp->GetWidth());
        h = static_cast<float>(bmp->GetHeight());
        // Half the scaled size is taken off to get from the cell's centre to the picture's top
        // left corner.
        im.x -= w * 0.5f * s;
        im.y -= h * 0.5f * s;
        if (im.x < 1) {
            // What sticks out on the left is recorded as a clip and the picture starts at 1. A
            // width of 100 at full scale centred on 40 gives x = -10, so clipX = 11. The width set
            // below is still the full scaled one.
            im.clipX = FloatToInt(1 - im.x);
            im.x = 1;
        } else {
            im.clipX = 0;
        }
        if (im.y < 17) {
            im.clipY = FloatToInt(17 - im.y);
            im.y = 17;
        } else {
            im.clipY = 0;
        }
        im.width = w * s;
        im.kind = 0;
    } else {
        std::string path = "sprite\\" + m_current.image;
        int iw = 0, ih = 0;
        auto& hook = GetTableHooks().spriteSize;
        if (!hook || !hook(path + ".spr", iw, ih))
            return;
        im.path = path;
        w = static_cast<float>(iw);
        h = static_cast<float>(ih);
        im.x -= w * 0.5f * s;
        im.y -= h * 0.5f * s;
        const float t = static_cast<float>(m_current.imageScale) / 100.0f;
        // Sprites are pushed back inside the 240 by 320 area instead of being clipped: x = 150
        // with a width of 100 ends at 250, so x becomes 140.
        if (w * t + im.x > 240)
            im.x -= (w * t + im.x - 240);
        if (h * t + im.y > 320)
            im.y -= (h * t + im.y - 320);
        im.width = w * s;
        im.kind = 1;
    }
    im.scale = s;
    im.height = h * s;
}

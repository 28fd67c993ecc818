// The icon of a status effect in one of the icon groups: the scripts' answer, else the built-in rows;
// the elemental endows of the Taekwon classes have icons of their own.
#include "state/GameState.h"

#include "platform/text/Codepage.h"
#include "state/tables/GameTableRows.h"
#include "state/tables/ScriptAsk.h"

#include <map>

using namespace gametables;

namespace {

struct TaekwonIcon {
    int group;
    int status;
    const char* file;
};
constexpr TaekwonIcon kTaekwonIcons[] = {
    {1, 90, "effect\\i_p_FIRE.tga"},  {2, 91, "effect\\i_p_WATER.tga"}, {2, 92, "effect\\i_p_WIND.tga"},
    {3, 93, "effect\\i_p_EARTH.tga"}, {4, 17, "effect\\i_p_SAINT.tga"}, {4, 64, "effect\\i_p_SAINT.tga"},
};
const char* const kTaekwonJobs = "4046-4049, 4225-4227, 4238-4244";

/// Built-in names by (group, status), in the code page, made once.
const std::map<std::pair<int, int>, std::string>& BuiltIn() {
    static const auto table = [] {
        std::map<std::pair<int, int>, std::string> t;
        for (const StatusIconRow& row : kStatusIconRowsSpan()) {
            const std::string file = plat::codepage::K(row.file);
            ForEachIdRange(row.ids, [&](int lo, int hi) {
                for (int id = lo; id <= hi; ++id)
                    t[{row.group, id}] = file;
            });
        }
        return t;
    }();
    return table;
}

} // namespace

const char* CGameStateSprites::GetStatusIconFileName(int statusId, int group) {
    if (auto answer = AskText(Self().m_luaScript.get(), "GetEFSTImgFileName", "dd>s", statusId, group);
        answer && !answer->empty())
        return Self().m_scriptTexts.insert(std::move(*answer)).first->c_str();
    static const IdSet taekwon(kTaekwonJobs);
    if (taekwon.Has(Self().GetDisplayJob()))
        for (const TaekwonIcon& icon : kTaekwonIcons)
            if (icon.group == group && icon.status == statusId)
                return icon.file;
    auto it = BuiltIn().find({group, statusId});
    return it == BuiltIn().end() ? nullptr : it->second.c_str();
}

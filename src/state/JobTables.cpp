// Job names and sprite folders, the job sets and remaps, and the weapons and shields a job shows:
// built-in rows first where the scripts are not asked, the scripts' answers over them where they are.
#include "state/GameState.h"

#include "app/ClientInfo.h"
#include "data/lua/LuaScript.h"
#include "data/tables/ItemTables.h"
#include "platform/text/Codepage.h"
#include "state/tables/GameTableRows.h"
#include "state/tables/ScriptAsk.h"

using namespace gametables;
using plat::codepage::K;

namespace {

// Table sizes, each one past the highest valid index. AskNames writes without a bounds check, so
// the id ranges passed to it must stay below these numbers.
constexpr int kJobNameCount = 32001;
constexpr int kSpriteCount = 28051;
constexpr int kAccessoryCount = 2000;
// UsesSecondAttackMotion relies on the same limit: a weapon value of 105 or more is not a class
// there but a pair of item ids.
constexpr int kWeaponClassCount = 105;

/// The entry of a table, the empty text outside it.
std::string At(const std::vector<std::string>& table, int i) {
    return i >= 0 && static_cast<size_t>(i) < table.size() ? table[static_cast<size_t>(i)] : std::string();
}

/// Writes a row's value at each of its ids, mapped to a table index (outside the table: skipped).
template <class Index> void Fill(std::vector<std::string>& table, std::span<const IdRow> rows, Index index) {
    // Later rows overwrite earlier ones where their ids meet, so the order of rows, and of Fill
    // calls, decides which text remains.
    for (const IdRow& row : rows) {
        const std::string value = K(row.value);
        ForEachIdRange(row.ids, [&](int lo, int hi) {
            for (int id = lo; id <= hi; ++id) {
                const int i = index(id);
                if (i >= 0 && static_cast<size_t>(i) < table.size())
                    table[static_cast<size_t>(i)] = value;
            }
        });
    }
}

// The two index choices for Fill: name tables are addressed by the job id itself, sprite tables by
// the slot GetSpriteIndex gives.
int BySprite(int job) { return CGameStateJobs::GetSpriteIndex(job); }
int ById(int job) { return job; }

// An id the script gives no text for keeps what the table already held, so the built-in rows act
// as the fallback.
void AskNames(CLuaScript* lua, std::vector<std::string>& table, const char* fn, int lo, int hi) {
    for (int id = lo; id <= hi; ++id)
        if (auto name = AskText(lua, fn, "d>s", id))
            table[static_cast<size_t>(id)] = std::move(*name);
}

} // namespace

// Each generated test parses its id text once, on the first call, and keeps the set for later
// calls.
#define VEL_JOB_SET(Name, Ids)                                                                               \
    bool CGameStateJobs::Name(int job) {                                                                      \
        static const IdSet s(Ids);                                                                           \
        return s.Has(job);                                                                                   \
    }

namespace {
// A job without a row maps to itself, so callers can pass any job without testing it first.
int Remap(const RowIndex<IdIntRow>& index, int job) {
    const IdIntRow* row = index.Find(job);
    return row ? row->value : job;
}
} // namespace

// ---------------------------------------------------------------- names and sprite folders

void CGameStateJobs::InitJobNames() {
    // Names are laid down in layers, each over the last: one default for every id, the built-in
    // rows, the rows of the running service, the scripts' names, and finally the companion rows.
    // Changing the order changes which name wins.
    m_jobNames.assign(kJobNameCount, "Poring");
    Fill(m_jobNames, kJobNameRowsSpan(), ById);
    for (const ServiceRow& row : kJobNameServiceRowsSpan())
        if (row.service == g_serviceType) {
            const IdRow plain{row.ids, row.value};
            Fill(m_jobNames, std::span<const IdRow>(&plain, 1), ById);
        }
    CLuaScript* lua = Self().m_luaScript.get();
    // Only these ranges are put to the script. Ids between them, such as 126 to 399 or 3999 to
    // 9999, keep their built-in names.
    AskNames(lua, m_jobNames, "ReqJobName", 45, 125);
    AskNames(lua, m_jobNames, "ReqJobName", 400, 999);
    AskNames(lua, m_jobNames, "ReqJobName", 1001, 3998);
    AskNames(lua, m_jobNames, "ReqJobName", 10000, 19998);
    AskNames(lua, m_jobNames, "ReqJobName", 20021, 31999);
    // Runs after the script so that these rows win over its answers.
    Fill(m_jobNames, kCompanionNameRowsSpan(), ById);

    Self().m_vecSkillUseLevel.resize(5074);
    Self().m_vecGuildSkillUseLevel.resize(20);
    Self().m_vecHomunSkillUseLevel.resize(45);
    Self().m_vecMercSkillUseLevel.resize(243);
    // Needed besides resize, which zeroes only new elements: on a second call the old levels would
    // otherwise remain.
    for (auto* v :
         {&Self().m_vecSkillUseLevel, &Self().m_vecGuildSkillUseLevel, &Self().m_vecHomunSkillUseLevel, &Self().m_vecMercSkillUseLevel})
        std::fill(v->begin(), v->end(), 0);
}

void CGameStateJobs::InitJobSpriteNames() {
    m_jobSprNames.assign(kSpriteCount, K("초보자"));
    Fill(m_jobSprNames, kJobSprRowsSpan(), BySprite);
    // Copied after the sprite rows are in and before its own rows are applied, so a job without a
    // row of its own uses its sprite name here.
    m_jobImfNames = m_jobSprNames;
    Fill(m_jobImfNames, kJobImfRowsSpan(), BySprite);
    Self().m_sexFolderNames = {K("여"), K("남")};
    // The position is the head style and the text is the number used for it: male style 3 gives
    // "7". The first 13 entries are reordered, while the loop below maps styles 13 to 29 to
    // themselves.
    Self().m_maleHeadNumbers = {"2", "2", "1", "7", "5", "4", "3", "6", "8", "9", "10", "12", "11"};
    Self().m_femaleHeadNumbers = {"2", "2", "4", "7", "1", "5", "3", "6", "12", "10", "9", "11", "8"};
    for (int n = 13; n <= 29; ++n) {
        Self().m_maleHeadNumbers.push_back(std::to_string(n));
        Self().m_femaleHeadNumbers.push_back(std::to_string(n));
    }
    // Only styles 0 to 6 exist here; GetHeadNumberName returns an empty text for higher ones.
    Self().m_doramMaleHeadNumbers = {"1", "1", "2", "3", "4", "5", "6"};
    Self().m_doramFemaleHeadNumbers = Self().m_doramMaleHeadNumbers;

    CLuaScript* lua = Self().m_luaScript.get();
    Self().m_accessoryNames.assign(kAccessoryCount, K("_병아리모자"));
    // View id 0 must give an empty name, so the default is removed and the script is asked from 1
    // on.
    Self().m_accessoryNames[0].clear();
    AskNames(lua, Self().m_accessoryNames, "ReqAccName", 1, kAccessoryCount - 1);

    // A folder and its file prefix are one word twice, except where a row gives both.
    m_jobWeaponFolders.resize(kSpriteCount);
    // Built from the finished m_jobImfNames, so this must stay below the code that fills them. A
    // name "a" becomes "a\a".
    for (size_t i = 0; i < m_jobWeaponFolders.size(); ++i)
        m_jobWeaponFolders[i] = m_jobImfNames[i] + "\\" + m_jobImfNames[i];
    for (const IdRow& row : kJobWeaponFolderRowsSpan()) {
        const std::string word = K(row.value);
        // A row that already holds a backslash is taken as it is; a single word is doubled around
        // one.
        const std::string entry = word.find('\\') == std::string::npos ? word + "\\" + word : word;
        ForEachIdRange(row.ids, [&](int lo, int hi) {
            for (int id = lo; id <= hi; ++id)
                if (BySprite(id) >= 0 && BySprite(id) < kSpriteCount)
                    m_jobWeaponFolders[static_cast<size_t>(BySprite(id))] = entry;
        });
    }

    Self().m_weaponNames.assign(kWeaponClassCount, std::string());
    AskNames(lua, Self().m_weaponNames, "ReqWeaponName", 0, kWeaponClassCount - 1);

    // Starts from the sprite names, then the home rows replace some of them, and for a service
    // type other than 0 the other rows go on top.
    m_jobPalNames = m_jobSprNames;
    Fill(m_jobPalNames, kJobPalHomeRowsSpan(), BySprite);
    if (g_serviceType != 0)
        Fill(m_jobPalNames, kJobPalOtherRowsSpan(), BySprite);

    Self().m_shieldNames = {"", K("_가드"), K("_버클러"), K("_쉴드"), K("_미러쉴드")};
}

// The pointer leads into m_jobNames and is valid only until that table is filled again. An id
// outside the table gives an empty text, not null.
const char* CGameStateJobs::GetJobName(int job) const {
    return job >= 0 && static_cast<size_t>(job) < m_jobNames.size()
               ? m_jobNames[static_cast<size_t>(job)].c_str()
               : "";
}
std::string CGameStateJobs::GetJobSprName(int i) const { return At(m_jobSprNames, i); }
std::string CGameStateJobs::GetJobImfName(int i) const { return At(m_jobImfNames, i); }
std::string CGameStateJobs::GetJobWeaponFolder(int i) const { return At(m_jobWeaponFolders, i); }
std::string CGameStateJobs::GetJobPalName(int i) const { return At(m_jobPalNames, i); }
std::string CGameStateJobs::GetSexFolderName(int sex) const { return At(Self().m_sexFolderNames, sex); }
std::string CGameStateJobs::GetAccessoryName(int viewId) const { return At(Self().m_accessoryNames, viewId); }
std::string CGameStateJobs::GetShieldName(int shieldClass) const { return At(Self().m_shieldNames, shieldClass); }

// Any sex other than 1 selects the female list.
std::string CGameStateJobs::GetHeadNumberName(int style, int sex, bool doram) const {
    if (doram)
        return At(sex == 1 ? Self().m_doramMaleHeadNumbers : Self().m_doramFemaleHeadNumbers, style);
    return At(sex == 1 ? Self().m_maleHeadNumbers : Self().m_femaleHeadNumbers, style);
}

std::string CGameStateJobs::GetWeaponSpriteName(int weapon) { return At(Self().m_weaponNames, GetRealWeaponId(weapon)); }

int CGameStateJobs::GetShieldViewId(int itemId) { return FindItemDesc(itemId).classNum; }

// Looks up twice: the value found for the step is used as the key into the second table, and a -1
// from there means the first value stands. Without an open script the result is 0.
int CGameStateJobs::LoadJobInheritTable(int step) {
    if (!Self().m_luaScript || !Self().m_luaScript->IsOpen())
        return 0;
    const int v = Self().m_luaScript->GetTableNumber("JobInheritTable", 0, step);
    const int next = Self().m_luaScript->GetTableNumber("JOB_INHERIT_LIST2", 0, v);
    return next != -1 ? next : v;
}

// ---------------------------------------------------------------- job sets and remaps

VEL_JOB_SET(IsPcJob, kPcJobIds)
VEL_JOB_SET(IsNpcJob, kNpcJobIds)
VEL_JOB_SET(IsThirdJob, kThirdJobIds)
VEL_JOB_SET(IsBabyJob, kBabyJobIds)
VEL_JOB_SET(IsSuperNoviceJob, kSuperNoviceJobIds)
VEL_JOB_SET(IsExpandedSuperNoviceJob, kExpandedSuperNoviceJobIds)
VEL_JOB_SET(IsAnySuperNoviceJob, kAnySuperNoviceJobIds)
VEL_JOB_SET(IsExpandedClassJob, kExpandedClassJobIds)
VEL_JOB_SET(IsDoramJob, kDoramJobIds)
VEL_JOB_SET(IsGuardianJob, kGuardianJobIds)
VEL_JOB_SET(IsHomunJob, kHomunJobIds)
VEL_JOB_SET(IsMercenaryJob, kMercenaryJobIds)
VEL_JOB_SET(IsCompanionJob, kCompanionJobIds)
#undef VEL_JOB_SET

int CGameStateJobs::GetDisplayJob() const {
    // The option word the server last sent for the player (its mounts among the bits).
    const auto option = static_cast<uint32_t>(Self().m_bodyStates[2]);
    // The first rule with the player's job and a set option bit decides, so the order of the rules
    // matters when several bits are set. A rule with bit 5 tests the value 32. With no rule met,
    // the plain job is drawn.
    for (const DisplayJobRule& rule : kDisplayJobRulesSpan())
        if (rule.job == Self().m_job && (option >> rule.bit & 1u))
            return rule.drawnJob;
    return Self().m_job;
}

int CGameStateJobs::GetRidingJob(int job) {
    // The index is built on the first call and reused, as in the two remaps below.
    static const RowIndex<IdIntRow> index(kRidingJobRowsSpan());
    return Remap(index, job);
}

int CGameStateJobs::GetUnmountedJob(int job) {
    static const RowIndex<IdIntRow> index(kUnmountedJobRowsSpan());
    return Remap(index, job);
}

int CGameStateJobs::GetPaletteJob(int job) {
    static const RowIndex<IdIntRow> index(kPaletteJobRowsSpan());
    return Remap(index, job);
}

int CGameStateJobs::GetRealWeaponId(int weapon) {
    return AskInt(Self().m_luaScript.get(), "GetRealWeaponId", weapon, weapon);
}

// Reduces the weapon to one class, then lets the first rule that fits the job and sex decide.
// Without such a rule the answer is false.
bool CGameStateJobs::UsesSecondAttackMotion(int job, int sex, int weapon) {
    int c = weapon;
    if (weapon >= 105) {
        static const IdSet dualWielders("12, 4013, 4035, 4059, 4065, 4101");
        // Two item ids share the value, the first in the low 16 bits and the second in the high
        // 16. 78775473 splits into 1201 and 1202. The unsigned cast keeps the shift from dragging
        // in a sign.
        const int first = static_cast<int>(static_cast<uint32_t>(weapon) & 0xFFFF);
        const int second = static_cast<int>(static_cast<uint32_t>(weapon) >> 16);
        // A pair class is used only for these jobs and only when the second item has a view id;
        // otherwise the first item alone counts.
        if (dualWielders.Has(job) && CGameStateEquip::GetItemViewId(second) > 0)
            c = CGameStateSprites::GetWeaponPairClass(first, second);
        else
            c = CGameStateEquip::GetItemViewId(first);
    }
    // Must come before the rules, whose class sets are compared with the mapped id.
    c = GetRealWeaponId(c);
    struct Rule {
        IdSet jobs, classes;
        // Points into the row table, which therefore has to outlive this static list.
        const AttackMotionRow* row;
    };
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> r;
        for (const AttackMotionRow& row : kAttackMotionRowsSpan())
            r.push_back({IdSet(row.jobs), IdSet(row.classes), &row});
        return r;
    }();
    for (const Rule& rule : rules) {
        if (!rule.jobs.Has(job) || (rule.row->sex != -1 && rule.row->sex != sex))
            continue;
        // With allBut set the class list names the exceptions: a listed class gives false and an
        // unlisted one true. Later rules for the same job are not consulted.
        return rule.classes.Has(c) != rule.row->allBut;
    }
    return false;
}

// Only baby jobs are scaled down. The Doram test comes first among them and gives 0.8; then the
// listed ids give 0.75 and the remaining baby jobs 0.82.
float CGameStateJobs::GetJobSpriteScale(int job) {
    if (!IsBabyJob(job))
        return 1.0f;
    if (IsDoramJob(job))
        return 0.8f;
    static const IdSet small("4023-4029, 4045, 4191");
    return small.Has(job) ? 0.75f : 0.82f;
}

// m_sexCopy has the last word: a differing m_sex is overwritten on reading, so a value set only in
// m_sex does not survive this call.
int CGameStateJobs::GetSex() {
    if (Self().m_sex != Self().m_sexCopy)
        Self().m_sex = Self().m_sexCopy;
    return Self().m_sex;
}

bool CGameStateJobs::HasShieldSprite(int job, int shield) {
    // From 2001 on the rule is reversed: every job has the sprite unless it is listed. Below that,
    // a job needs a row naming the shield, and a job without a row has none.
    if (shield >= 2001) {
        static const IdSet none(kNoBigShieldJobs);
        return !none.Has(job);
    }
    static const RowIndex<IdRow> index(kShieldSpriteRowsSpan());
    const IdRow* row = index.Find(job);
    return row && IdSet(row->value).Has(shield);
}

// A job without a row has a sprite for weapon type 1 only, while a row with a null value allows
// every type. The null test must come before the set is built from the text.
bool CGameStateJobs::HasWeaponSprite(int job, int weaponType) {
    static const RowIndex<IdRow> index(kWeaponSpriteRowsSpan());
    const IdRow* row = index.Find(job);
    if (!row)
        return weaponType == 1;
    return !row->value || IdSet(row->value).Has(weaponType);
}

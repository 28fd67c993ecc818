/*
 * Builds sprite, palette and offset file names by filling path patterns with texts looked up in
 * the Names table. Each builder normalises its job, style or palette number as its own table
 * expects, looks up the name parts through Ask, and joins them with Format. Names is a static of
 * its own, apart from the manager instance, so it can be filled before CreateInstance and outlives
 * DestroyInstance. The headgear and shield builders also test whether a file exists in order to
 * choose between candidates; an empty result from those or from the garment builder means there is
 * no name to load.
 */
#include "res/UIResourceMgr.h"

#include "platform/text/Codepage.h"
#include "res/ResMgr.h"

namespace {

CUIResourceMgr* g_uiResourceMgr = nullptr;

using plat::codepage::K;

const CUIResourceNames& N() { return CUIResourceMgr::Names(); }

// An unset entry answers `def` instead of throwing as an empty std::function would. Arguments are
// passed by value, so an entry with an output parameter cannot be asked this way.
template <class R, class F, class... A> R Ask(const F& f, R def, A... args) { return f ? f(args...) : def; }

std::string Sex(int sex) { return Ask<std::string>(N().sexName, std::string(), sex); }
bool IsDoram(int job) { return Ask<bool>(N().isDoramJob, false, job); }

// A set isExist entry replaces the resource manager's answer altogether.
bool Exists(const std::string& name) {
    if (N().isExist)
        return N().isExist(name);
    return InstanceCResMgr().IsExist(name.c_str());
}

// Joins texts into a pattern whose only placeholders are "%s" and "%d", in order.
std::string Format(const std::string& pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto it = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            it != values.end()) {
            out += *it++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string D(int v) { return std::to_string(v); }

} // namespace

CUIResourceNames& CUIResourceMgr::Names() {
    static CUIResourceNames names;
    return names;
}

bool CUIResourceMgr::CreateInstance() {
    // An existing instance is kept and false returned, so pointers from GetInstance stay valid.
    if (g_uiResourceMgr)
        return false;
    g_uiResourceMgr = new CUIResourceMgr;
    return true;
}

void CUIResourceMgr::DestroyInstance() {
    delete g_uiResourceMgr;
    g_uiResourceMgr = nullptr;
}

CUIResourceMgr* CUIResourceMgr::GetInstance() { return g_uiResourceMgr; }

std::string CUIResourceMgr::RaceFolder(int job) { return IsDoram(job) ? K("도람족") : K("인간족"); }

// The race is tested with the number in its upper form, the name looked up with the reduced one:
// job 4001 gives j = 51 and race job 4001, while job 1 gives 1 and 3951.
std::string CUIResourceMgr::GetBodyName(int ext, int job, int sex, int costume) const {
    const int j = ReduceJob(job);
    return GetBodyNameForJobs(ext, j + 3950, j, sex, costume);
}

std::string CUIResourceMgr::GetBodyNameForJobs(int ext, int raceJob, int nameJob, int sex,
                                               int costume) const {
    const std::string n = Ask<std::string>(N().jobSprName, std::string(), nameJob);
    const std::string s = Sex(sex);
    // The costume number appears twice in a costume name, in the folder and before the extension;
    // 0 and negative numbers give the plain name.
    if (costume <= 0)
        return RaceFolder(raceJob) + Format(K("\\몸통\\%s\\%s_%s.%s"), {s, n, s, Ext(ext)});
    return RaceFolder(raceJob) +
           Format(K("\\몸통\\%s\\costume_%d\\%s_%s_%d.%s"), {s, D(costume), n, s, D(costume), Ext(ext)});
}

std::string CUIResourceMgr::GetBodyPaletteName(int job, int sex, int palette, int costume) const {
    // Without a costume, palettes 0 and 1 are not taken from the caller but set by the job: 4001
    // to 4007 use 1, 4008 to 4022 use 0, and other jobs use 1 only if paletteJob maps them into
    // 4001 to 4007. Job 4010 with palette 1 thus ends up with 0.
    if (palette < 2 && costume == 0) {
        if (job >= 4001 && job <= 4022) {
            palette = job <= 4007 ? 1 : 0;
        } else {
            const int pj = Ask<int>(N().paletteJob, job, job);
            palette = pj >= 4001 && pj <= 4007 ? 1 : 0;
        }
    }
    // The name comes from the mapped job, so jobs that paletteJob maps to one number share their
    // palette files.
    const int j = ReduceJob(Ask<int>(N().paletteJob, job, job));
    const std::string n = Ask<std::string>(N().paletteJobName, std::string(), j);
    const std::string s = Sex(sex);
    if (costume > 0)
        return Format(K("몸\\costume_%d\\%s_%s_%d_%d.pal"), {D(costume), n, s, D(palette), D(costume)});
    return Format(K("몸\\%s_%s_%d.pal"), {n, s, D(palette)});
}

// `style` is also an output: a number outside the race's range is replaced in the caller's
// variable, so a human style of 40 comes back as 13.
std::string CUIResourceMgr::GetHeadName(int ext, int job, int sex, int& style) const {
    // Leaves 0 to 30, 1000, 3999 to 20020 and 32000 upwards as they are; other numbers are treated
    // as job 0, for the race test too.
    if (job < 0 || (job >= 31 && job <= 999) || (job >= 1001 && job <= 3998) ||
        (job >= 20021 && job <= 31999))
        job = 0;
    // The hair tables get 0 or 1, while the sex text below is looked up with the caller's value.
    const int sexKey = sex != 0 ? 1 : 0;
    std::string hair;
    if (IsDoram(job)) {
        if (style < 1 || style > 6)
            style = 6;
        hair = Ask<std::string>(N().doramHairName, std::string(), style, sexKey);
    } else {
        if (style < 0 || style > 29)
            style = 13;
        hair = Ask<std::string>(N().hairName, std::string(), style, sexKey);
    }
    const std::string s = Sex(sex);
    return RaceFolder(job) + Format(K("\\머리통\\%s\\%s_%s.%s"), {s, hair, s, Ext(ext)});
}

// Here `style` is a copy, so corrections do not reach the caller. A sex other than 0 or 1 leaves
// the hair part empty instead of being mapped to 1 as in GetHeadName.
std::string CUIResourceMgr::GetHeadPaletteName(int style, int job, int sex, int palette) const {
    const bool known = sex == 0 || sex == 1;
    if (IsDoram(job)) {
        if (style < 1 || style > 6)
            style = 6;
        const std::string hair =
            known ? Ask<std::string>(N().doramHairName, std::string(), style, sex) : std::string();
        return Format(K("%s\\머리\\머리%s_%s_%d.pal"), {RaceFolder(job), hair, Sex(sex), D(palette)});
    }
    // Style 0 stands for a default chosen by job: jobs 1 to 6 take styles 2 to 7, the rest take 1.
    // Job 3 gives style 4.
    if (style == 0)
        style = job >= 1 && job <= 6 ? job + 1 : 1;
    const std::string hair =
        known ? Ask<std::string>(N().hairName, std::string(), style, sex) : std::string();
    return Format(K("머리\\머리%s_%s_%d.pal"), {hair, Sex(sex), D(palette)});
}

// The job is reduced first, so 4001 and 51 lead to the same file.
std::string CUIResourceMgr::GetImfName(int job, int sex) const {
    return Format("%s_%s.imf", {Ask<std::string>(N().imfJobName, std::string(), ReduceJob(job)), Sex(sex)});
}

std::string CUIResourceMgr::GetAccessoryName(int ext, int job, int sex, int style, int viewId) const {
    if (viewId == 0)
        return std::string();
    const std::string n = Ask<std::string>(N().accessoryName, std::string(), viewId);
    if (n.empty())
        return std::string();
    const std::string s = Sex(sex);
    if (IsDoram(job)) {
        const std::string doram = Format(K("악세사리\\%s_doram\\%s%s.%s"), {s, s, n, Ext(ext)});
        // A missing file for this race falls through to the common name below, which is returned
        // without a test of its own.
        if (Exists(doram))
            return doram;
    }
    // This headgear has one file per hair style, so the hair name takes the place of the looked-up
    // one. `style` is used as given, without the range correction of GetHeadName.
    if (viewId == 185) {
        const std::string hair = Ask<std::string>(N().hairName, std::string(), style, sex);
        return Format(K("악세사리\\%s\\%s_노을빛마루%s.%s"), {s, s, hair, Ext(ext)});
    }
    return Format(K("악세사리\\%s\\%s%s.%s"), {s, s, n, Ext(ext)});
}

// The result already starts with "sprite\\", unlike that of GetAccessoryName.
std::string CUIResourceMgr::GetAccessoryNameFromText(int ext, int sex, const std::string& accessory) const {
    const std::string s = Sex(sex);
    return Format(K("sprite\\악세사리\\%s\\%s%s.%s"), {s, s, accessory, Ext(ext)});
}

std::string CUIResourceMgr::GetRobeName(int ext, int job, int sex, int robeId, bool riding) const {
    if (robeId <= 0)
        return std::string();
    // The swap must come before the name lookup, so that a rider gets the garment file of the
    // riding job.
    if (riding)
        job = Ask<int>(N().ridingJob, job, job);
    std::string r;
    // Called directly, not through Ask, because Ask would pass a copy of `r` and the answer would
    // be lost.
    if (!N().robeSprName || !N().robeSprName(robeId, r) || r.empty())
        return std::string();
    const std::string s = Sex(sex);
    const std::string n = Ask<std::string>(N().jobSprName, std::string(), ReduceJob(job));
    return Format(K("sprite\\로브\\%s\\%s\\%s_%s.%s"), {r, s, n, s, Ext(ext)});
}

// Tries the item's own file first, then the file of its class. Each candidate needs
// canShowShield's consent and an existing file; if neither passes, the result is empty. Ids below
// 5 go straight to the class.
std::string CUIResourceMgr::GetShieldName(int ext, int job, int sex, int shieldId) const {
    const std::string w = Ask<std::string>(N().weaponJobName, std::string(), ReduceJob(job));
    const int c = Ask<int>(N().itemClass, 0, shieldId);
    const std::string s = Sex(sex);
    if (shieldId >= 5 && Ask<bool>(N().canShowShield, false, job, shieldId)) {
        const std::string byId = Format(K("방패\\%s_%s_%d_방패.%s"), {w, s, D(shieldId), Ext(ext)});
        if (Exists(byId))
            return byId;
    }
    if (Ask<bool>(N().canShowShield, false, job, c)) {
        const std::string byClass = Format(
            K("방패\\%s_%s%s.%s"), {w, s, Ask<std::string>(N().shieldName, std::string(), c), Ext(ext)});
        if (Exists(byClass))
            return byClass;
    }
    return std::string();
}

// An itemId of -1 means only the weapon type is known, and the type's name is used. The job is not
// reduced here, so weaponJobName gets it as passed.
std::string CUIResourceMgr::GetWeaponName(int ext, int job, int sex, int weaponType, int itemId) const {
    const std::string w = Ask<std::string>(N().weaponJobName, std::string(), job);
    const std::string middle = itemId == -1 ? Ask<std::string>(N().weaponTypeName, std::string(), weaponType)
                                            : Ask<std::string>(N().weaponName, std::string(), itemId);
    // With an item, the race is tested on the upper number: job 51 is tested as 4001. The caller
    // is thus expected to pass a reduced job in that case.
    const std::string race = itemId == -1 ? RaceFolder(job) : RaceFolder(job + 3950);
    return race + Format("\\%s_%s%s.%s", {w, Sex(sex), middle, Ext(ext)});
}

// Builds the name as GetWeaponName does, with a glow suffix before the extension, but tests the
// race on the job as passed in both cases.
std::string CUIResourceMgr::GetWeaponGlowName(int ext, int job, int sex, int weaponType, int itemId,
                                              int glowKind) const {
    const std::string w = Ask<std::string>(N().weaponJobName, std::string(), job);
    const std::string middle = itemId == -1 ? Ask<std::string>(N().weaponTypeName, std::string(), weaponType)
                                            : Ask<std::string>(N().weaponName, std::string(), itemId);
    // Glow kinds other than 0 and 1 have no suffix of their own: the name carries none.
    const std::string suffix = glowKind == 0 ? K("_검광") : glowKind == 1 ? K("_발광") : std::string();
    return RaceFolder(job) + Format("\\%s_%s%s%s.%s", {w, Sex(sex), middle, suffix, Ext(ext)});
}

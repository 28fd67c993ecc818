// Job names, sprite folders, job sets and remaps, weapon and shield sprites, hit sounds, status icons
// and the cast and use effects of skills, built in and as the data scripts answer.
#include "TablesFixture.h"
#include "state/GameState.h"
#include "state/tables/GameTableRows.h"
#include "state/tables/SkillActionRows.h"

#include <set>

using namespace gametables;

namespace {

// Checks the tables for jobs, sprites, sounds, icons and skill effects by their size, by how many
// entries differ from the default, and by sample questions. The samples go through the shared game
// state or through static functions, and several answers depend on the service type or the current
// job, which a test sets before asking. A new service type shows up in the name tables after their
// Init call has filled them again. One test loads script functions and then calls Fill, and checks
// where script answers win and where the built-in rows stay.
template <class T> long long Differing(const std::vector<T>& table, const T& def) {
    long long n = 0;
    for (const T& v : table)
        n += v != def;
    return n;
}

long long IdCount(const char* ids) { return IdSet(ids).Count(); }

} // namespace

// Counting the entries that differ from the default catches a lost or doubled row without listing
// the whole table. A deliberate change to the rows needs the matching number here changed too.
TEST_F(TablesTest, TablesHoldTheTranscribedRows) {
    // Sizes, and how many entries the home service's rows change from each table's default.
    EXPECT_EQ(g_jobState.m_jobNames.size(), 32001u);
    EXPECT_EQ(Differing(g_jobState.m_jobNames, std::string("Poring")), 207);
    const std::string novice = K("초보자");
    struct Case {
        const std::vector<std::string>& table;
        std::string def;
        long long differing;
    } cases[] = {
        {g_jobState.m_jobSprNames, novice, 273},
        {g_jobState.m_jobImfNames, novice, 269},
        {g_jobState.m_jobWeaponFolders, novice + "\\" + novice, 262},
        {g_jobState.m_jobPalNames, novice, 270},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.table.size(), 28051u);
        EXPECT_EQ(Differing(c.table, c.def), c.differing) << c.def;
    }
    EXPECT_EQ(g_spriteState.m_accessoryNames.size(), 2000u);
    // Without scripts, the accessory table holds its default text everywhere but in entry 0, which
    // is empty.
    EXPECT_EQ(Differing(g_spriteState.m_accessoryNames, K("_병아리모자")), 1); // entry 0
    EXPECT_EQ(g_spriteState.m_weaponNames.size(), 105u);
    EXPECT_EQ(g_spriteState.m_shieldNames.size(), 5u);
    EXPECT_EQ(Differing(g_spriteState.m_bodyHitSounds, std::string("player_clothes.wav")), 25 + 43);
    // Service type 3 changes fewer palette names than the home service, 268 against 270. The Init
    // call has to follow the new type, because the table is filled there.
    g_serviceType = 3;
    g_jobState.InitJobSpriteNames();
    EXPECT_EQ(Differing(g_jobState.m_jobPalNames, novice), 268);

    // The skill table: 200 rows naming 215 skills.
    int rows = 0;
    long long skills = 0;
    for (const SkillStep& s : SkillActionSteps())
        if (s.skills) {
            ++rows;
            skills += IdCount(s.skills);
        }
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(skills, 215);

    // Status ids by icon group.
    std::set<int> groups[5];
    for (const StatusIconRow& r : kStatusIconRowsSpan())
        ForEachIdRange(r.ids, [&](int lo, int hi) {
            // The ranges include their upper end, hence the <= here.
            for (int id = lo; id <= hi; ++id)
                groups[r.group].insert(id);
        });
    const size_t perGroup[5] = {4, 50, 244, 22, 35};
    for (int g = 0; g < 5; ++g)
        EXPECT_EQ(groups[g].size(), perGroup[g]) << "group " << g;

    // The cast and use tables: rows and skill ids.
    auto count = [](std::span<const SkillMotionRow> rs) {
        long long n = 0;
        for (const SkillMotionRow& r : rs)
            n += IdCount(r.ids);
        return std::make_pair(rs.size(), n);
    };
    // The size_t and LL spellings give the expected pair the same type as the one the lambda
    // returns.
    EXPECT_EQ(count(kSkillCastRowsSpan()), std::make_pair(size_t{81}, 580LL));
    EXPECT_EQ(count(kSkillUseRowsSpan()), std::make_pair(size_t{59}, 685LL));
}

// Names are looked up by job number, while sprite names and weapon folders use the sprite index,
// which is 51 for job 4001. Jobs 4219 and 4230 show that a job can have its own sprites and still
// carry the default name, and 4300 has defaults throughout.
TEST_F(TablesTest, NamesAndFoldersOfSampleJobs) {
    auto& gs = g_gameState;
    struct Case {
        int job;
        const char* name;
        const char* body;
        const char* weapon;
    } cases[] = {
        {2, "Magician", "마법사", "마법사\\마법사"},
        {4001, "Novice High", "초보자", "초보자\\초보자"}, // sprite index 51
        {4010, "High Wizard", "하이위저드", "위저드\\위저드"},
        {4219, "Poring", "cart_summoner", "summoner\\cart_summoner"},
        {4230, "Poring", "두꺼비닌자", "닌자\\닌자"},
        {6017, "여\\활용병", "초보자", "초보자\\초보자"},
        {4300, "Poring", "초보자", "초보자\\초보자"},
    };
    for (const Case& c : cases) {
        const int i = CGameStateJobs::GetSpriteIndex(c.job);
        EXPECT_EQ(gs.GetJobName(c.job), K(c.name)) << c.job;
        // For job 6017 just the name is compared; its two folder columns are not used.
        if (c.job < 6000) {
            EXPECT_EQ(gs.GetJobSprName(i), K(c.body)) << c.job;
            EXPECT_EQ(gs.GetJobWeaponFolder(i), K(c.weapon)) << c.job;
        }
    }
    EXPECT_EQ(gs.GetJobImfName(CGameStateJobs::GetSpriteIndex(4047)), K("태권소년"));
    EXPECT_EQ(gs.GetJobPalName(CGameStateJobs::GetSpriteIndex(4014)), K("페코로나"));
    EXPECT_EQ(gs.GetSexFolderName(0), K("여"));
    EXPECT_EQ(gs.GetSexFolderName(1), K("남"));
    EXPECT_EQ(gs.GetAccessoryName(0), "");
    EXPECT_EQ(gs.GetAccessoryName(7), K("_병아리모자"));
    EXPECT_EQ(gs.GetShieldName(4), K("_미러쉴드"));
    // The number depends on the sex as well: style 2 gives 1 for sex 1 and 4 for sex 0. Styles
    // from 30 on, or a set last argument, are covered by the empty answers further down.
    EXPECT_EQ(gs.GetHeadNumberName(2, 1, false), "1");
    EXPECT_EQ(gs.GetHeadNumberName(2, 0, false), "4");
    EXPECT_EQ(gs.GetHeadNumberName(29, 0, false), "29");
    // Indexes from servers and scripts outside a table give the empty text.
    EXPECT_STREQ(gs.GetJobName(-1), "");
    EXPECT_STREQ(gs.GetJobName(32001), "");
    EXPECT_EQ(gs.GetJobSprName(28051), "");
    EXPECT_EQ(gs.GetJobSprName(-5), "");
    EXPECT_EQ(gs.GetAccessoryName(2000), "");
    EXPECT_EQ(gs.GetShieldName(5), "");
    EXPECT_EQ(gs.GetSexFolderName(2), "");
    EXPECT_EQ(gs.GetHeadNumberName(30, 1, false), "");
    EXPECT_EQ(gs.GetHeadNumberName(7, 1, true), "");

    struct Service {
        int type, job;
        const char* name;
    } services[] = {{1, 2, "Mage"},         {0, 2, "Magician"},         {2, 4018, "Chaser"},
                    {1, 4018, "Stalker"},   {6, 4044, "Baby Defender"}, {7, 4011, "Mastersmith"},
                    {5, 4011, "Whitesmith"}};
    // The table is refilled for each service in turn, so a name left over from the service before
    // would be seen: Mage has to turn back into Magician.
    for (const Service& s : services) {
        g_serviceType = s.type;
        gs.InitJobNames();
        EXPECT_STREQ(gs.GetJobName(s.job), s.name) << s.type << " " << s.job;
    }
}

// The numbers sit at the edges of the job ranges, with the neighbours just outside as
// counterexamples. The sets may overlap: 6048 is both a mercenary and a homunculus job. The baby
// set has gaps, with 4246 outside and 4248 inside.
TEST_F(TablesTest, JobSetsAndRemaps) {
    struct Set {
        bool (*test)(int);
        std::vector<int> yes, no;
    } sets[] = {
        {CGameStateJobs::IsPcJob, {0, 30, 4001, 5999}, {-1, 31, 4000, 6000}},
        {CGameStateJobs::IsNpcJob, {45, 999, 10001, 19998}, {44, 1000, 10000, 19999}},
        {CGameStateJobs::IsMercenaryJob, {6018, 6048, 6052}, {6017, 6053}},
        {CGameStateJobs::IsHomunJob, {6001, 6016, 6048}, {6017, 6047}},
        {CGameStateJobs::IsBabyJob, {4023, 4220, 4248}, {4022, 4218, 4246}},
        {CGameStateJobs::IsDoramJob, {4217, 4221}, {4216, 4222}},
        {CGameStateJobs::IsThirdJob, {4054, 4112, 4209}, {4053, 4113, 4210}},
    };
    for (const Set& s : sets) {
        for (int j : s.yes)
            EXPECT_TRUE(s.test(j)) << j;
        for (int j : s.no)
            EXPECT_FALSE(s.test(j)) << j;
    }

    // The drawn job follows from the real job and the state bits together. For 4054 bit 19 wins
    // over bit 23 when both are set, giving 4080 and not 4088. Job 7 ignores bit 19 but becomes 13
    // with 0x20.
    struct Drawn {
        int job;
        uint32_t bits;
        int drawn;
    } drawn[] = {
        {4054, 1u << 19 | 1u << 23, 4080},
        {4054, 1u << 23, 4088},
        {4054, 1u << 26, 4094},
        {7, 1u << 19, 7},
        {7, 0x20, 13},
        {4047, 0x8000, 4048},
        {4226, 0x8000, 4238},
        {4056, 1u << 21, 4084},
        {4056, 0, 4056},
    };
    for (const Drawn& d : drawn) {
        g_playerState.m_job = d.job;
        // The state word is stored as a signed number, so the bits are cast before being written.
        g_playerState.m_bodyStates[2] = static_cast<int>(d.bits);
        EXPECT_EQ(g_jobState.GetDisplayJob(), d.drawn) << d.job << " " << d.bits;
    }

    // Both 4047 and its drawn form 4048 lead to 4123. A job without a riding form, such as 13,
    // comes back unchanged.
    EXPECT_EQ(CGameStateJobs::GetRidingJob(4047), 4123);
    EXPECT_EQ(CGameStateJobs::GetRidingJob(4048), 4123);
    EXPECT_EQ(CGameStateJobs::GetRidingJob(13), 13);
    EXPECT_EQ(CGameStateJobs::GetRidingJob(4223), 4223); // the open pair stays as the tables give it
    EXPECT_EQ(CGameStateJobs::GetUnmountedJob(4202), 4054);
    // A job that is not mounted maps to itself, so the remap can be applied without asking first.
    EXPECT_EQ(CGameStateJobs::GetUnmountedJob(4054), 4054);
    EXPECT_EQ(CGameStateJobs::GetPaletteJob(4200), 4008);
    EXPECT_EQ(CGameStateJobs::GetPaletteJob(4201), 4201);

    // Weapon and sex both matter: job 3 uses the second motion with weapon 0 but not with 11, and
    // job 0 with weapon 2 uses it for sex 1 but not for sex 0.
    struct Motion {
        int job, sex, weapon;
        bool second;
    } motions[] = {{3, 0, 0, true},  {3, 0, 11, false}, {0, 1, 2, true},  {0, 0, 2, false},
                   {0, 2, 1, false}, {9, 0, 23, true},  {15, 1, 0, true}, {4050, 0, 1, false}};
    for (const Motion& m : motions)
        EXPECT_EQ(g_jobState.UsesSecondAttackMotion(m.job, m.sex, m.weapon), m.second)
            << m.job << " " << m.sex << " " << m.weapon;

    // Baby jobs are drawn smaller, and not all by the same factor: 4220 gets 0.8, 4024 gets 0.75
    // and 4030 gets 0.82. 4218 is no baby job and keeps its full size.
    EXPECT_FLOAT_EQ(CGameStateJobs::GetJobSpriteScale(4218), 1.0f);
    EXPECT_FLOAT_EQ(CGameStateJobs::GetJobSpriteScale(4220), 0.8f);
    EXPECT_FLOAT_EQ(CGameStateJobs::GetJobSpriteScale(4024), 0.75f);
    EXPECT_FLOAT_EQ(CGameStateJobs::GetJobSpriteScale(4030), 0.82f);

    g_playerState.m_sex = 0;
    // The getter has a side effect: it returns the copy and writes it back over m_sex, so the two
    // agree after the call.
    g_playerState.m_sexCopy = 1;
    EXPECT_EQ(g_jobState.GetSex(), 1);
    EXPECT_EQ(g_playerState.m_sex, 1);
}

TEST_F(TablesTest, WeaponsShieldsAndHitSounds) {
    EXPECT_TRUE(CGameStateJobs::HasWeaponSprite(4050, 0));
    EXPECT_FALSE(CGameStateJobs::HasWeaponSprite(22, 0)); // a job of the default row
    EXPECT_TRUE(CGameStateJobs::HasWeaponSprite(22, 1));
    EXPECT_TRUE(CGameStateJobs::HasWeaponSprite(12, 27));
    EXPECT_FALSE(CGameStateJobs::HasWeaponSprite(4, 1));
    EXPECT_FALSE(CGameStateJobs::HasShieldSprite(0, 2));
    EXPECT_TRUE(CGameStateJobs::HasShieldSprite(0, 1));
    // The shield argument may be a small shield number or an item id such as 2001. Job 4219 has no
    // sprite even for an id that job 0 can show.
    EXPECT_TRUE(CGameStateJobs::HasShieldSprite(0, 2001));
    EXPECT_FALSE(CGameStateJobs::HasShieldSprite(4219, 2001));
    EXPECT_TRUE(CGameStateJobs::HasShieldSprite(7, 4));
    EXPECT_FALSE(CGameStateJobs::HasShieldSprite(22, 1));

    // The order of the two weapons matters: 1301 with 1101 gives class 6, the reverse gives 30.
    // Ids such as 13499 and 28899 test the upper ends of the item ranges, and a pair without a
    // class of its own, 1250 with 1100, gives 0.
    struct Pair {
        int a, b, cls;
    } pairs[] = {{1301, 1101, 6},   {1101, 1301, 30}, {0, 1201, 1},      {0, 0, 0},       {1100, 13499, 26},
                 {1200, 28899, 25}, {1250, 1100, 0},  {13000, 1100, 28}, {1300, 1349, 27}};
    for (const Pair& p : pairs)
        EXPECT_EQ(CGameStateSprites::GetWeaponPairClass(p.a, p.b), p.cls) << p.a << " " << p.b;

    auto& gs = g_gameState;
    EXPECT_EQ(gs.GetBodyHitSound(7), "player_metal.wav");
    EXPECT_EQ(gs.GetBodyHitSound(4001), "player_clothes.wav");
    EXPECT_EQ(gs.GetBodyHitSound(4004), "player_wooden_male.wav"); // entry 54
    EXPECT_EQ(gs.GetBodyHitSound(40000), "player_clothes.wav");    // beyond the table
    const std::set<std::string> normal = {"_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav",
                                          "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav"};
    const std::set<std::string> fists = {"_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav",
                                         "_hit_fist4.wav"};
    // These getters may pick one of several sounds, so the test accepts any member of the set and
    // asks eight times, as a single draw could hit a good one by luck.
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(normal.count(gs.GetBodyHitSound(500)));
        EXPECT_TRUE(normal.count(gs.GetWeaponHitSound(-1)));
        EXPECT_TRUE(fists.count(gs.GetWeaponHitSound(0)));
        const std::string fire = CGameStateSprites::GetEnemyHitSound(3);
        EXPECT_TRUE(fire == "_enemy_hit_fire1.wav" || fire == "_enemy_hit_fire2.wav") << fire;
    }
    // The weapon table has 105 entries, so 104 is the last one inside and 105 the first outside.
    // Both get the same default sound.
    for (int c : {1, 50, 104, 105, 999})
        EXPECT_EQ(gs.GetWeaponHitSound(c), "_hit_mace.wav") << c;
    // For this job weapon 0 no longer gives a fist sound, so the current job has to be set before
    // asking.
    gs.m_job = 4046;
    EXPECT_EQ(gs.GetWeaponHitSound(0), "_hit_mace.wav");
}

// A status id has an icon only in the groups whose rows name it, and other groups give a null
// pointer that callers have to check. Group 5 lies past the last group, 4, and is asked on
// purpose.
TEST_F(TablesTest, StatusIconsAndSkillBeginEffects) {
    auto& gs = g_gameState;
    gs.m_job = 0;
    EXPECT_STREQ(gs.GetStatusIconFileName(762, 0), "effect\\SWORDCLAN.TGA");
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(gs.GetStatusIconFileName(762, g), nullptr) << g;
    for (int g = 0; g <= 5; ++g)
        EXPECT_EQ(gs.GetStatusIconFileName(43, g), nullptr) << g;
    EXPECT_EQ(gs.GetStatusIconFileName(90, 1), K("effect\\프레임런쳐.tga"));
    EXPECT_EQ(gs.GetStatusIconFileName(233, 2), K("effect\\글로리아.tga"));
    // Job 4047 gets its own pictures for some icons, such as 90 in group 1, while 10 in group 4
    // keeps the common one.
    gs.m_job = 4047;
    EXPECT_STREQ(gs.GetStatusIconFileName(90, 1), "effect\\i_p_FIRE.tga");
    EXPECT_STREQ(gs.GetStatusIconFileName(64, 4), "effect\\i_p_SAINT.tga");
    EXPECT_EQ(gs.GetStatusIconFileName(10, 4), K("effect\\블레싱.tga"));

    // Skill 10 changes its effect with the element: 3 gives 55, 6 gives 58, and 7 falls back to
    // the 12 of element 0. Skill 271 goes by the job instead. An unknown skill gets effect 16 and
    // motion 8, and -1 stands for no effect or no motion.
    struct Cast {
        int skill, element, job, effect, motion;
    } casts[] = {{5, 0, 0, 16, 2},     {10, 3, 0, 55, 8},      {10, 0, 0, 12, 8},      {10, 7, 0, 12, 8},
                 {10, 6, 0, 58, 8},    {271, 0, 4015, 328, 8}, {271, 0, 4016, 510, 8}, {2241, 0, 0, -1, -1},
                 {99999, 0, 0, 16, 8}, {51, 0, 0, -1, 8}};
    for (const Cast& c : casts) {
        // Starting at 0 makes sure that an expected -1 was really written by the call.
        int effect = 0, motion = 0;
        gs.GetSkillCastEffect(c.skill, effect, motion, c.element, c.job);
        EXPECT_EQ(effect, c.effect) << c.skill;
        EXPECT_EQ(motion, c.motion) << c.skill;
    }
    int effect = 0, motion = 0;
    gs.GetSkillBeginEffect(10, effect, motion);
    EXPECT_EQ(effect, 12);
    // Skill 10 has motion 7 here and 8 in the cast table, so the two tables must not be confused.
    EXPECT_EQ(motion, 7);
    gs.GetSkillBeginEffect(2270, effect, motion);
    EXPECT_EQ(effect, 548);
    EXPECT_EQ(motion, 44);

    EXPECT_STREQ(CGameStateCompanions::GetMonsterTalkSituationName(5), "hp25");
    EXPECT_EQ(CGameStateCompanions::GetMonsterTalkSituationName(7), nullptr);
    EXPECT_TRUE(boxes.empty()); // no scripts: nothing asked, nothing reported
}

TEST_F(TablesTest, ScriptsAnswerFirstAndFailuresFallBack) {
    // The functions have to be loaded before Fill, or the tables would be filled with the built-in
    // texts alone. They answer for a few ids and otherwise return nothing, an empty text, -1 or
    // the wrong type, to try the different ways back to the default.
    Scripts(R"(
        function ReqJobName(id)
            if id == 1002 then return "VELMOR_SLIME" end
            if id == 1003 then return {} end
            if id == 1004 then error("broken") end
        end
        function ReqAccName(id) if id == 5 then return "_PlainHat" end end
        function ReqWeaponName(c) if c == 2 then return "_Blade" end end
        function ReqWeaponHitWaveName(c) if c == 2 then return "_hit_blade.wav" end return "" end
        function GetRealWeaponId(w) if w == 1201 then return 2 end return w end
        function GetEFSTImgFileName(id, g) if id == 762 and g == 0 then return "effect\\own.tga" end return "" end
        function HaveSkillEffectInfo(id) return id == 10 or id == 5 end
        function GetBeginEffectID(id) if id == 5 then return 77 end return -1 end
        function GetBeginMotionType(id) if id == 10 then return 5 end return -1 end
        function GetNpcLocationRadius(job) if job == 4124 then return 2 end return 0 end
    )");
    Fill();
    auto& gs = g_gameState;
    EXPECT_STREQ(gs.GetJobName(1002), "VELMOR_SLIME");
    EXPECT_STREQ(gs.GetJobName(1003), "Poring"); // not a text
    EXPECT_STREQ(gs.GetJobName(1004), "Poring"); // the call failed
    EXPECT_STREQ(gs.GetJobName(1005), "Poring"); // no answer
    EXPECT_STREQ(gs.GetJobName(2), "Magician");  // never asked
    EXPECT_FALSE(boxes.empty());                 // the failing call reported itself
    EXPECT_EQ(gs.GetAccessoryName(5), "_PlainHat");
    EXPECT_EQ(gs.GetAccessoryName(6), K("_병아리모자"));
    // Item 1201 is first turned into weapon 2 by GetRealWeaponId, and that number is what the
    // sprite and sound functions answer for.
    EXPECT_EQ(gs.GetWeaponSpriteName(1201), "_Blade");
    EXPECT_EQ(gs.GetWeaponHitSound(1201), "_hit_blade.wav");
    EXPECT_EQ(gs.GetWeaponHitSound(3), "_hit_mace.wav"); // an empty answer keeps the default
    EXPECT_STREQ(gs.GetStatusIconFileName(762, 0), "effect\\own.tga");
    // The script returns an empty text for 763, so the built-in file name stays.
    EXPECT_STREQ(gs.GetStatusIconFileName(763, 0), "effect\\ARCWANDCLAN.TGA");

    // A described skill without a begin effect keeps the scripts' motion and takes the row's effect.
    int effect = 0, motion = 0;
    gs.GetSkillCastEffect(10, effect, motion, 3, 0);
    EXPECT_EQ(effect, 55);
    EXPECT_EQ(motion, 5);
    // The other way round, skill 5 gets effect 77 from its script but no motion. It then takes the
    // general motion 8 and not the 2 of its built-in row.
    gs.GetSkillCastEffect(5, effect, motion, 0, 0);
    EXPECT_EQ(effect, 77);
    EXPECT_EQ(motion, 8);

    EXPECT_FLOAT_EQ(gs.GetNpcLocationRadius(0, true), 5.0f);
    EXPECT_FLOAT_EQ(gs.GetNpcLocationRadius(0, false), 1.0f);
    // The value for the second argument false comes from this table, so a changed entry is
    // returned from the next call on.
    gs.m_shadowFactorTable[0] = 1.5f;
    EXPECT_FLOAT_EQ(gs.GetNpcLocationRadius(0, false), 1.5f);
}

// The interval is 5000 milliseconds and starts at PreInit, so the clock is set first. At 14999 the
// answer is still no, and asking early does not start the wait over, since 15000 says yes. A yes
// does start it over: 19999 is refused again and 20000 accepted.
TEST_F(TablesTest, TalkIntervalRunsOnTheClock) {
    plat::SetTime(10000);
    g_gameState.PreInit();
    EXPECT_FALSE(g_companionState.CheckTalkInterval());
    plat::SetTime(14999);
    EXPECT_FALSE(g_companionState.CheckTalkInterval());
    plat::SetTime(15000);
    EXPECT_TRUE(g_companionState.CheckTalkInterval());
    plat::SetTime(19999);
    EXPECT_FALSE(g_companionState.CheckTalkInterval());
    plat::SetTime(20000);
    EXPECT_TRUE(g_companionState.CheckTalkInterval());
}

TEST_F(TablesTest, SmallListAccessors) {
    auto& gs = g_gameState;
    // Index 0 marks an empty slot, so it does not count as equipped even though the record has a
    // count.
    gs.m_equipSlots[0] = Item(0, 1);
    EXPECT_FALSE(gs.IsEquippedIndex(0));
    // A two-handed weapon fills both hand slots and counts once.
    gs.m_equipSlots[0] = Worn(12, 0x22);
    gs.m_equipSlots[4] = Worn(12, 0x22);
    EXPECT_EQ(gs.CountEquippedItems(), 1);
    EXPECT_TRUE(gs.IsEquippedIndex(12));
    // Two slots with the same index and a count of 2 are not taken as an equipped item.
    gs.m_equipSlots[4].m_count = 2;
    gs.m_equipSlots[0].m_count = 2;
    EXPECT_FALSE(gs.IsEquippedIndex(12));
    // Ammunition counts as equipped through its own index, without any slot holding it.
    gs.m_ammoIndex = 30;
    EXPECT_TRUE(gs.IsEquippedIndex(30));

    CSkillInfo skill;
    // On an empty list even position 0 is outside, and the record then comes back with the id -1.
    gs.GetPlayerSkillAt(skill, 0);
    EXPECT_EQ(skill.m_nId, -1);
    gs.m_skillList.push_back(CSkillInfo{});
    gs.m_skillList.back().m_nId = 28;
    gs.GetPlayerSkillAt(skill, 0);
    EXPECT_EQ(skill.m_nId, 28);
    // The record still holds 28 from the call before, so the -1 proves that a bad position
    // overwrites it.
    gs.GetPlayerSkillAt(skill, -1);
    EXPECT_EQ(skill.m_nId, -1);

    EXPECT_TRUE(gs.IsSellListValid());
    gs.AddInventoryItem(Item(3, 5), false);
    // Writing to the list directly goes round the checks of AddSellItem, which is how an entry
    // that is not held can get in below.
    gs.m_sellList.push_back(Item(3, 5));
    EXPECT_TRUE(gs.IsSellListValid());
    gs.m_sellList.push_back(Item(4, 1));
    // One line without a matching inventory entry makes the whole list invalid, even beside a good
    // one.
    EXPECT_FALSE(gs.IsSellListValid());

    // Shortcut positions outside the table give a null text or the id 0.
    EXPECT_EQ(gs.GetShortcutText(36), nullptr);
    EXPECT_EQ(gs.GetShortcutTextId(-1), 0);
}

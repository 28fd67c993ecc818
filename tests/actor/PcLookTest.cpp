// A player character's look calls: which files fill the eight layers for a table of arguments
// (packed shields, two weapons, riding, a head style out of range, an operator account), the
// weapon views of two hands and of jobs, and the job a costume or a mount shows.
#include "PcFixture.h"
#include "state/GameStateJobs.h"

namespace actor_test {
namespace {

struct LookCase {
    const char* name;
    // Chooses SetPcLookPacked over SetPcLook. In the packed form args[3] holds two item numbers:
    // the weapon in the low 16 bits, and a shield or second weapon in the high 16.
    bool packed;
    // Handed to the look call as they stand. The rows show job, sex (1 gives "m", 0 gives "f"),
    // head style and weapon in the first four places, and in the plain form the view 17 that fills
    // layer 2 in the fifth.
    int32_t args[10];
    int riding;
    bool yellow;
    /// The act names expected in layers 0..7 (UTF-8, without ".act"; empty: no layer).
    const char* layers[8];
};

// Human bodies and weapons live under the race folder; the weapon effect adds "_검광".
const LookCase kLookCases[] = {
    {"plain look, head 40 falls back to 13, sword view with its trail",
     false,
     {1, 1, 40, 2, 17, 0, 0, 0, 0, 0},
     0,
     false,
     {"인간족\\몸통\\m\\job1_m", "인간족\\머리통\\m\\h13_m", "악세사리\\m\\m_acc17", "", "",
      "인간족\\wj1_m_w2", "인간족\\wj1_m_w2_검광", ""}},
    {"packed look: a shield in the high word, the low word is the weapon",
     true,
     {1, 1, 5, (2101 << 16) | 1101, 0, 0, 0, 0, 0, 0},
     0,
     false,
     {"인간족\\몸통\\m\\job1_m", "인간족\\머리통\\m\\h5_m", "", "", "", "인간족\\wj1_m_w2",
      "인간족\\wj1_m_w2_검광", "방패\\wj1_m_2101_방패"}},
    {"packed look of a dual-wielding job: sword and sword show view 26",
     true,
     {12, 0, 5, (1102 << 16) | 1101, 0, 0, 0, 0, 0, 0},
     0,
     false,
     {"인간족\\몸통\\f\\job12_f", "인간족\\머리통\\f\\h5_f", "", "", "", "인간족\\wj12_f_w26",
      "인간족\\wj12_f_w26_검광", ""}},
    {"an operator account shows the fixed body and sword and no weapon effect",
     false,
     {1, 1, 5, 2, 0, 0, 0, 0, 0, 0},
     0,
     true,
     {"인간족\\몸통\\남\\운영자_남", "인간족\\머리통\\m\\h5_m", "", "", "", "인간족\\운영자\\운영자_남_검",
      "", ""}},
};

TEST_F(PcTest, LookCallsFillTheEightLayersFromTheNameBuilders) {
    // Every file the table expects has to be written here. A new row that names another file needs
    // it added, or its layer has no act to load.
    const char* every[] = {
        "인간족\\몸통\\m\\job1_m",     "인간족\\머리통\\m\\h13_m", "인간족\\머리통\\m\\h5_m",
        "인간족\\머리통\\f\\h5_f",     "악세사리\\m\\m_acc17",     "인간족\\wj1_m_w2",
        "인간족\\wj1_m_w2_검광",       "방패\\wj1_m_2101_방패",    "인간족\\몸통\\f\\job12_f",
        "인간족\\wj12_f_w26",          "인간족\\wj12_f_w26_검광",  "인간족\\몸통\\남\\운영자_남",
        "인간족\\운영자\\운영자_남_검"};
    for (const char* name : every)
        WriteLayer(name);
    for (const LookCase& c : kLookCases) {
        SCOPED_TRACE(c.name);
        CPc* pc = Add(new RecordingPc);
        // Set before the look call, because the account list is matched against this id while the
        // layer names are being built.
        pc->m_gid = 7001;
        if (c.yellow)
            g_yellowAids = {7001};
        if (c.packed)
            pc->SetPcLookPacked(c.args);
        else
            pc->SetPcLook(c.args);
        // Each row's character has the same id 7001, so an entry left in the list would turn the
        // rows after it into operator accounts.
        g_yellowAids.clear();
        const CPc::LayerNames acts = pc->GetLayerActNames();
        for (int i = 0; i < 8; ++i) {
            // The table is UTF-8 but the stored names are code-page text, so the expected name is
            // converted before comparing.
            const std::string want = *c.layers[i] ? K(c.layers[i]) : std::string();
            std::string got = acts[static_cast<size_t>(i)];
            // Cuts ".act". The size test keeps an empty layer name empty, where size() - 4 would
            // wrap round.
            if (got.size() > 4)
                got = got.substr(0, got.size() - 4);
            EXPECT_EQ(got, want) << "layer " << i;
            // A matching name alone would not show that the file loaded, so the act and the sprite
            // are checked as well.
            EXPECT_EQ(pc->GetLayerAct(i) != nullptr, !want.empty()) << "layer " << i;
            EXPECT_EQ(pc->GetLayerSpr(i) != nullptr, !want.empty()) << "layer " << i << "'s sprite";
        }
    }
}

TEST_F(PcTest, RidingEmptiesTheShieldAndLeavesTheWeaponAlone) {
    for (const char* name : {"인간족\\몸통\\m\\job1_m", "인간족\\머리통\\m\\h5_m", "인간족\\wj1_m_w2",
                             "인간족\\wj1_m_w2_검광", "방패\\wj1_m_2101_방패"})
        WriteLayer(name);
    auto* pc = Add(new RecordingPc);
    const int32_t look[10] = {1, 1, 5, (2101 << 16) | 1101, 0, 0, 0, 0, 0, 0};
    pc->SetPcLookPacked(look);
    // Proves the shield was there first, so the null after mounting comes from
    // SetSpecialBodyState.
    ASSERT_NE(pc->GetLayerAct(PC_LAYER_SHIELD), nullptr);
    const std::string weapon = pc->GetLayerActNames()[PC_LAYER_WEAPON];
    pc->SetSpecialBodyState(1);
    EXPECT_EQ(pc->GetLayerAct(PC_LAYER_SHIELD), nullptr);
    pc->SetWeapon(1102);
    EXPECT_EQ(pc->GetLayerActNames()[PC_LAYER_WEAPON], weapon) << "a rider's weapon layers stay";
    EXPECT_EQ(pc->GetWeapon(), 1102) << "the value is still stored";
}

TEST(PcWeaponView, TwoHandsAsATable) {
    struct Case {
        int right, left, view;
    };
    // Hand order matters for some pairs: sword and dagger give 28 either way, but sword with axe
    // gives 30 while axe with sword gives 6. A left-hand 2101 leaves the sword's own view 2, and a
    // lone left sword gives 26, the same as two swords.
    const Case cases[] = {
        {1101, 1102, 26}, {1101, 1201, 28}, {1101, 1301, 30}, {1101, 0, 2},
        {1101, 2101, 2},  {1201, 1101, 28}, {1201, 1202, 25}, {1201, 1301, 29},
        {13000, 0, 1},    {1301, 1302, 27}, {1301, 1101, 6},  {1301, 1201, 6},
        {2001, 1101, 0},  {0, 1101, 26},    {0, 0, 0},        {13400, 28700, 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPc::GetDualWeaponView(c.right, c.left), c.view) << c.right << " / " << c.left;
}

TEST_F(PcTest, JobWeaponViewsAndBowSpeed) {
    struct Case {
        int job, view, want;
    };
    const Case cases[] = {{2, 5, 10}, {4010, 5, 10}, {2, 6, 6},  {6, 7, 2},    {4029, 8, 2}, {6, 5, 5},
                          {17, 6, 1}, {12, 6, 6},    {12, 7, 2}, {4108, 8, 2}, {1, 5, 5}};
    auto* pc = Add(new RecordingPc);
    for (const Case& c : cases) {
        pc->m_job = c.job;
        EXPECT_EQ(pc->GetJobWeaponView(c.view), c.want) << "job " << c.job << " view " << c.view;
    }
    // A bow (class 11) is not capped at 432 ms: slow bows animate slower than the reference.
    pc->m_weapon = 11;
    pc->SetAttackMotionSpeed(600);
    EXPECT_GT(pc->m_motionSpeed, 1.0f);
    // Switching to view 2 brings the cap back: 600 is held at 432, which is a speed of exactly 1.
    // The weapon has to be set before the call, since it decides whether the cap applies.
    pc->m_weapon = 2;
    pc->SetAttackMotionSpeed(600);
    EXPECT_FLOAT_EQ(pc->m_motionSpeed, 1.0f);
}

TEST_F(PcTest, CostumeWeddingTransformAndMountSubstituteTheJob) {
    auto* pc = Add(new RecordingPc);
    struct Case {
        uint32_t option;
        int transform, riding, want;
    };
    // A costume bit wins over both other states: bit 28 gives 29 even with the transform and the
    // mount set. Bit 15 cancels the costume of bit 16, so job 7 comes back unchanged.
    const Case cases[] = {
        {1u << 12, 0, 0, 22},
        {1u << 16, 0, 0, 26},
        {(1u << 16) | (1u << 15), 0, 0, 7},
        {1u << 18, 0, 0, 27},
        {1u << 27, 0, 0, 28},
        {1u << 28, 1, 1, 29},
        {0, 1, 0, 30},
        {0, 0, 1, CGameStateJobs::GetRidingJob(7)},
        {0, 0, 0, 7},
    };
    for (const Case& c : cases) {
        // One character serves all rows, so its state is written afresh each time. The field stays
        // 0 to show that the option passed as an argument decides the result.
        pc->m_option = 0;
        pc->m_transformFlag = c.transform;
        pc->m_specialBodyState = c.riding;
        EXPECT_EQ(pc->SubstituteJob(7, c.option), c.want) << "option " << std::hex << c.option;
    }
}

} // namespace
} // namespace actor_test

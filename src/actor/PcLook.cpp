// A player character's look: the eight layer resources and how each look operation names and
// loads the files of its layer, with the job substitutions, weapon views and palettes as data.
#include "actor/Pc.h"

#include "actor/GameActorInternal.h"
#include "app/ClientInfo.h"
#include "data/tables/MsgString.h"
#include "platform/text/Codepage.h"
#include "res/ActRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/UIResourceMgr.h"
#include "state/GameStateEquip.h"
#include "state/GameStateJobs.h"
#include "state/GameStateSprites.h"
#include "ui/manager/UIWindowMgr.h"

#include <algorithm>
#include <initializer_list>

using actor_detail::Bit;
using actor_detail::In;
using plat::codepage::K;

namespace {

const CUIResourceMgr& Names() {
    static CUIResourceMgr fallback; // the builder holds no state: a local one serves before start-up
    const CUIResourceMgr* mgr = CUIResourceMgr::GetInstance();
    return mgr ? *mgr : fallback;
}

// An empty name counts as missing and is answered without asking the resource manager.
bool Exists(const std::string& name) { return !name.empty() && InstanceCResMgr().IsExist(name.c_str()); }

/// The jobs that wield a weapon in each hand.
constexpr std::initializer_list<int> kDualJobs = {12, 4013, 4035, 4059, 4065, 4101};

/// Jobs whose weapon layer is only a glow (kind 0 and kind 1).
constexpr std::initializer_list<int> kGlowOnlyKind0 = {4084, 4085, 4111, 4086, 4087, 4112};
constexpr std::initializer_list<int> kGlowOnlyKind1 = {4046, 4047, 4048, 4225, 4226,
                                                       4238, 4239, 4241, 4243, 4244};

/// Weapon views that carry a sword-trail layer.
bool HasTrail(int view) {
    // Every non-zero view that GetDualWeaponView returns falls inside these ranges, so a
    // two-handed pair that it recognises gets a trail too.
    return (view >= 1 && view <= 7) || (view >= 16 && view <= 18) || (view >= 25 && view <= 30);
}

/// The option bits that show a costume body (while bit 15 is clear), and the job each shows.
struct CostumeRow {
    int bit, job;
};
// Row order is priority: the loops that scan this table stop at the first set bit, so with bits 16
// and 27 both set the job shown is 26.
constexpr CostumeRow kCostumeRows[] = {{16, 26}, {18, 27}, {27, 28}, {28, 29}};

/// The fixed files of an operator account: [operator][sex][layer 0 or 5].
const char* const kOperatorFiles[2][2][2] = {
    {{"인간족\\몸통\\여\\운영자_여", "인간족\\운영자\\운영자_여_검"},
     {"인간족\\몸통\\남\\운영자_남", "인간족\\운영자\\운영자_남_검"}},
    {{"인간족\\몸통\\여\\운영자2_여", "인간족\\운영자\\운영자2_여_검"},
     {"인간족\\몸통\\남\\운영자2_남", "인간족\\운영자\\운영자2_남_검"}},
};

/// Job → the sex its body always shows.
int SexOfJob(int job, int sex) {
    // Jobs in the first list turn sex 0 into 1, those in the second turn 1 into 0. SetSprJob
    // stores the result in m_sex, so names built afterwards follow the corrected value.
    if (sex == 0 && In(job, {19, 4020, 4042, 4068, 4075}))
        return 1;
    if (sex == 1 && In(job, {20, 4021, 4043, 4069, 4076}))
        return 0;
    return sex;
}

/// The file a layer loads: an operator account shows its own files in layers 0 and 5 and nothing
/// in layer 6.
std::string LayerFile(uint32_t gid, int sex, int index, const std::string& requested, const char* ext) {
    // For such an account the requested name is ignored in these three layers, even when it is
    // empty. Other layers and other accounts pass through unchanged.
    if (!IsYellowAid(gid) || (index != 0 && index != 5 && index != 6))
        return requested;
    if (index == 6)
        return std::string();
    // Masking sex with 1 keeps the index inside the table. The table holds names without a suffix,
    // so the caller's ".Act" or ".Spr" selects the file of the pair.
    return K(kOperatorFiles[IsOperatorAccount(gid) ? 1 : 0][sex & 1][index == 5 ? 1 : 0]) + ext;
}

template <class T> T* LoadLocked(const std::string& name) {
    // A name without a file leaves the layer empty, without the loader's error box.
    if (name.empty() || !InstanceCResMgr().IsExist(name.c_str()))
        return nullptr;
    // A resource that loads but has another type becomes null here and is treated as an empty
    // layer.
    T* res = dynamic_cast<T*>(InstanceCResMgr().GetByString(name));
    // This lock belongs to the layer slot that receives the pointer; LoadLayerAct and LoadLayerSpr
    // release it when the slot is refilled.
    if (res)
        res->Lock();
    return res;
}

} // namespace

CPc::CPc() {
    ResetLook();
    m_isPc = 1;
}

CPc::~CPc() {
    for (int i = 0; i < PC_LAYER_COUNT; ++i) {
        LoadLayerAct(i, std::string());
        LoadLayerSpr(i, std::string());
    }
    // The window is handed to the window manager for destruction rather than deleted here.
    if (m_gauge)
        g_windowMgr.PostDestroyWindow(m_gauge);
}

// Only the look values are reset. The layer slots and their locks are not touched, and the gauge
// pointer is dropped without destroying its window, so calling this on a character that already
// has a gauge would lose track of it.
void CPc::ResetLook() {
    m_gauge = nullptr;
    m_headPalette = 0;
    m_shield = 0;
    m_statusValueA = m_statusValueB = 0;
    m_headDir = 0;
    // -1 stands for no robe set yet, so a first SetRobe with 0 still counts as a change.
    m_robe = -1;
    m_bodyDrawRecord[0] = m_bodyDrawRecord[1] = m_bodyDrawRecord[2] = -1;
    m_lookMarker = nullptr;
    m_bodyCostume = 0;
    m_lookJob = 0;
    m_doramArrow = 0;
}

// ---------------------------------------------------------------- layers

void CPc::LoadLayerAct(int index, const std::string& requested) {
    if (index < 0 || index >= PC_LAYER_COUNT)
        return;
    // The name depends on m_gid and m_sex as they are now, so both must be set before a layer is
    // loaded; changing them later does not refresh the slot.
    const std::string name = LayerFile(static_cast<uint32_t>(m_gid), m_sex, index, requested, ".Act");
    auto& slot = m_layerActs[static_cast<size_t>(index)];
    // The slot owns one lock on its resource. The old one must be released before the pointer is
    // overwritten, or it could no longer be unlocked.
    if (slot)
        slot->Unlock();
    slot = LoadLocked<CActRes>(name);
    // The name is kept only when the load succeeded, so an empty stored name means an empty layer.
    // SetSprJob relies on this when it passes the body names on.
    m_layerActNames[static_cast<size_t>(index)] = slot ? name : std::string();
}

void CPc::LoadLayerSpr(int index, const std::string& requested) {
    if (index < 0 || index >= PC_LAYER_COUNT)
        return;
    // The sprite follows the same steps as the action file, but in its own slot: one of the two
    // can be missing while the other is loaded.
    const std::string name = LayerFile(static_cast<uint32_t>(m_gid), m_sex, index, requested, ".Spr");
    auto& slot = m_layerSprs[static_cast<size_t>(index)];
    if (slot)
        slot->Unlock();
    slot = LoadLocked<CSprRes>(name);
    m_layerSprNames[static_cast<size_t>(index)] = slot ? name : std::string();
}

void CPc::LoadLayerActs(const LayerNames& names) {
    for (int i = 0; i < PC_LAYER_COUNT; ++i)
        LoadLayerAct(i, names[static_cast<size_t>(i)]);
}

void CPc::LoadLayerSprs(const LayerNames& names) {
    for (int i = 0; i < PC_LAYER_COUNT; ++i)
        LoadLayerSpr(i, names[static_cast<size_t>(i)]);
}

CActRes* CPc::GetLayerAct(int index) const {
    return index >= 0 && index < PC_LAYER_COUNT ? m_layerActs[static_cast<size_t>(index)] : nullptr;
}

CSprRes* CPc::GetLayerSpr(int index) const {
    return index >= 0 && index < PC_LAYER_COUNT ? m_layerSprs[static_cast<size_t>(index)] : nullptr;
}

// ---------------------------------------------------------------- jobs and weapon views

int CPc::SubstituteJob(int job, uint32_t option) const {
    // The tests run from strongest to weakest: bit 12, then the costume rows, then the transform,
    // then riding. Bit 12 with bit 16 gives 22; bit 15 with bit 16 skips the costume and falls
    // through to the riding job or the job itself.
    if (Bit(option, 12))
        return 22;
    if (!Bit(option, 15))
        for (const CostumeRow& row : kCostumeRows)
            if (Bit(option, row.bit))
                return row.job;
    if (m_transformFlag == 1 && !Bit(m_option, 15))
        return 30;
    if (m_specialBodyState)
        return CGameStateJobs::GetRidingJob(job);
    return job;
}

int CPc::GetDualWeaponView(int right, int left) {
    // With an empty right hand the left item is used for both lookups, so a lone left 1201 reads
    // row 2, column 2 and gives 25.
    if (right == 0)
        right = left;
    const auto kind = [](int id) {
        if ((id >= 1100 && id <= 1149) || (id >= 13400 && id <= 13499))
            return 1; // sword
        if ((id >= 1200 && id <= 1249) || (id >= 13000 && id <= 13099) || (id >= 28700 && id <= 28899))
            return 2; // dagger
        if (id >= 1300 && id <= 1349)
            return 3; // axe
        return 0;
    };
    // [right kind][left kind]: other, sword, dagger, axe.
    static constexpr int kViews[4][4] = {
        {0, 0, 0, 0},
        {2, 26, 28, 30},
        {1, 28, 25, 29},
        {6, 6, 6, 27},
    };
    // Row is the right hand, column the left: right 1101 with left 1201 reads [1][2] and gives 28,
    // while the swapped pair also gives 28. An item outside the listed ranges has kind 0; in the
    // right hand it makes the result 0 whatever the left holds.
    return kViews[kind(right)][kind(left)];
}

int CPc::GetJobWeaponView(int view) const {
    const int job = GetDisplayJob();
    if (In(job, {2, 9, 16, 4003, 4010, 4017, 4025, 4032, 4039}))
        return view == 5 ? 10 : view;
    if (In(job, {6, 4007, 4029}))
        return view >= 6 && view <= 8 ? 2 : view;
    // View 6 becomes 1 for three of these jobs and stays 6 for the rest, while 7 and 8 become 2
    // for the whole list. Job 17 therefore turns 6 into 1 and 7 into 2, but job 12 keeps 6.
    if (In(job, {12, 17, 4013, 4018, 4035, 4040, 4059, 4065, 4072, 4079, 4101, 4108})) {
        if (view == 6 && In(job, {17, 4018, 4040}))
            return 1;
        if (view == 7 || view == 8)
            return 2;
    }
    return view;
}

// ---------------------------------------------------------------- look calls

void CPc::SetPcLook(const int32_t* v) {
    // The array must hold ten values, v[0] to v[9]. Here v[3] is a ready weapon view and v[7] a
    // shield value of its own, unlike the packed form below.
    if (!v)
        return;
    const int job = v[0];
    // Head names and head palettes are built from this job rather than the substituted one, so it
    // has to be stored before SetHead runs.
    m_lookJob = job;
    SetSex(v[1]);
    m_head = v[2];
    m_weapon = v[3];
    m_accessory[0] = v[4];
    m_accessory[1] = v[5];
    m_accessory[2] = v[6];
    m_shield = v[7];
    m_headPalette = v[8];
    m_usePalName = v[9];
    CGameActor::SetJob(job);
    CGameActor::SetJob(SubstituteJob(job, m_option));
    SetHead(v[2]);
    SetWeaponLayer(v[3]);
    SetAccessory1(v[4]);
    SetAccessory2(v[5]);
    SetAccessory3(v[6]);
    SetShield(v[7]);
    UpdateImf();
    UpdateHeadPalette();
    SetBodyPalette(v[9]);
    UpdateBodyPalette();
}

// Also reads ten values, but v[3] carries two item ids, the palettes sit in v[7] and v[8], and
// v[9] holds the option bits used to choose the body.
void CPc::SetPcLookPacked(const int32_t* v) {
    if (!v)
        return;
    const int job = v[0];
    const auto option = static_cast<uint32_t>(v[9]);
    m_lookJob = job;
    SetSex(v[1]);
    m_head = v[2];
    m_accessory[0] = v[4];
    m_accessory[1] = v[5];
    m_accessory[2] = v[6];
    m_weapon = v[3];
    // The cast to unsigned keeps the shift from spreading a sign bit into the left id. For
    // 0x04B1044D the left item is 1201 and the right, in the low half, 1101.
    const int left = static_cast<int>(static_cast<uint32_t>(v[3]) >> 16);
    // A left item with a negative view id is taken as the shield; one with a view id of zero or
    // more leaves the shield at 0.
    m_shield = CGameStateEquip::GetItemViewId(left) < 0 ? left : 0;
    m_headPalette = v[7];
    int body = v[8];
    // Without a costume, palettes 0 and 1 are not taken as sent: jobs 4001 to 4007 get 1 and
    // others 0. A 0 makes UpdateBodyPalette keep the present name.
    if (body < 2 && m_bodyCostume == 0)
        body = job >= 4001 && job <= 4007 ? 1 : 0;
    m_usePalName = body;
    CGameActor::SetJob(SubstituteJob(job, option));
    SetHead(v[2]);
    // A substituted or riding body skips SetWeapon and SetShield below, so this call does not
    // reload layers 5 to 7 then.
    const bool plainLook = !(Bit(option, 12) || Bit(option, 16) || Bit(option, 18) || Bit(option, 27) ||
                             Bit(option, 28) || m_transformFlag == 1 || m_specialBodyState);
    // Jobs outside the dual list pass just the right-hand id, so their left item can appear as a
    // shield but not as a second weapon.
    if (plainLook)
        SetWeapon(In(GetDisplayJob(), kDualJobs) ? v[3] : (v[3] & 0xFFFF));
    SetAccessory1(v[4]);
    SetAccessory2(v[5]);
    SetAccessory3(v[6]);
    if (plainLook)
        SetShield(m_shield);
    UpdateImf();
    UpdateHeadPalette();
    UpdateBodyPalette();
}

void CPc::SetSprJob(int job) {
    const CUIResourceMgr& names = Names();
    // This comes first because the body names below are built from m_sex.
    m_sex = SexOfJob(job, m_sex);
    m_shadowZoom = g_jobState.GetNpcLocationRadius(job, m_specialBodyState == 1);
    std::string act, spr;
    const int kind = GetActionSetKind();
    // An action set of 1 or more replaces the body with monster files, ahead of the option bits
    // and the job.
    if (kind >= 1) {
        act = g_spriteState.GetMonsterActName(kind);
        spr = g_spriteState.GetMonsterSprName(kind);
    } else if (Bit(m_option, 12) || job == 22) {
        act = names.GetBodyNameForJobs(0, m_lookJob, 22, m_sex, 0);
        spr = names.GetBodyNameForJobs(1, m_lookJob, 22, m_sex, 0);
    } else {
        // The choice mirrors SubstituteJob, but also has to settle the costume: a substituted job
        // drops it to 0, while a riding job keeps it.
        int bodyJob = job, costume = m_bodyCostume;
        bool found = false;
        if (!Bit(m_option, 15)) {
            for (const CostumeRow& row : kCostumeRows)
                if (Bit(m_option, row.bit)) {
                    bodyJob = row.job;
                    costume = 0;
                    found = true;
                    break;
                }
            if (!found && m_transformFlag == 1) {
                bodyJob = 30;
                costume = 0;
                found = true;
            }
        }
        if (!found && m_specialBodyState)
            bodyJob = CGameStateJobs::GetRidingJob(job);
        act = names.GetBodyName(0, bodyJob, m_sex, costume);
        spr = names.GetBodyName(1, bodyJob, m_sex, costume);
    }
    LoadLayerAct(0, act);
    LoadLayerSpr(0, spr);
    // The stored layer names are used instead of act and spr, because LayerFile may have replaced
    // the file and a failed load leaves the name empty.
    SetAct(m_layerActNames[0].c_str());
    SetSpr(m_layerSprNames[0].c_str());
}

// Accessory names also depend on m_head, but this call does not reload layers 2 to 4; the look
// calls set the accessories again after it.
void CPc::SetHead(int head) {
    m_head = head;
    const CUIResourceMgr& names = Names();
    LoadLayerAct(1, names.GetHeadName(0, m_lookJob, m_sex, m_head));
    LoadLayerSpr(1, names.GetHeadName(1, m_lookJob, m_sex, m_head));
}

void CPc::SetAccessory1(int view) {
    m_accessory[0] = view;
    const CUIResourceMgr& names = Names();
    const int job = GetDisplayJob();
    LoadLayerAct(2, names.GetAccessoryName(0, job, m_sex, m_head, view));
    LoadLayerSpr(2, names.GetAccessoryName(1, job, m_sex, m_head, view));
}

void CPc::SetAccessory2(int view) {
    m_accessory[1] = view;
    const CUIResourceMgr& names = Names();
    const int job = GetDisplayJob();
    LoadLayerAct(3, names.GetAccessoryName(0, job, m_sex, m_head, view));
    LoadLayerSpr(3, names.GetAccessoryName(1, job, m_sex, m_head, view));
    // Effect 678 alone decides whether the messages go out for all three effects.
    if (HasEffect(678))
        for (int e : {678, 679, 680})
            SendMsg(this, 109, e, 0, 0, 0);
}

void CPc::SetAccessory3(int view) {
    m_accessory[2] = view;
    const CUIResourceMgr& names = Names();
    const int job = GetDisplayJob();
    LoadLayerAct(4, names.GetAccessoryName(0, job, m_sex, m_head, view));
    LoadLayerSpr(4, names.GetAccessoryName(1, job, m_sex, m_head, view));
}

void CPc::SetWeaponLayer(int view) {
    m_weapon = view;
    const int job = GetDisplayJob();
    const CUIResourceMgr& names = Names();
    // A job without a sprite for this view must also lose the files of the previous weapon, so
    // both weapon layers are emptied.
    if (!CGameStateJobs::HasWeaponSprite(job, view)) {
        for (int layer : {5, 6}) {
            LoadLayerAct(layer, std::string());
            LoadLayerSpr(layer, std::string());
        }
        return;
    }
    const int nameJob = CUIResourceMgr::ReduceJob(job);
    LoadLayerAct(5, names.GetWeaponName(0, nameJob, m_sex, view, -1));
    LoadLayerSpr(5, names.GetWeaponName(1, nameJob, m_sex, view, -1));
    if (HasTrail(view)) {
        LoadLayerAct(6, names.GetWeaponGlowName(0, nameJob, m_sex, view, -1, 0));
        LoadLayerSpr(6, names.GetWeaponGlowName(1, nameJob, m_sex, view, -1, 0));
    } else {
        // Clearing the layer keeps the trail of an earlier weapon from staying behind a view that
        // has none.
        LoadLayerAct(6, std::string());
        LoadLayerSpr(6, std::string());
    }
}

void CPc::SetWeapon(int value) {
    // The value is stored before the early return below, so m_weapon is current even while the
    // layers are not updated.
    m_weapon = value;
    const int job = GetDisplayJob();
    // Jobs above 3950 are shifted down for file names, so 4013 becomes 63. The job lists below
    // still compare the unshifted number.
    const int nameJob = job > 3950 ? job - 3950 : job;
    if (m_specialBodyState || Bit(m_option, 12) || Bit(m_option, 16) || Bit(m_option, 18) ||
        Bit(m_option, 27) || Bit(m_option, 28) || m_transformFlag == 1)
        return;
    // Clearing first means that each later return, such as an empty hand or a missing file, leaves
    // no old weapon on show.
    for (int layer : {5, 6}) {
        LoadLayerAct(layer, std::string());
        LoadLayerSpr(layer, std::string());
    }
    const CUIResourceMgr& names = Names();
    const auto glow = [&](int view, int item, int kind) {
        LoadLayerAct(6, names.GetWeaponGlowName(0, nameJob, m_sex, view, item, kind));
        LoadLayerSpr(6, names.GetWeaponGlowName(1, nameJob, m_sex, view, item, kind));
    };
    const auto weapon = [&](int view, int item) {
        LoadLayerAct(5, names.GetWeaponName(0, nameJob, m_sex, view, item));
        LoadLayerSpr(5, names.GetWeaponName(1, nameJob, m_sex, view, item));
    };
    // These two tests precede the check for value 0, so these jobs request their glow even with
    // nothing in hand.
    if (In(job, kGlowOnlyKind0)) {
        glow(0, -1, 0);
        return;
    }
    if (In(job, kGlowOnlyKind1)) {
        glow(0, -1, 1);
        return;
    }
    if (value == 0)
        return;
    const int right = value & 0xFFFF;
    const int left = static_cast<int>(static_cast<uint32_t>(value) >> 16);
    // A left item with a positive view id makes this a weapon pair, named by the combined view
    // without an item id.
    if (CGameStateEquip::GetItemViewId(left) > 0) {
        int view = GetDualWeaponView(right, left);
        // A right item outside the known kinds gives view 0, for which a dual-wielding job falls
        // back to 2.
        if (In(job, kDualJobs) && (view == 0 || view == 7 || view == 8))
            view = 2;
        weapon(view, -1);
        if (HasTrail(view))
            glow(view, -1, 0);
        return;
    }
    int view = CGameStateEquip::GetItemViewId(value);
    // A file made for this very item wins over the general file of its view. It is looked up with
    // the raw view; the job mapping is applied afterwards and affects just the trail.
    if (Exists(names.GetWeaponName(0, nameJob, m_sex, view, right))) {
        weapon(view, right);
        view = GetJobWeaponView(view);
    } else {
        view = CGameStateEquip::GetItemViewId(right);
        // Returning here leaves layers 5 and 6 empty, as they were cleared above.
        if (view == -1 || view == 0 || right == 1599)
            return;
        if (In(job, {8, 4009, 4031, 4057, 4063, 4099}) && view == 12)
            return;
        view = GetJobWeaponView(view);
        if (Exists(names.GetWeaponName(0, nameJob, m_sex, view, -1)))
            weapon(view, -1);
    }
    // View 103 lies outside the HasTrail ranges but has a glow as well. As with the weapon, the
    // item's own glow file is preferred and the general one is the fallback.
    if (HasTrail(view) || view == 103) {
        if (Exists(names.GetWeaponGlowName(0, nameJob, m_sex, view, right, 0)))
            glow(view, right, 0);
        else
            glow(view, -1, 0);
    }
}

void CPc::SetShield(int shield) {
    // The shield is remembered even while riding hides it, which lets SetSpecialBodyState bring it
    // back.
    m_shield = shield;
    if (m_specialBodyState) {
        LoadLayerAct(7, std::string());
        LoadLayerSpr(7, std::string());
        return;
    }
    const int job = GetDisplayJob();
    LoadLayerAct(7, g_spriteState.GetShieldActName(job, m_sex, shield));
    LoadLayerSpr(7, g_spriteState.GetShieldSprName(job, m_sex, shield));
}

void CPc::SetSpecialBodyState(int riding) {
    // The state must change before SetShield reads it: a non-zero value empties layer 7, and 0
    // reloads the remembered shield. The body is not reloaded here.
    m_specialBodyState = riding;
    SetShield(m_shield);
}

// ---------------------------------------------------------------- palettes and the head position

void CPc::SetBodyPalette(int palette) {
    m_usePalName = palette;
    // Palettes of 2 and above, or any palette with a costume, are kept as given. Otherwise jobs
    // 4001 to 4007 get 1, 4008 to 4022 get 0, and the rest are judged by their palette job.
    if (palette < 2 && m_bodyCostume == 0) {
        const int job = GetDisplayJob();
        if (job >= 4001 && job <= 4022) {
            m_usePalName = job <= 4007 ? 1 : 0;
        } else {
            const int pj = CGameStateJobs::GetPaletteJob(job);
            m_usePalName = pj >= 4001 && pj <= 4007 ? 1 : 0;
        }
    }
    UpdateBodyPalette();
}

void CPc::UpdateBodyPalette() {
    // Palette 0 leaves m_palName as it was; it does not clear it.
    if (m_usePalName == 0)
        return;
    int job = GetDisplayJob();
    // The riding job enters the palette name only together with a costume; without one the display
    // job is used even while riding.
    if (m_specialBodyState && m_bodyCostume > 0)
        job = CGameStateJobs::GetRidingJob(job);
    m_palName = Names().GetBodyPaletteName(job, m_sex, m_usePalName, m_bodyCostume);
}

void CPc::SetHeadPalette(int palette) {
    m_headPalette = palette;
    UpdateHeadPalette();
}

void CPc::UpdateHeadPalette() {
    // As with the body, 0 keeps the previous palette name.
    if (m_headPalette == 0)
        return;
    m_headPalName = Names().GetHeadPaletteName(m_head, m_lookJob, m_sex, m_headPalette);
}

// The name follows the display job and sex, so both look calls run this after SetJob.
void CPc::UpdateImf() { m_imfName = Names().GetImfName(GetDisplayJob(), m_sex); }

void CPc::SetBodyCostume(int costume, int reload) {
    m_bodyCostume = costume;
    // Only the low byte counts, so 256 acts like 0 and merely stores the costume. A reload
    // rebuilds the body first and then the palette name, which also depends on the costume.
    if (reload & 0xFF) {
        SetSprJob(GetDisplayJob());
        UpdateBodyPalette();
    }
}

// ---------------------------------------------------------------- other look values

void CPc::SetAttackMotionSpeed(int delay) {
    // Values above 105 are looked up as item ids; smaller ones are taken as view classes already,
    // since m_weapon can hold either.
    const int weaponClass = m_weapon > 105 ? CGameStateEquip::GetItemViewId(m_weapon) : m_weapon;
    // Every class but 11 is capped at 432, which is speed 1.0. A delay of 216 gives 0.5, and 864
    // gives 2.0 for class 11 but 1.0 for the others. There is no lower limit.
    if (weaponClass != 11)
        delay = std::min(delay, 432);
    m_motionSpeed = static_cast<float>(delay) / 432.0f;
}

void CPc::SetStatusValue(int value) {
    // The sign alone picks the message, and one is sent on every call, even when the value has not
    // changed.
    if (value < 0)
        SendMsg(this, 21, 34, 0, 0, 0);
    else
        SendMsg(this, 118, 0, 0, 0, 0);
    m_statusValueA = value;
}

void CPc::SetStatusValues(int a, int b) {
    SetStatusValue(a);
    m_statusValueB = b;
}

void CPc::SetRobe(int robe, int keep) {
    // A non-zero low byte in keep leaves the present robe in place. Only the value is stored; no
    // layer is loaded here.
    if (robe != m_robe && (keep & 0xFF) == 0)
        m_robe = robe;
}

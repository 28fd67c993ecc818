#pragma once
/// A player character drawn from eight sprite layers (body, head, three headgears, weapon, weapon
/// effect, shield) and a robe: the look chosen from job, sex, styles and item ids, the drawing of
/// the layers in the order the head-position file and the facing give, and the messages, states
/// and per-tick work that set up and change a character.
#include "actor/GameActor.h"

#include <array>
#include <cstdint>
#include <string>

class CActRes;
class CSprRes;
class CImfRes;
class CMotion;

/// Layer indices of a player character.
enum PcLayer : int {
    PC_LAYER_BODY = 0,
    PC_LAYER_HEAD = 1,
    PC_LAYER_ACC1 = 2,
    PC_LAYER_ACC2 = 3,
    PC_LAYER_ACC3 = 4,
    PC_LAYER_WEAPON = 5,
    PC_LAYER_WEAPON_EFFECT = 6,
    PC_LAYER_SHIELD = 7,
    PC_LAYER_COUNT = 8,
};

class CPc : public CGameActor {
  public:
    using LayerNames = std::array<std::string, PC_LAYER_COUNT>;

    CPc();
    ~CPc() override;
    CPc(const CPc&) = delete;
    CPc& operator=(const CPc&) = delete;

    // ---- per tick, messages and states ----
    bool OnProcess() override;
    void SendMsg(CGameObject* sender, int message, intptr_t p1, intptr_t p2, intptr_t p3,
                 intptr_t p4) override;
    bool ProcessState() override;
    void SetState(int state, int parameter) override;
    void Render(const CMatrix& view) override;

    // ---- look operations of the actor interface ----
    /// job, sex, head, weapon view, accessory 1, 2, 3, shield, head palette, body palette.
    void SetPcLook(const int32_t* v) override;
    /// job, sex, head, packed weapon and shield, accessory 1, 2, 3, head palette, body palette,
    /// option word.
    void SetPcLookPacked(const int32_t* v) override;
    void SetSprJob(int job) override;
    void SetHead(int head) override;
    void SetWeaponLayer(int view) override;
    void SetWeapon(int value) override;
    void SetAccessory1(int view) override;
    void SetAccessory2(int view) override;
    void SetAccessory3(int view) override;
    void SetShield(int shield) override;
    void SetExtraLook(int value) override { m_extraLook = value; }
    void UpdateImf() override;
    void UpdateHeadPalette() override;
    void UpdateBodyPalette() override;
    void SetBodyPalette(int palette) override;
    void SetHeadPalette(int palette) override;
    int GetWeapon() override { return m_weapon; }
    void SetAttackMotionSpeed(int delay) override;
    void SetStatusValue(int value) override;
    void SetStatusValues(int a, int b) override;
    void SetRobe(int robe, int keep) override;
    void SetBodyCostume(int costume, int reload) override;
    void SetSpecialBodyState(int riding) override;

    // ---- layers ----
    /// Empty, or a name that resolves to no file, leaves the layer empty. Operator accounts get
    /// fixed body and weapon files and never a weapon effect.
    void LoadLayerAct(int index, const std::string& name);
    void LoadLayerSpr(int index, const std::string& name);
    LayerNames GetLayerActNames() const { return m_layerActNames; }
    LayerNames GetLayerSprNames() const { return m_layerSprNames; }
    void LoadLayerActs(const LayerNames& names);
    void LoadLayerSprs(const LayerNames& names);
    CActRes* GetLayerAct(int index) const;
    CSprRes* GetLayerSpr(int index) const;

    static int GetDualWeaponView(int right, int left);
    int GetJobWeaponView(int view) const;
    /// The job a look call stores, from the option bits, the transformation look and the mount.
    int SubstituteJob(int job, uint32_t option) const;

    // ---- drawing (PcDraw.cpp) ----
    /// Kind 1 (option bit 14): a small footprint every 12 logic ticks while walking; kind 2
    /// (RF_FOOTPRINTS): a large one every 7 while the render pulse is above 7. Called once a drawn
    /// frame; a frame without a due tick leaves the cycle where it was.
    void ProcessFootprints(int kind);
    /// One logic tick of the footprint cycle.
    void StepFootprints(int kind);
    void RenderLayers(const CMatrix& view, int ignored, int additiveWeapon);
    /// The operator's body, the plain body or the layers, as the character is dressed.
    void RenderBodyKind(const CMatrix& view);
    void RenderOperatorBody(const CMatrix& view);
    /// Each clip of the motion that has an image, placed and set up as a quad of one body.
    template <class Each>
    void ForEachClipQuad(const CSprDrawFrame& f, const CSprRes& spr, const CMotion& motion, Each each);
    bool IsRobeOnTop();
    bool IsDoramRobeRaised() const;
    /// The layer a pass draws by the imf's priorities and the facing; −1 where the imf names none.
    static int GetLayerForPass(const CImfRes* imf, int pass, int baseAction, int action, int motion);
    /// The motion a layer shows (a head of some jobs shows the first frame of another action).
    const CMotion* GetLayerMotion(int layer, const CActRes* act, int* action, int* redirected) const;
    void ApplyLayerDepth(int layer, float& depth1, float& depth2) const;
    void ApplyHeadgearDepth(int layer, float& depth1, float& depth2) const;
    bool UsesMountHeadOffset(int layer) const;
    int GetMountHeadOffsetY(const CMotion* headMotion) const;

    // ---- messages and states (PcMsg.cpp) ----
    void UpdateLookMarker(bool show);
    /// A tick's state step and what follows it on every character: the act's events, the sound
    /// waiting to play and the look marker. What ProcessState() returned.
    bool StepState();
    /// The HP gauge window under the character.
    void PlaceGauge();
    int GetPcStateAction(int state) const;

    // ---- fields ----
    CGameObject* m_lookMarker = nullptr;
    std::string m_imfName;
    int32_t m_statusValueA = 0, m_statusValueB = 0;
    int32_t m_headDir = 0;
    int32_t m_head = 0;
    int32_t m_headPalette = 0;
    int32_t m_weapon = 0;
    int32_t m_accessory[3] = {};
    int32_t m_shield = 0;
    int32_t m_extraLook = 0;
    /// Logic ticks of the footprint cycle. It starts below zero so that the first due tick takes
    /// the start position: a footprint compared with the map origin would mark a character that
    /// never moved.
    int32_t m_footprintStep = -1;
    float m_footprintPos[3] = {};
    int32_t m_plainBody = 0;
    std::string m_headPalName;
    UIWindow* m_gauge = nullptr;
    /// The time attack's count and kind (message 114's second and first values); the game mode
    /// shows its clock and banner.
    int32_t m_timeAttack[2] = {};
    int32_t m_robe = -1;
    /// Render list of the last body quad and the x and y of the body clip (−1 until drawn).
    int32_t m_bodyDrawRecord[3] = {-1, -1, -1};
    int32_t m_charId = 0;
    int32_t m_bodyCostume = 0;
    int32_t m_lookJob = 0;
    uint8_t m_doramArrow = 0;
    /// Where the head sits on this character's body; headgear follows it even when the head
    /// layer has no anchors of its own.
    int32_t m_headOffset[2] = {};
    /// A sound event of the weapon-effect layer to play on the next tick.
    std::string m_pendingSound;
    uint8_t m_hasPendingSound = 0;
    uint8_t m_weaponFlashToggle = 0;

  protected:
    /// A flash colour ends 100 ms after it was set, and a tint fades back towards white each tick.
    void RecoverTint(uint32_t now);
    /// One layer quad to the renderer, with its flash copies. `layer` is −1 for the robe.
    virtual void SubmitLayerQuad(int layer, const CSprQuad& quad, const uint32_t* palette, unsigned list);

  private:
    void ResetLook();
    void ApplyLayerEffects(CSprQuad& quad, int layer, unsigned& list);
    /// A projected draw frame of the character; false without a renderer.
    bool MakeDrawFrame(const CMatrix& view, CSprDrawFrame& f, float& w1);
    void RenderRobe(int onTopPass, const CSprDrawFrame& f, int& layerCounter);
    void RenderMonsterLook(const CMatrix& view, const CSprDrawFrame& f, float w1);
    void OnAppearMsg(int message, const int32_t* r, intptr_t p2);

    /// The clip being drawn, for the effects that draw it again at another scale.
    struct LayerDraw {
        const CSprDrawFrame* frame = nullptr;
        const CSprClip* clip = nullptr;
        const CSprImage* image = nullptr;
        int ox = 0, oy = 0;
    } m_layerDraw;
    std::array<CActRes*, PC_LAYER_COUNT> m_layerActs{};
    std::array<CSprRes*, PC_LAYER_COUNT> m_layerSprs{};
    LayerNames m_layerActNames, m_layerSprNames;
};

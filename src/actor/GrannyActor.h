#pragma once
/// Monsters and map objects drawn as animated 3D models (".gr2" played through the Granny run
/// time) instead of sprites: the actor keeps the whole behaviour of a game actor and plays one
/// model animation per state, turns its model toward its facing a little each tick, draws the
/// deformed meshes as lit triangles, and leaves a fading 3D corpse when it dies. The guild flag
/// (job 722) draws its second mesh with the guild's emblem.
#include "actor/GameActor.h"
#include "3dlib/Renderer.h"
#include "platform/granny/Granny.h"

#include <array>
#include <string>
#include <vector>

class C3dGrannyModelRes;
class CTexture;

/// The drawing buffers of one model: per mesh a deform buffer and its projected triangles,
/// sized by the model's own mesh count when it is loaded, reused every frame.
struct CGrannyMeshBuffers {
    std::vector<std::vector<plat::granny::PNT332Vertex>> verts;
    std::vector<std::vector<TLVertex>> projected;
    std::vector<RPVertices> rps;

    void Build(C3dGrannyModelRes& model);
};

/// How the triangles of a model are lit.
enum class GrannyShade {
    Model,  ///< a lit monster: 127 to 255 by the light
    Bright, ///< the flag and the corpse: 155 to 255
};

class C3dGrannyGameActor : public CGameActor {
  public:
    static constexpr int kControls = 20;

    explicit C3dGrannyGameActor(const char* modelName);
    ~C3dGrannyGameActor() override;

    bool OnProcess() override;
    void Render(const CMatrix& view) override;
    void SetAction(int action, int ignored, int playMode) override;
    int ProcessMotion() override;
    void SetJobLook(int job, int sex, int flag) override;
    void UpdateWalkMotion() override {}
    int GetAttackMotion() override { return 0; }
    CRenderObject* MakeCorpse() override;

    /// The animation index of an action (stand 0, move 1, attack 2, dead 3, hit 4, ...).
    static int AnimationOfAction(int action);

    C3dGrannyModelRes* m_model = nullptr;
    plat::granny::ModelInstance* m_instance = nullptr;
    CGrannyMeshBuffers m_meshes;
    CTexture* m_emblemTex = nullptr;
    plat::granny::SystemClock m_clockNow, m_clockLast;
    float m_animTime = 0;
    float m_modelYaw = 0;
    uint8_t m_modelAlpha = 255;
    int32_t m_animIndex = 0;
    std::string m_modelName;
    std::array<plat::granny::Control*, kControls> m_controls{};
    uint8_t m_isFirstProcess = 1;

  private:
    /// Advances the model clock by the elapsed time times `rate`; true when an attack animation
    /// has played out and the stand loop took over.
    bool AdvanceClock(float rate);
    void FreeModel();
    void MakeEmblemTexture();
};

/// The model a 3D actor leaves where it died: plays its dead animation once, fades out from tick
/// 356 and is gone after 602 ticks.
class CGrannyCorpse3d : public CGameObject {
  public:
    explicit CGrannyCorpse3d(const char* modelName);
    ~CGrannyCorpse3d() override;

    bool OnProcess() override;
    void SendMsg(CGameObject*, int, intptr_t, intptr_t, intptr_t, intptr_t) override {}
    void Render(const CMatrix& view) override;

    vector3d m_pos;
    C3dGrannyModelRes* m_model = nullptr;
    plat::granny::ModelInstance* m_instance = nullptr;
    plat::granny::Control* m_control = nullptr;
    CGrannyMeshBuffers m_meshes;
    plat::granny::SystemClock m_clockNow, m_clockLast;
    float m_animTime = 0;
    int32_t m_frameCount = 0;
    float m_yaw = 0;
    uint8_t m_alpha = 255;
    std::string m_modelName;
};

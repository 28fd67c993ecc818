#pragma once
/// The world description of a map (".rsw"): its ground and attribute file names, water and sun
/// light, ground bounds, placed models, sound and effect sources, and (newest version) the
/// scene quad tree. It draws nothing; the world loader copies from it.
#include "3dlib/Geometry.h"
#include "res/Res.h"
#include "res/WorldScene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct C3dWorldModelInfo {
    std::string name;      ///< 40-byte field
    std::string modelName; ///< 80-byte field, ".rsm" under "model\"
    std::string nodeName;  ///< 80-byte field
    vector3d pos;
    vector3d rot;
    vector3d scale;
    int32_t animType = 0;
    int32_t blockType = 0;
    float animSpeed = 1.0f;
};

struct C3dWorldSoundInfo {
    std::string name;
    std::string waveName;
    vector3d pos;
    float vol = 0;
    int32_t width = 0;
    int32_t height = 0;
    float range = 0;
    float cycle = 4.0f;
};

struct C3dWorldEffectInfo {
    std::string name;
    vector3d pos;
    int32_t type = 0;
    float emitSpeed = 0;
    float param[4] = {};
};

class C3dWorldRes : public CRes {
  public:
    C3dWorldRes();
    C3dWorldRes(const char* ext, const char* folder);

    CRes* Clone() override { return new C3dWorldRes; }
    bool Load(const char* fName) override;
    /// Reads a world from file bytes; the name only labels errors.
    bool LoadFromBuffer(const char* name, const unsigned char* buffer, int size) override;
    void Reset() override;

    const std::string& LastError() const { return m_error; }
    /// Version as (major << 8) | minor.
    int Version() const { return (m_verMajor << 8) | m_verMinor; }

    std::vector<std::unique_ptr<C3dWorldModelInfo>> m_objects;
    std::vector<std::unique_ptr<C3dWorldEffectInfo>> m_particles;
    std::vector<std::unique_ptr<C3dWorldSoundInfo>> m_sounds;
    /// The stored model tree (newest version), or none.
    std::unique_ptr<CModelTreeNode> m_calcNode;
    std::string m_gndFile;
    std::string m_attrFile;
    std::string m_scrFile;
    float m_waterLevel = 0.0f;
    int32_t m_waterType = 0;
    float m_waveHeight = 1.0f;
    float m_waveSpeed = 2.0f;
    float m_wavePitch = 50.0f;
    int32_t m_waterAnimSpeed = 3;
    int32_t m_lightLongitude = 45;
    int32_t m_lightLatitude = 45;
    vector3d m_lightDir;
    vector3d m_diffuseCol;
    vector3d m_ambientCol;
    uint8_t m_verMajor = 0;
    uint8_t m_verMinor = 0;
    int32_t m_groundTop = -500;
    int32_t m_groundBottom = 500;
    int32_t m_groundLeft = -500;
    int32_t m_groundRight = 500;

  private:
    bool Fail(const char* fName, const char* why);
    bool From(int major, int minor) const { return Version() >= ((major << 8) | minor); }
    std::string m_error;
};

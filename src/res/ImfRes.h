#pragma once
/// Layer-offset files (".imf"): per character layer, action and motion a drawing-order value and
/// an x and y offset, one file per job and sex.
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

class CImfRes : public CRes {
  public:
    static constexpr int kMaxLayers = 15;
    static constexpr int kMaxActions = 104;

    struct Action {
        std::vector<int> order, x, y; ///< one entry per motion
    };

    CImfRes() = default;
    /// The registering prototype of an extension.
    CImfRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CImfRes(); }
    /// False, without a message, for a missing file, a version below 1.01 or a file that does not
    /// hold what its counts say.
    bool Load(const char* fName) override;
    bool LoadFromMemory(const uint8_t* data, size_t size, std::string* why = nullptr);

    /// (0, 0) where the file has no such motion.
    void GetOffset(int layer, int action, int motion, int& x, int& y) const;
    int GetLayerAt(int order, int action, int motion) const;

    std::vector<std::vector<Action>> m_layers;
    int m_maxAction[kMaxLayers] = {};
    int m_maxMotion[kMaxLayers][kMaxActions] = {};
};

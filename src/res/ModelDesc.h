#pragma once
/// Model descriptions (".rma"): the animated model files that make up one model, a table of
/// actions over them, and display values for interiors and shadows.
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CRmaAction {
    int32_t first = -1;
    int32_t second = -1;
    int32_t third = 4;
    std::vector<int32_t> further;
};

class CRmaRes : public CRes {
  public:
    /// Action numbers above this are refused: each number makes a table entry.
    static constexpr int kMaxAction = 9999;

    CRmaRes() = default;
    CRmaRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CRmaRes; }
    bool Load(const char* fName) override;
    /// Empties the actions, model names and action models; the display values stay.
    void Reset() override;
    /// Reads the description from text (what Load does with the file's content).
    void LoadFromText(std::string_view text);

    std::vector<CRmaAction> m_actions;
    std::vector<std::string> m_rsxNames;
    std::vector<int32_t> m_actionModel;
    float m_interiorZoom = 1.0f;
    float m_shadowZoom = 1.0f;
    int32_t m_interiorOffsetX = 0;
    int32_t m_interiorOffsetY = 0;
    int32_t m_interiorFrames[2] = {0, 0};
};

#pragma once
/// Action files (".act"): per action a list of motions (animation frames), each a list of sprite
/// clips with attach points and an event, plus event names and a frame delay per action.
#include "res/Res.h"

#include <cstdint>
#include <string>
#include <vector>

class CSprRes;

/// One image placed in a motion.
struct CSprClip {
    int x = 0;
    int y = 0;
    int sprIndex = -1;
    uint32_t flags = 0; ///< bit 0: mirrored
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float zoomx = 1.0f;
    float zoomy = 1.0f;
    int angle = 0;
    int clipType = 0; ///< 0 indexed image list, 1 true-colour list
};

/// Where another sprite layer is anchored on a motion.
struct CAttachPoint {
    int x = 0;
    int y = 0;
    int attr = 0;
};

/// One frame of an action.
class CMotion {
  public:
    /// Clip i, or the default clip at and past the end of the list.
    const CSprClip& GetClip(int index) const;

    int range1[4] = {};
    int range2[4] = {};
    std::vector<CSprClip> m_sprClips;
    int m_numClips = 0; ///< as stored; may exceed the list (at most 1000 entries are kept)
    int m_eventId = -1;
    std::vector<CAttachPoint> m_attachInfo;
    int m_numAttachPoints = 0;
};

class CActRes : public CRes {
  public:
    static constexpr int kMaxClips = 1000;

    CActRes() = default;
    /// The registering prototype of an extension.
    CActRes(const char* ext, const char* folder) : CRes(ext, folder) {}

    CRes* Clone() override { return new CActRes(); }
    bool Load(const char* fName) override;
    void Reset() override;

    /// Reads an action from memory; `sprName` is the sprite whose image sizes the offsets of
    /// versions 0x200 to 0x204 need (fetched through the resource manager; empty: none). `why`
    /// gets the reason of a refusal. No message box.
    bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& sprName,
                        std::string* why = nullptr);

    const std::vector<CMotion>& GetAction(int action) const;
    const CMotion& GetMotion(int action, int motion) const;
    int GetMotionCount(int action) const;
    float GetDelay(int action) const;
    const std::string& GetEventName(int index) const;
    int GetActionCount() const { return static_cast<int>(m_actions.size()); }

    /// Centre offset to top-left offset of an image of full size w × h.
    static void AdjustClipOffset(CSprClip& clip, int w, int h);

    std::vector<std::vector<CMotion>> m_actions;
    int m_maxClipCount = 0;
    std::vector<std::string> m_events;
    std::vector<float> m_delays;
    uint16_t m_version = 0;
};

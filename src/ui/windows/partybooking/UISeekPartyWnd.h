#pragma once
/// The player's own running advertisement (id 164): its level range, an animated picture, the
/// time since it was accepted, the withdrawal, and the job list that changes its wanted jobs.
#include "ui/windows/frame/UIFrameWnd.h"

#include <cstdint>

class UIBitmapButton;
class UIStaticText;
struct UIRectInfo;

class UISeekPartyWnd : public UIFrameWnd {
  public:
    static constexpr int kFoldedHeight = 44;

    void StoreInfo() override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// The wanted jobs of an accepted registration: `g_ownBookingJobs` holds the codes up to the
    /// first negative one, each still wanted.
    static void TakeWantedJobs(const int16_t (&codes)[6]);
    /// "hh:mm:ss" of a time in milliseconds; the hours wrap at 60.
    static std::string ElapsedText(uint32_t ms);
    /// The animation picture's path of an animation set and frame.
    static std::string PicturePath(int animation, int frame);

    UIStaticText* m_title = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_rewriteButton = nullptr;
    int32_t m_frame = 1;
    int32_t m_animation = 0;
    uint32_t m_frameInterval = 1000;
    /// Milliseconds since the registration was accepted, as last measured.
    uint32_t m_elapsed = 0;
    uint32_t m_lastDelta = 0;
    uint32_t m_lastTick = 0;
    int32_t m_savedHeight = 0;
    uint8_t m_minimised = 0;
    UIRectInfo* m_layout = nullptr;
};

#pragma once
/// The video window (window id 304): plays a video file inside the client, one frame per window
/// frame into a texture, letter-boxed over black, with the music muted meanwhile; it closes on
/// Esc (after a question), on its "SKIP>" button or at the video's end.
#include "platform/gfx/Gfx.h"
#include "ui/controls/UIButton.h"
#include "ui/manager/UIWindowMgr.h"

#include <memory>
#include <string>

class CTexture;
namespace plat::video {
struct Video;
}

/// The video window's player.
class CBinkPlayer {
  public:
    ~CBinkPlayer() { Close(); }
    bool Open(const char* file);
    /// True when a new frame was copied into the texture.
    bool DecodeFrame(CTexture* texture);
    void Close();

    plat::video::Video* m_bink = nullptr;
    int m_state = 0; // 0 idle, 1 playing, 2 finished
    int m_savedMusicVolume = 0;
};

/// Where a video of videoW × videoH is shown in an area of areaW × areaH: the full width with its
/// aspect kept, never taller than the area, centred vertically; empty for an empty video.
plat::gfx::Rect VideoLetterBox(int areaW, int areaH, int videoW, int videoH);

/// The window's skip button (control id 498): black, "SKIP>" lit while the pointer is over it.
class UISkipButton : public UIButton {
  public:
    UISkipButton() { m_id = 498; }
    void OnDraw() override;
    /// The caption's colour of the last draw (0x00BBGGRR).
    uint32_t m_textColor = 0xFFFFFF;
};

class UIVideoWnd : public UIWindow {
  public:
    enum { WND_ID = 304, MSG_OPEN = 150, MSG_PAUSE = 151, CTRL_SKIP = 498 };
    UIVideoWnd();
    ~UIVideoWnd() override;

    bool IsRaisedOnClick() override { return true; }
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Where the video is drawn in the window (empty while nothing plays).
    plat::gfx::Rect VideoRect() const;
    /// The texture the video's frames are decoded into (the window's own picture is m_texture).
    CTexture* GetVideoTexture() const { return m_videoTexture.get(); }
    CBinkPlayer& GetPlayer() { return m_player; }
    /// The skip button, a child of the window once it is created.
    UISkipButton* GetSkipButton() const { return m_skip; }

  private:
    CBinkPlayer m_player;
    std::unique_ptr<CTexture> m_videoTexture;
    UISkipButton* m_skip = nullptr;
};

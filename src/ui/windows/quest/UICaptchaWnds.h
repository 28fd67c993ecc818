#pragma once
/// The captcha pictures the server sends in chunks, and the two windows that show one: the
/// preview a game master asks for (288) and the macro check a player must answer (285); and the
/// registration (284) where a game master packs a new picture for the server. A picture
/// is a zlib-packed bitmap file announced with its packed size and a 4-byte key; chunks of another
/// key are not for the window, and a chunk that would run past the announced size drops the
/// picture rather than the buffer's end.
#include "ui/windows/frame/UIFrameWnd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UICaptchaImage;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;

/// A packed picture that arrives in chunks after a start that gives its size.
class CCaptchaPicture {
  public:
    /// The protocol's largest chunk, and what an unpacked picture (220 x 90 at 24 bits, with its
    /// file header) may take.
    static constexpr size_t kMaxChunk = 1024;
    static constexpr size_t kMaxBitmap = 39600;
    enum class Added { Partial, Complete, Dropped };

    void Begin(size_t size);
    /// A chunk longer than the protocol allows or past the announced size drops the picture.
    Added Add(const uint8_t* data, size_t n);
    void Discard();
    bool Complete() const { return m_size != 0 && m_filled == m_size; }
    /// The bitmap file the complete picture unpacks to; empty when it does not unpack.
    std::vector<uint8_t> Unpack() const;

    std::vector<uint8_t> m_buffer;
    size_t m_size = 0, m_filled = 0;
};

/// What the picture windows share: the key, the picture being received and the control that shows
/// it once it is whole and a valid bitmap.
class UICaptchaImageWnd : public UIFrameWnd {
  public:
    virtual void BeginImage(int size);
    virtual void AddImageChunk(const uint8_t* data, size_t n);
    void DiscardImage();

    std::array<uint8_t, 4> m_key{};
    CCaptchaPicture m_image;
    UICaptchaImage* m_picture = nullptr;

  protected:
    /// The whole picture arrived; `shown` is false when it was no valid packed bitmap (the
    /// earlier picture stays).
    virtual void OnPictureComplete(bool shown) = 0;
};

class UICaptchaPreviewWnd : public UICaptchaImageWnd {
  public:
    enum : int { kWindowId = 288, kClose = 178 };
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

  protected:
    void OnPictureComplete(bool shown) override;
};

class UIMacroDetectorWnd : public UICaptchaImageWnd {
  public:
    enum : int { kWindowId = 285, kSubmit = 322, kStatusMs = 3000 };
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int, int) override {}
    void OnMouseMove(int, int) override {}
    void OnLBtnUp(int, int) override {}
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// Starts a challenge: the attempts and its time in milliseconds.
    virtual void Restart(int attempts, uint32_t timeMs);
    /// Milliseconds left of the challenge, 0 once it has run out.
    uint32_t Remaining() const;
    /// The countdown as the window shows it: minutes and seconds, each in two places.
    static std::string CountdownText(uint32_t remainingMs);

    UIEditCtrl* m_answer = nullptr;
    UIBitmapButton* m_submit = nullptr;
    uint8_t m_attempts = 0;
    uint32_t m_firstTime = 0;
    uint32_t m_time = 0;
    uint32_t m_start = 0;
    std::string m_lastAnswer;
    std::string m_status;
    uint32_t m_lastStart = 0;

  protected:
    void OnPictureComplete(bool shown) override;
};

/// A new captcha chosen from the bitmaps of the "captcha" folder beside the client, packed here
/// and uploaded in chunks once the server has accepted its answer.
class UICaptchaRegisterWnd : public UIFrameWnd {
  public:
    enum : int { kWindowId = 284, kClose = 178, kOk = 322 };
    /// The largest packed picture 0x0a52's 16-bit size can announce.
    static constexpr size_t kMaxPacked = 65535;
    void OnCreate(int cx, int cy) override;
    void OnDraw() override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    virtual void SetOkDisabled(int disabled);
    /// The packed picture to upload; empty while none is chosen.
    const std::vector<uint8_t>& GetCompressedImage() const { return m_compressed; }
    /// The folder the bitmaps are listed from, with its closing separator.
    static std::string CaptchaFolder();

    UIStaticText* m_folderText = nullptr;
    UIComboBoxDefWnd* m_fileList = nullptr;
    UICaptchaImage* m_preview = nullptr;
    UIEditCtrl* m_answer = nullptr;
    UIBitmapButton* m_ok = nullptr;
    std::string m_fileName;
    std::vector<uint8_t> m_compressed;

  private:
    void ChooseFile();
    void Submit();
};

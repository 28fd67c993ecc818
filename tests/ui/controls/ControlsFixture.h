#pragma once
// Controls inside a parent window that the window manager routes the mouse to: the mouse is set
// and one input pass runs per step. Bitmaps are written into a client folder under the interface
// folder; the mode shows help balloons.
#include "../manager/ManagerFixture.h"

#include "ImageFiles.h"
#include "PakFixture.h"
#include "app/Mode.h"
#include "platform/text/Codepage.h"
#include "res/ResMgr.h"

#include <string>
#include <vector>

class ControlsTest : public ManagerTest {
  protected:
    void SetUp() override {
        ManagerTest::SetUp();
        g_modeMgr.m_mode = &m_mode;
        m_parent = new SpyWindow();
        m_parent->Create(300, 200);
        m_parent->Move(100, 100);
        m_parent->m_id = 5;
        g_windowMgr.AddWindow(m_parent);
    }
    void TearDown() override {
        g_windowMgr.RemoveAllWindows();
        m_mode.m_helpBalloon = nullptr;
        g_modeMgr.m_mode = nullptr;
        InstanceCResMgr().UnloadAll();
        ManagerTest::TearDown();
    }
    /// One input pass with the mouse at a point local to the parent and the left button's event.
    static void Mouse(int x, int y, int left = CMouse::BUTTON_UP, int right = CMouse::BUTTON_UP) {
        g_mouse.m_x = 100 + x;
        g_mouse.m_y = 100 + y;
        g_mouse.m_button[0] = left;
        g_mouse.m_button[1] = right;
        g_windowMgr.ProcessInput();
    }
    /// A solid 24-bit bitmap under the interface folder (name in UTF-8, '/' separated).
    void UiBitmap(const std::string& rest, int w, int h, uint32_t colour) {
        UiBitmapPixels(rest, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), colour));
    }
    void UiBitmapPixels(const std::string& rest, int w, int h, const std::vector<uint32_t>& px) {
        const imagefiles::Bytes b = imagefiles::Bmp24(w, h, px);
        m_folder.Write("data/texture/유저인터페이스/" + rest, std::string(b.begin(), b.end()));
    }
    /// The messages of one number the parent received.
    std::vector<SpyWindow::Msg> Received(int msg) const {
        std::vector<SpyWindow::Msg> out;
        for (const auto& m : m_parent->m_msgs)
            if (m.msg == msg)
                out.push_back(m);
        return out;
    }
    /// The help balloon's lines run together (empty without a balloon).
    std::string Balloon() const {
        std::string text;
        if (m_mode.m_helpBalloon)
            for (const std::string& line : m_mode.m_helpBalloon->m_lines)
                text += line;
        return text;
    }
    static uint32_t Rgb(UIWindow& w, int x, int y) { return w.m_dc->GetPixel(x, y) & 0xFFFFFF; }

    vel::test::ScopedClientFolder m_folder;
    CMode m_mode;
    SpyWindow* m_parent = nullptr;
};

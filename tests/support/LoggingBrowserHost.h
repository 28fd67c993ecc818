/*
 * Lets a test read back, in call order, what the code under test asked of its browser. The host
 * makes the pages, frames and address bars, and its pages and frames append to the one log it owns
 * through a raw pointer. The host must therefore outlive the pages and frames it creates, and must
 * stay at the same address while they are in use. The other calls do nothing or answer with fixed
 * values.
 */
#pragma once
/// A browser host for tests: its pages and frames write what they are asked to its log, one line
/// each ("frame WxH", "navigate URL", "show", "hide"); the screen is the size it is made with.
#include "platform/process/Browser.h"

#include <memory>
#include <string>
#include <vector>

namespace vel::test {

struct LoggingBrowserHost : plat::browser::Host {
    struct Page : plat::browser::Control {
        explicit Page(std::vector<std::string>* log) : log(log) {}
        bool Attach(plat::browser::Frame*, int, int) override { return true; }
        void Detach() override {}
        bool Navigate(const std::string& url) override {
            log->push_back("navigate " + url);
            return true;
        }
        // Reports failure and leaves the string as the caller passed it.
        bool GetLocationUrl(std::string&) const override { return false; }
        int GetWidth() const override { return 0; }
        int GetHeight() const override { return 0; }
        void PutWidth(int) override {}
        void PutHeight(int) override {}
        void PutTop(int) override {}
        void PutVisible(bool) override {}
        void Stop() override {}
        void Quit() override {}
        std::vector<std::string>* log;
    };
    struct Frame : plat::browser::Frame {
        explicit Frame(std::vector<std::string>* log) : log(log) {}
        void Show(bool s) override { log->push_back(s ? "show" : "hide"); }
        bool IsVisible() const override { return false; }
        void GetClientSize(int& w, int& h) const override { w = h = 0; }
        plat::browser::Frame* Parent() const override { return nullptr; }
        std::vector<std::string>* log;
    };
    struct Bar : plat::browser::AddressBar {
        void SetText(const std::string&) override {}
        std::string GetText() const override { return {}; }
        void Show(bool) override {}
        void Resize(int, int) override {}
        // Stays 20 whatever Resize was given, since Resize keeps nothing.
        int ClientHeight() const override { return 20; }
    };

    LoggingBrowserHost(int screenWidth, int screenHeight)
        : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {}

    std::unique_ptr<plat::browser::Control> CreateControl(std::string&) override {
        return std::make_unique<Page>(&log);
    }
    std::unique_ptr<plat::browser::Frame> CreateFrame(plat::browser::Frame*, bool, int, int, int w, int h,
                                                      const std::string&) override {
        // Only the size is logged and the other arguments are dropped, so two frames of 800 by 600
        // both give "frame 800x600".
        log.push_back("frame " + std::to_string(w) + "x" + std::to_string(h));
        return std::make_unique<Frame>(&log);
    }
    std::unique_ptr<plat::browser::AddressBar> CreateAddressBar(plat::browser::Frame*, int, int) override {
        return std::make_unique<Bar>();
    }
    bool IsPointerOverMainWindow() const override { return true; }
    void ShowSystemCursor(bool) override {}
    void ScreenSize(int& w, int& h) const override {
        w = m_screenWidth;
        h = m_screenHeight;
    }

    // Public so that a test can read it or clear it between steps; the pages and frames point at
    // the vector, not at its elements, so clearing does not upset them.
    std::vector<std::string> log;

  private:
    int m_screenWidth;
    int m_screenHeight;
};

} // namespace vel::test

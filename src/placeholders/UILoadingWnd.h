#pragma once
/// Stand-in for the loading window until the game windows are built: on creation it picks its
/// picture at random from the configuration's loading screens.
#include "app/ClientInfo.h"

#include <cstdlib>
#include <string>

class UILoadingWnd {
  public:
    UILoadingWnd() {
        if (!g_loadingScreens.empty())
            m_picture = g_loadingScreens[static_cast<size_t>(std::rand()) % g_loadingScreens.size()];
    }
    /// The chosen picture's file name; empty when the configuration named none.
    const std::string& GetPicture() const { return m_picture; }

  private:
    std::string m_picture;
};

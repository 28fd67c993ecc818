#pragma once
/// The generated client folder's interface files that the login screens draw, for the suites that
/// show them as the program does.
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/UiData.h"

#include <utility>
#include <vector>

/// The layouts, the controls' pictures and the login pictures in the interface folder.
inline std::vector<mkclient::UiFile> LoginUiFiles() {
    std::vector<mkclient::UiFile> files = mkclient::UiFiles();
    for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
        files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    return files;
}

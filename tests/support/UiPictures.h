#pragma once
// The generated client folder's interface pictures that every window test draws with: the
// interface texts, the controls, the small controls and the login pictures, each under its
// folder; a test appends its own. Header only: the tests that include it have tools/ on their
// include path.
#include "mkclient/ControlData.h"
#include "mkclient/LoginData.h"
#include "mkclient/SmallControlData.h"
#include "mkclient/UiData.h"

#include <utility>
#include <vector>

namespace vel::test {

/// The base pictures, with the paths a client folder holds them under; a test appends its own.
inline std::vector<mkclient::UiFile> BaseUiPictures() {
    std::vector<mkclient::UiFile> files = mkclient::UiFiles();
    for (mkclient::UiFile& f : mkclient::ControlPictureFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::SmallControlPictureFiles())
        files.push_back(std::move(f));
    for (mkclient::UiFile& f : mkclient::LoginPictureFiles())
        files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
    return files;
}

/// Appends pictures that the client folder holds under its interface folder.
inline void AddUnderUiFolder(std::vector<mkclient::UiFile>& files, std::vector<mkclient::UiFile> more) {
    for (mkclient::UiFile& f : more)
        files.push_back({mkclient::UiFolder() + f.path, std::move(f.content)});
}

/// Appends pictures that carry their whole path.
inline void AddPictures(std::vector<mkclient::UiFile>& files, std::vector<mkclient::UiFile> more) {
    for (mkclient::UiFile& f : more)
        files.push_back(std::move(f));
}

} // namespace vel::test

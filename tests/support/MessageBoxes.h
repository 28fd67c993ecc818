#pragma once
// The message boxes a test's code shows, kept as "title|text" and answered with OK.
#include "platform/window/MessageBox.h"

#include <string>
#include <vector>

namespace vel::test {

/// Keeps every box shown in `boxes` as "title|text" and answers it with OK, until the handler is
/// taken away (`plat::SetMessageBoxHandler(nullptr)`); `boxes` outlives the handler.
inline void CollectMessageBoxes(std::vector<std::string>& boxes) {
    plat::SetMessageBoxHandler([&boxes](const std::string& title, const std::string& text, unsigned) {
        boxes.push_back(title + "|" + text);
        return static_cast<int>(plat::IDOK);
    });
}

/// The same keeping the texts alone, for tests that read no title.
inline void CollectMessageBoxTexts(std::vector<std::string>& boxes) {
    plat::SetMessageBoxHandler([&boxes](const std::string&, const std::string& text, unsigned) {
        boxes.push_back(text);
        return static_cast<int>(plat::IDOK);
    });
}

} // namespace vel::test

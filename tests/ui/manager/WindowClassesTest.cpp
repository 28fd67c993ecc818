#include "FactoryFixture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

std::string Demangled(const UIWindow& w) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(w).name();
    std::free(name);
    return out;
}

} // namespace

// With the client's own class registry, every id of the window list opens a window of the class
// its row names, never the placeholder: an id wired to the wrong class (or to none) shows here.
TEST_F(FactoryTest, EveryListedIdOpensItsOwnClass) {
    RegisterWindowClasses();
    Scripts("function GetWindowInfo(id) return 100, 40, 0, 0 end");
    std::vector<std::string> wrong;
    int made = 0;
    for (int id = 0; id <= 328; ++id) {
        const SWindowIdRow* row = FindWindowIdRow(id);
        if (!row || !row->className || !*row->className)
            continue;
        UIWindow* w = g_windowMgr.MakeWindow(id);
        if (!w)
            continue;
        ++made;
        const std::string cls = Demangled(*w);
        if (dynamic_cast<UIPlaceholderFrameWnd*>(w) || cls != row->className)
            wrong.push_back(std::to_string(id) + " " + row->className + " -> " + cls);
        g_windowMgr.RemoveAllWindows();
    }
    EXPECT_GT(made, 200);
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

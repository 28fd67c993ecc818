#pragma once
// The demo client folder's effect files written as mkclient writes them, with every resource the
// effects then ask for and do not find kept by name.
#include "SkillEffectFixture.h"

#include "mkclient/UiData.h"
#include "res/ResMgr.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace effect_test {

class DemoFilesTest : public SkillEffectTest {
  protected:
    using FileList = std::vector<mkclient::UiFile> (*)();
    std::vector<std::string> missing;

    /// The files of the lists in order, the first of a shared name only; the missing resources are
    /// kept from then on.
    void WriteDemoFiles(std::initializer_list<FileList> lists) {
        std::set<std::string> written;
        for (FileList list : lists)
            for (const mkclient::UiFile& f : list())
                if (written.insert(f.path).second)
                    folder.Write(f.path, f.content);
        ResourceErrorOutput().Clear();
        ResourceErrorOutput().SetSink([this](const char* text, uint32_t) { missing.push_back(text); });
    }
    void TearDown() override {
        ResourceErrorOutput().SetSink(nullptr);
        ResourceErrorOutput().Clear();
        SkillEffectTest::TearDown();
    }
};

} // namespace effect_test

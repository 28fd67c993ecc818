#pragma once
// The dialogs' own message texts (and those of further tables) laid over the talk windows' texts
// in the test's message table.
#include "TalkFixture.h"

#include "mkclient/DialogData.h"

#include <initializer_list>
#include <map>
#include <string>

namespace talktest {

inline void LoadDialogTexts(const vel::test::ScopedClientFolder& folder,
                            std::initializer_list<std::map<int, std::string>> more = {}) {
    std::map<int, std::string> texts = Texts();
    for (const auto& [id, text] : mkclient::DialogMessages())
        texts.emplace(id, text);
    for (const auto& table : more)
        for (const auto& [id, text] : table)
            texts.emplace(id, text);
    folder.Write("data/msgStringTable.txt", vel::test::NumberedMsgStrings(3600, texts));
    LoadMsgStringTable();
}

} // namespace talktest

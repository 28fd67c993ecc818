// Writes the seed inputs of the talk record fuzzer: each window's own records after a fill, with
// the selector byte in front.
#include "TalkRecordWindows.h"

#include "platform/fs/Fs.h"

#include <string>

// Fills the talk windows with sample messages and writes each one's state records to a file in the
// folder given as the first argument. The windows are the shared set kept for the process, so the
// records read in the loop contain what the fills put there. The exit code is 2 without a folder,
// 1 when a write fails and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string folder = argv[1];
    std::vector<UIWindow*>& windows = talkfuzz::Windows();
    const char* text = "Bryn";
    // The indexes follow the switch in MakeWindow. Windows 3 and 7 get no message, so their seeds
    // hold the records of a freshly created window.
    windows[0]->SendMsg(nullptr, 26, reinterpret_cast<intptr_t>("Welcome to Velmor."), 77, 0, 0);
    windows[1]->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>("Buy"), 0, 0, 0);
    windows[2]->SendMsg(nullptr, 27, reinterpret_cast<intptr_t>("Random"), 0, 0, 0);
    windows[4]->SendMsg(nullptr, 50, reinterpret_cast<intptr_t>(text), 150900, 42, 0);
    windows[5]->SendMsg(nullptr, 56, 9, reinterpret_cast<intptr_t>(text), 0, 0);
    windows[6]->SendMsg(nullptr, 95, 1, 2, reinterpret_cast<intptr_t>(text), 0);
    windows[8]->SendMsg(nullptr, 91, 10, 0, 0, 0);
    windows[9]->SendMsg(nullptr, 50, reinterpret_cast<intptr_t>(text), 150900, 42, 0);
    ModeChatRoomInfo room;
    room.title = "Velmor traders";
    room.password = "tova";
    room.values[0] = 1, room.values[1] = 2, room.values[2] = 20, room.values[3] = 77;
    windows[10]->SendMsg(nullptr, 34, reinterpret_cast<intptr_t>(&room), 0, 0, 0);
    windows[10]->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>("Aldric"), 0, 0, 0);
    windows[10]->SendMsg(nullptr, 44, reinterpret_cast<intptr_t>(text), 1, 0, 0);
    for (size_t i = 0; i < windows.size(); ++i) {
        // The fuzzer takes this byte modulo kWindowCount; the indexes 0 to 10 are below 11, so
        // each seed returns to the window that wrote it.
        std::vector<uint8_t> bytes{static_cast<uint8_t>(i)};
        const std::vector<uint8_t> records = windows[i]->GetStateRecords();
        bytes.insert(bytes.end(), records.begin(), records.end());
        const std::string path = folder + "/seed_talk_" + std::to_string(i);
        if (!plat::fs::WriteFileAtomic(path, bytes.data(), bytes.size()))
            return 1;
    }
    return 0;
}

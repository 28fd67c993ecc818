/*
 * Keeps one table of 256 atomic key states and converts between virtual keys and set-1 scan codes.
 * Input translation writes the table through SetKeyDown and ReleaseAllKeys, and every write is
 * followed by a step of the generation counter. TakeKeySnapshot copies the table for an input
 * message and shares that copy until the counter moves. During a dispatch ScopedDispatchedKeys
 * points the thread at the message's copy, so KeyState answers from it while AsyncKeyState still
 * reads the table.
 */
#include "platform/window/Input.h"
#include "platform/window/WindowImpl.h"

#include <array>
#include <atomic>
#include <mutex>

namespace plat {
namespace {
// Bit 0x8000 down, bit 1 toggled; written on the main thread, read anywhere.
std::array<std::atomic<uint16_t>, 256> g_keys{};
// Bumped on every change of g_keys, so that messages made between two changes share one snapshot.
std::atomic<uint64_t> g_keysGeneration{1};
// The snapshot of the input message this thread is dispatching; null outside such a dispatch.
thread_local const KeySnapshot* t_dispatchedKeys = nullptr;

// The index is unchecked: vk must already be within 0..255, which both callers test first.
uint16_t LiveKey(int vk) { return g_keys[static_cast<size_t>(vk)].load(std::memory_order_relaxed); }

struct ScanEntry {
    uint8_t vk, scan;
    bool extended;
};
// Keys outside the runs that ScanCodeOf computes. The scan code alone does not name a key:
// VK_PAUSE and VK_NUMLOCK both have 0x45, and only the extended flag tells them apart.
constexpr ScanEntry kScanCodes[] = {
    {VK_ESCAPE, 0x01, false},    {VK_BACK, 0x0E, false},       {VK_TAB, 0x0F, false},
    {VK_RETURN, 0x1C, false},    {VK_CONTROL, 0x1D, false},    {VK_LCONTROL, 0x1D, false},
    {VK_RCONTROL, 0x1D, true},   {VK_SHIFT, 0x2A, false},      {VK_LSHIFT, 0x2A, false},
    {VK_RSHIFT, 0x36, false},    {VK_MENU, 0x38, false},       {VK_LMENU, 0x38, false},
    {VK_RMENU, 0x38, true},      {VK_SPACE, 0x39, false},      {VK_CAPITAL, 0x3A, false},
    {VK_NUMLOCK, 0x45, true},    {VK_SCROLL, 0x46, false},     {VK_PAUSE, 0x45, false},
    {VK_SNAPSHOT, 0x37, true},   {VK_HOME, 0x47, true},        {VK_UP, 0x48, true},
    {VK_PRIOR, 0x49, true},      {VK_LEFT, 0x4B, true},        {VK_RIGHT, 0x4D, true},
    {VK_END, 0x4F, true},        {VK_DOWN, 0x50, true},        {VK_NEXT, 0x51, true},
    {VK_INSERT, 0x52, true},     {VK_DELETE, 0x53, true},      {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true},       {VK_APPS, 0x5D, true},        {VK_MULTIPLY, 0x37, false},
    {VK_SUBTRACT, 0x4A, false},  {VK_ADD, 0x4E, false},        {VK_DECIMAL, 0x53, false},
    {VK_DIVIDE, 0x35, true},     {VK_OEM_MINUS, 0x0C, false},  {VK_OEM_PLUS, 0x0D, false},
    {VK_OEM_4, 0x1A, false},     {VK_OEM_6, 0x1B, false},      {VK_OEM_1, 0x27, false},
    {VK_OEM_7, 0x28, false},     {VK_OEM_3, 0x29, false},      {VK_OEM_5, 0x2B, false},
    {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    {VK_OEM_102, 0x56, false},   {VK_F11, 0x57, false},        {VK_F12, 0x58, false},
    {VK_HANGUL, 0x72, false},    {VK_HANJA, 0x71, false},
};
// Set-1 codes of the letters A..Z and of the number pad 0..9.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                  0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                  0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr uint8_t kPad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
} // namespace

// A key number outside the table reads as up and untoggled. The cast keeps the bits, so a held key
// comes back negative.
int16_t KeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    if (const KeySnapshot* keys = t_dispatchedKeys)
        return static_cast<int16_t>(keys->keys[static_cast<size_t>(vk)]);
    return static_cast<int16_t>(LiveKey(vk));
}

int16_t AsyncKeyState(int vk) {
    if (vk < 0 || vk > 255)
        return 0;
    return static_cast<int16_t>(LiveKey(vk));
}

void ResetKeyStates() {
    for (auto& k : g_keys)
        k.store(0);
    // Without this step the next TakeKeySnapshot would hand out the copy made before the reset.
    ++g_keysGeneration;
}

std::shared_ptr<const KeySnapshot> TakeKeySnapshot() {
    static std::mutex lock;
    static std::shared_ptr<const KeySnapshot> last;
    static uint64_t lastGeneration = 0;
    std::lock_guard<std::mutex> g(lock);
    // Read before the keys are copied: a change that lands during the copy leaves an older number
    // in lastGeneration, so the next call copies again.
    const uint64_t generation = g_keysGeneration.load();
    if (!last || lastGeneration != generation) {
        auto keys = std::make_shared<KeySnapshot>();
        for (size_t i = 0; i < keys->keys.size(); ++i)
            keys->keys[i] = g_keys[i].load(std::memory_order_relaxed);
        // Replaces the shared pointer, not the old snapshot's contents, so messages already queued
        // keep the keys they were made with.
        last = std::move(keys);
        lastGeneration = generation;
    }
    return last;
}

// Null keys leave the pointer alone, so a message sent from inside an input handler still shows
// the outer message's keys. Only a raw pointer is kept: the snapshot must outlive the scope, and
// scopes must nest.
ScopedDispatchedKeys::ScopedDispatchedKeys(const KeySnapshot* keys) : m_previous(t_dispatchedKeys) {
    if (keys)
        t_dispatchedKeys = keys;
}

ScopedDispatchedKeys::~ScopedDispatchedKeys() { t_dispatchedKeys = m_previous; }

// Used by the window's input translation.
void SetKeyDown(int vk, bool down) {
    if (vk < 0 || vk > 255)
        return;
    auto& k = g_keys[static_cast<size_t>(vk)];
    // From 0x0000 a press gives 0x8001, the release 0x0001 and the next press 0x8000. A repeated
    // press finds 0x8000 set and leaves the toggle bit as it is. Load and store are separate
    // steps, which relies on a single writing thread.
    uint16_t v = k.load();
    bool was = (v & 0x8000) != 0;
    if (down) {
        if (!was)
            v ^= 1; // each fresh press flips the toggle bit
        v |= 0x8000;
    } else {
        v &= ~0x8000;
    }
    k.store(v);
    ++g_keysGeneration;
}

void ReleaseAllKeys() {
    // Keeps bit 0, so Caps Lock and the other toggles survive, unlike in ResetKeyStates.
    for (auto& k : g_keys)
        k.store(k.load() & 1);
    ++g_keysGeneration;
}

int ScanCodeOf(int vk, bool* extended) {
    if (extended)
        *extended = false;
    if (vk >= 'A' && vk <= 'Z')
        return kLetters[vk - 'A'];
    if (vk >= '1' && vk <= '9')
        return 0x02 + (vk - '1');
    if (vk == '0')
        return 0x0B;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return kPad[vk - VK_NUMPAD0];
    // The run ends at F10 with 0x44; F11 and F12 do not continue it and come from the table.
    if (vk >= VK_F1 && vk <= VK_F10)
        return 0x3B + (vk - VK_F1);
    for (const auto& e : kScanCodes) {
        if (e.vk == vk) {
            if (extended)
                *extended = e.extended;
            return e.scan;
        }
    }
    return 0;
}

int VirtualKeyOfScanCode(int scan) {
    if (scan <= 0)
        return 0;
    // Letters and digits first: they are what a processing key mostly hides.
    for (int vk : {'A', '0'})
        for (int k = vk; k < vk + (vk == 'A' ? 26 : 10); ++k)
            if (ScanCodeOf(k) == scan)
                return k;
    // The main block before the keys that share its codes on the extended block (slash and the
    // number pad's divide).
    for (bool extendedPass : {false, true})
        for (int vk = 1; vk < 256; ++vk) {
            bool extended = false;
            // The generic modifiers have lower numbers than the sided keys with the same codes and
            // would be found first; skipping them makes 0x1D give VK_LCONTROL.
            if (vk != VK_CONTROL && vk != VK_SHIFT && vk != VK_MENU && ScanCodeOf(vk, &extended) == scan &&
                extended == extendedPass)
                return vk;
        }
    return 0;
}

} // namespace plat

/*
 * Parses action files into actions, motions and clips, and answers lookups on the result. Load
 * opens the file, derives the sprite's name and reports errors in message boxes, while
 * LoadFromMemory does the parsing and returns its reason as text. The version in the header
 * decides which fields exist, so each version test must match the bytes that version stores. A
 * refused file leaves no actions, events or delays behind. Lookups with an index out of range
 * return a default instead of failing.
 */
#include "res/ActRes.h"

#include "file/ErrorBox.h"
#include "file/File.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The getters return references, so their fallback values need static lifetime; a temporary would
// dangle.
const CSprClip kDefaultClip{};
const std::vector<CMotion> kEmptyAction;
const CMotion kEmptyMotion{};
const std::string kEmptyText;

// Bounded cursor over the file's bytes. A read that does not fit returns false and changes neither
// the position nor the target, so a caller that ignores the result keeps its default value.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    // Compares with the bytes left instead of adding n to pos, which could wrap for a large n. The
    // subtraction cannot wrap because pos never passes size.
    bool Has(size_t n) const { return n <= size - pos; }
    bool I32(int32_t& v) {
        if (!Has(4))
            return false;
        uint32_t u;
        std::memcpy(&u, data + pos, 4);
        v = static_cast<int32_t>(u);
        pos += 4;
        return true;
    }
    bool U32(uint32_t& v) {
        int32_t s;
        if (!I32(s))
            return false;
        v = static_cast<uint32_t>(s);
        return true;
    }
    bool F32(float& v) {
        if (!Has(4))
            return false;
        std::memcpy(&v, data + pos, 4);
        pos += 4;
        return true;
    }
    bool Bytes(void* out, size_t n) {
        if (!Has(n))
            return false;
        std::memcpy(out, data + pos, n);
        pos += n;
        return true;
    }
};

void ErrorBox(const std::string& text) { FileErrorBox(text, plat::MB_ICONERROR); }

// Bytes per clip, which must equal what the clip loop in LoadFromMemory consumes. Four integers
// make 16; colour, zoom, angle and type bring it to 32; a second zoom makes 36; a stored width and
// height make 44.
size_t ClipRecordSize(uint16_t version) {
    if (version < 0x200)
        return 16;
    if (version <= 0x203)
        return 32;
    if (version == 0x204)
        return 36;
    return 44;
}

} // namespace

const CSprClip& CMotion::GetClip(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_sprClips.size())
        return kDefaultClip;
    return m_sprClips[static_cast<size_t>(index)];
}

void CActRes::Reset() {
    m_actions.clear();
    m_events.clear();
}

const std::vector<CMotion>& CActRes::GetAction(int action) const {
    if (action < 0 || static_cast<size_t>(action) >= m_actions.size())
        return kEmptyAction;
    return m_actions[static_cast<size_t>(action)];
}

const CMotion& CActRes::GetMotion(int action, int motion) const {
    const std::vector<CMotion>& a = GetAction(action);
    if (motion >= 0 && static_cast<size_t>(motion) < a.size())
        return a[static_cast<size_t>(motion)];
    // A motion past the end falls back to the first one: motion 5 of an action with three motions
    // gives motion 0. The empty motion is returned only for an action without motions.
    return a.empty() ? kEmptyMotion : a.front();
}

int CActRes::GetMotionCount(int action) const {
    // At least 1 even for an empty or unknown action, so callers may divide by it; GetMotion then
    // supplies the empty motion.
    return std::max<int>(1, static_cast<int>(GetAction(action).size()));
}

float CActRes::GetDelay(int action) const {
    if (action < 0 || static_cast<size_t>(action) >= m_delays.size())
        return 4.0f;
    return m_delays[static_cast<size_t>(action)];
}

const std::string& CActRes::GetEventName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_events.size())
        return kEmptyText;
    return m_events[static_cast<size_t>(index)];
}

namespace {
// A zoom of 0 or a result outside the integers keeps the stored offset.
void Adjust(int& v, int size, float zoom) {
    // Half the size, rounded up: 33 gives 17.
    const float half = static_cast<float>(size / 2 + size % 2);
    // Equals v / zoom - half, an offset in unscaled image pixels. With v 10, size 33 and zoom 2 it
    // is (10 - 34) / 2 = -12.
    const float r = (static_cast<float>(v) - half * zoom) / zoom;
    // Converting a float outside the range of int is undefined, so the range is tested before the
    // cast.
    if (std::isfinite(r) && r > -2147483648.0f && r < 2147483648.0f)
        v = static_cast<int>(r);
}
} // namespace

void CActRes::AdjustClipOffset(CSprClip& clip, int w, int h) {
    Adjust(clip.x, w, clip.zoomx);
    Adjust(clip.y, h, clip.zoomy);
}

bool CActRes::Load(const char* fName) {
    CFile file;
    if (!fName || !file.Open(fName, CFile::MODE_READ)) {
        ErrorBox(std::string("Cannot find File : ") + (fName ? fName : ""));
        return false;
    }
    std::string sprName;
    // Replaces the last four characters, whatever they are: "a.act" gives "a.spr". A shorter name
    // leaves sprName empty, and no sprite is then looked up.
    const size_t len = std::strlen(fName);
    if (len >= 4)
        sprName = std::string(fName, len - 4) + ".spr";
    std::string why;
    if (LoadFromMemory(file.GetBuf(), file.GetLength(), sprName, &why))
        return true;
    // The reason is compared as text, so these strings must stay equal to those passed to fail in
    // LoadFromMemory; otherwise the error is reported as a damaged file.
    if (why == "Illegal file format") {
        ErrorBox(why);
        ErrorBox(fName);
    } else if (why == "Unsupported Version. Content may be corrupted") {
        ErrorBox(why);
    } else {
        ErrorBox(std::string("Act :: Damaged File : ") + fName + " (" + why + ")");
    }
    return false;
}

bool CActRes::LoadFromMemory(const uint8_t* data, size_t size, const std::string& sprName, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why)
            *why = reason;
        Reset();
        // Reset leaves the delays alone, so they are cleared separately here.
        m_delays.clear();
        return false;
    };
    Reader in{data, data ? size : 0};
    uint8_t header[16];
    // The file must begin with the letters "AC", which read low byte first give 0x4341. Of the 16
    // header bytes the first six are used: signature, version and action count.
    if (!in.Bytes(header, sizeof(header)) || (header[0] | header[1] << 8) != 0x4341)
        return fail("Illegal file format");
    const uint16_t version = static_cast<uint16_t>(header[2] | header[3] << 8);
    const int actionCount = header[4] | header[5] << 8;
    if (version > 0x205)
        return fail("Unsupported Version. Content may be corrupted");
    Reset();
    m_version = version;
    // The count is a 16-bit value, so at most 65535 empty actions are allocated before any more
    // data is checked.
    m_actions.assign(static_cast<size_t>(actionCount), {});
    m_delays.assign(static_cast<size_t>(actionCount), 4.0f);

    CSprRes* spr = nullptr;
    // The sprite is fetched when the first clip needs its size. The flag keeps a failed lookup
    // from being repeated for each later clip.
    bool sprTried = false;
    const size_t clipSize = ClipRecordSize(version);

    for (auto& action : m_actions) {
        int32_t motionCount = 0;
        if (!in.I32(motionCount))
            return fail("motion count cut short");
        if (motionCount <= 0)
            continue;
        // Each motion takes at least its two ranges and its clip count.
        if (static_cast<size_t>(motionCount) > (in.size - in.pos) / 36)
            return fail("motion count larger than the file");
        action.resize(static_cast<size_t>(motionCount));
        for (CMotion& m : action) {
            int32_t n = 0;
            for (int& v : m.range1)
                in.I32(v);
            for (int& v : m.range2)
                in.I32(v);
            if (!in.I32(n))
                return fail("motion cut short");
            // Dividing the bytes left avoids the overflow that n * clipSize could cause. Once this
            // passes, all n records are known to fit, which is why the reads in the clip loop go
            // unchecked.
            if (n < 0 || static_cast<size_t>(n) > (in.size - in.pos) / clipSize)
                return fail("clip count does not fit the file");
            m.m_numClips = n;
            m.m_eventId = -1;
            m.m_sprClips.assign(static_cast<size_t>(std::min(n, kMaxClips)), CSprClip{});
            // Takes the stored count, not the capped one: a motion of 1500 clips gives 1500 here
            // while its list holds 1000.
            m_maxClipCount = std::max(m_maxClipCount, n);
            for (int i = 0; i < n; ++i) {
                CSprClip c;
                int32_t stored[2] = {0, 0};
                in.I32(c.x);
                in.I32(c.y);
                in.I32(c.sprIndex);
                in.U32(c.flags);
                if (version >= 0x200) {
                    uint8_t rgba[4] = {255, 255, 255, 255};
                    in.Bytes(rgba, 4);
                    c.r = rgba[0];
                    c.g = rgba[1];
                    c.b = rgba[2];
                    c.a = rgba[3];
                    in.F32(c.zoomx);
                    // Earlier versions store a single zoom for both axes.
                    if (version >= 0x204)
                        in.F32(c.zoomy);
                    else
                        c.zoomy = c.zoomx;
                    in.I32(c.angle);
                    in.I32(c.clipType);
                    if (version >= 0x205) {
                        in.I32(stored[0]);
                        in.I32(stored[1]);
                    }
                }
                // An index of -1 names no image, so there is no size to adjust by.
                if (version >= 0x200 && c.sprIndex != -1) {
                    if (version >= 0x205) {
                        AdjustClipOffset(c, stored[0], stored[1]);
                    } else {
                        if (!sprTried && !sprName.empty()) {
                            sprTried = true;
                            // The cast yields null when the resource is missing or is not a
                            // sprite; the offsets then stay as stored.
                            spr = dynamic_cast<CSprRes*>(InstanceCResMgr().Get(sprName.c_str()));
                        }
                        if (const CSprImage* img = spr ? spr->GetImage(c.clipType, c.sprIndex) : nullptr)
                            AdjustClipOffset(c, img->FullWidth(), img->FullHeight());
                    }
                }
                // Records past the list's limit are read and dropped.
                if (i < kMaxClips)
                    m.m_sprClips[static_cast<size_t>(i)] = c;
            }
            if (version >= 0x200) {
                int32_t ev = -1;
                if (!in.I32(ev))
                    return fail("event index cut short");
                // Version 0x200 stores an index but no event names, which begin with 0x201, so the
                // index is read to keep the position and then dropped.
                m.m_eventId = version == 0x200 ? -1 : ev;
            }
            if (version >= 0x203) {
                int32_t count = 0;
                if (!in.I32(count))
                    return fail("attach point count cut short");
                // Each attach point takes four integers, 16 bytes, the first of which is not kept.
                if (count < 0 || static_cast<size_t>(count) > (in.size - in.pos) / 16)
                    return fail("attach point count does not fit the file");
                m.m_numAttachPoints = count;
                m.m_attachInfo.resize(static_cast<size_t>(count));
                for (CAttachPoint& p : m.m_attachInfo) {
                    int32_t reserved;
                    in.I32(reserved);
                    in.I32(p.x);
                    in.I32(p.y);
                    in.I32(p.attr);
                }
            }
        }
    }
    if (version >= 0x201) {
        int32_t k = 0;
        if (!in.I32(k))
            return fail("event name count cut short");
        if (k < 0 || static_cast<size_t>(k) > (in.size - in.pos) / 40)
            return fail("event name count does not fit the file");
        m_events.reserve(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            // The extra byte ends a name that fills all 40 bytes; a shorter name stops at its
            // first zero.
            char name[41] = {};
            in.Bytes(name, 40);
            m_events.emplace_back(name);
        }
    }
    if (version >= 0x202) {
        // Checked once for all actions, so a file cut short here is refused instead of mixing
        // stored delays with the default 4.0.
        if (!in.Has(static_cast<size_t>(actionCount) * 4))
            return fail("delays cut short");
        for (float& d : m_delays)
            in.F32(d);
    }
    return true;
}

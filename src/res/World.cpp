/*
 * Parses the bytes of a map description into the fields of C3dWorldRes, strictly in file order,
 * because the version read first decides which later fields exist. Load opens the file and hands
 * its bytes to LoadFromBuffer, which drops the old lists, reads the header, derives the light
 * direction, then reads the object records and, for version 2.1, the stored quad tree. The stream
 * remembers a read past the end, so Ok() is tested after groups of reads instead of after each
 * one. Failures inside LoadFromBuffer leave through Fail; a success ends by passing the light
 * colours to g_worldLightHook.
 */
#include "res/World.h"

#include "3dlib/Matrix.h"
#include "file/ErrorBox.h"
#include "file/File.h"
#include "res/ModelStream.h"

#include <cstring>

C3dWorldRes::C3dWorldRes() = default;
C3dWorldRes::C3dWorldRes(const char* ext, const char* folder) : CRes(ext, folder) {}

// Drops the lists and the tree only. Header values and m_error stay, so after a failed load they
// can still come from an earlier or partly read file.
void C3dWorldRes::Reset() {
    m_objects.clear();
    m_particles.clear();
    m_sounds.clear();
    m_calcNode.reset();
}

bool C3dWorldRes::Fail(const char* fName, const char* why) {
    Reset();
    return FailResLoad(m_error, fName, why);
}

bool C3dWorldRes::Load(const char* fName) {
    CFile file;
    if (!file.Open(fName, CFile::MODE_READ)) {
        Reset();
        return false;
    }
    return LoadFromBuffer(fName, file.GetBuf(), static_cast<int>(file.GetLength()));
}

bool C3dWorldRes::LoadFromBuffer(const char* fName, const unsigned char* buffer, int size) {
    Reset();
    m_error.clear();
    // A negative size cast to size_t would become huge, so it is taken as an empty buffer.
    CResStream in(buffer, size > 0 ? static_cast<size_t>(size) : 0);
    const unsigned char* sig = in.Take(4);
    if (!sig || std::memcmp(sig, "GRSW", 4) != 0) {
        FileErrorBox("Invalid Format", plat::MB_OK);
        return Fail(fName, "bad signature");
    }
    const uint8_t major = in.U8(), minor = in.U8();
    const bool accepted = major == 0 || major == 1 || (major == 2 && minor <= 1);
    if (!in.Ok() || !accepted) {
        FileErrorBox("C3dWorldRes :: Unsupported Version", plat::MB_OK);
        return Fail(fName, "unsupported version");
    }
    // From() compares these members, so they must be set before the first version-dependent read.
    // Versions order as 0x0109 for 1.9 and 0x0201 for 2.1.
    m_verMajor = major;
    m_verMinor = minor;

    in.Skip(40);
    m_gndFile = in.Name(40);
    m_attrFile = From(1, 4) ? in.Name(40) : std::string();
    m_scrFile = in.Name(40);
    // Maps older than 1.3 carry no water level; they get the plane at height 0.
    m_waterLevel = From(1, 3) ? in.F32() : 0.0f;
    // The else branches here and below assign the defaults again because the object may be
    // reloaded: an older map must not inherit values from a newer one.
    if (From(1, 8)) {
        m_waterType = in.I32();
        m_waveHeight = in.F32();
        m_waveSpeed = in.F32();
        m_wavePitch = in.F32();
    } else {
        m_waterType = 0;
        m_waveHeight = 1.0f;
        m_waveSpeed = 2.0f;
        m_wavePitch = 50.0f;
    }
    m_waterAnimSpeed = From(1, 9) ? in.I32() : 3;
    if (From(1, 5)) {
        m_lightLongitude = in.I32();
        m_lightLatitude = in.I32();
        m_diffuseCol = in.Vec3<vector3d>();
        m_ambientCol = in.Vec3<vector3d>();
    } else {
        m_lightLongitude = 45;
        m_lightLatitude = 45;
        m_diffuseCol = {1.0f, 1.0f, 1.0f};
        m_ambientCol = {0.3f, 0.3f, 0.3f};
    }
    // Files from 1.7 on have four extra bytes ahead of the bounds; a 1.6 file goes straight to the
    // bounds.
    if (From(1, 7))
        in.Skip(4);
    if (From(1, 6)) {
        m_groundTop = in.I32();
        m_groundBottom = in.I32();
        m_groundLeft = in.I32();
        m_groundRight = in.I32();
    } else {
        m_groundTop = -500;
        m_groundBottom = 500;
        m_groundLeft = -500;
        m_groundRight = 500;
    }
    const int32_t count = in.I32();
    // Covers the header reads since the version test, and must come before count is relied on.
    if (!in.Ok())
        return Fail(fName, "truncated header");
    if (count < 0)
        return Fail(fName, "negative object count");

    CMatrix m;
    m.MakeXRotation(m_lightLatitude / 180.0f * 3.141592f);
    m.RotateY(m_lightLongitude / 180.0f * 3.141592f);
    // This is the up vector (0, 1, 0) turned by latitude about x, then by longitude about y. At 45
    // and 45 degrees its components are 0.5, 0.707 and 0.5 in size.
    m_lightDir = {m.m10 + m.t0, m.m11 + m.t1, m.m12 + m.t2};

    // Each object takes at least its four type bytes, so the data bounds the loop whatever the
    // count says. Records that the data ends inside are dropped and the load fails.
    for (int32_t i = 0; i < count; ++i) {
        if (!in.Fits(1, 4))
            return Fail(fName, "object count runs past the end of the file");
        const int32_t type = in.I32();
        switch (type) {
        case 1: {
            auto o = std::make_unique<C3dWorldModelInfo>();
            if (From(1, 3)) {
                o->name = in.Name(40);
                o->animType = in.I32();
                o->animSpeed = in.F32();
                o->blockType = in.I32();
                // The negated range also catches NaN, for which both comparisons are false. Speeds
                // of 0, -2 or 150 become 1, while 100 is kept.
                if (!(o->animSpeed > 0.0f && o->animSpeed <= 100.0f))
                    o->animSpeed = 1.0f;
            }
            o->modelName = in.Name(80);
            o->nodeName = in.Name(80);
            o->pos = in.Vec3<vector3d>();
            o->rot = in.Vec3<vector3d>();
            o->scale = in.Vec3<vector3d>();
            if (!in.Ok())
                return Fail(fName, "truncated model object");
            m_objects.push_back(std::move(o));
            break;
        }
        case 2:
            // The body is not kept, but must be stepped over so that the next type is read from
            // the right place.
            in.Skip(108);
            break;
        case 3: {
            auto s = std::make_unique<C3dWorldSoundInfo>();
            s->name = in.Name(80);
            s->waveName = in.Name(80);
            s->pos = in.Vec3<vector3d>();
            s->vol = in.F32();
            s->width = in.I32();
            s->height = in.I32();
            s->range = in.F32();
            s->cycle = From(2, 0) ? in.F32() : 4.0f;
            if (!in.Ok())
                return Fail(fName, "truncated sound object");
            m_sounds.push_back(std::move(s));
            break;
        }
        case 4: {
            auto e = std::make_unique<C3dWorldEffectInfo>();
            e->name = in.Name(80);
            e->pos = in.Vec3<vector3d>();
            e->type = in.I32();
            e->emitSpeed = in.F32();
            in.Floats(e->param, 4);
            if (!in.Ok())
                return Fail(fName, "truncated effect object");
            m_particles.push_back(std::move(e));
            break;
        }
        default:
            break;
        }
        // Needed for type 2, whose skip may pass the end; types 1, 3 and 4 test before storing
        // their record.
        if (!in.Ok())
            return Fail(fName, "truncated object");
    }

    if (major == 2 && minor == 1) {
        // The whole tree needs 1365 * 48 = 65520 bytes. Testing that first means the reads below
        // cannot run out halfway.
        if (!in.Fits(CModelTreeNode::kNodeCount, CModelTreeNode::kNodeBytes))
            return Fail(fName, "quad tree runs past the end of the file");
        m_calcNode = std::make_unique<CModelTreeNode>();
        // ReadBounds only fills nodes that exist, so the tree is built first; the bounds worked
        // out here are then overwritten from the file.
        m_calcNode->Subdivide(0);
        m_calcNode->ReadBounds(in, 0);
    }

    if (g_worldLightHook) {
        // These arrays live only for the call, so the hook must copy what it wants to keep.
        const float diffuse[3] = {m_diffuseCol.x, m_diffuseCol.y, m_diffuseCol.z};
        const float ambient[3] = {m_ambientCol.x, m_ambientCol.y, m_ambientCol.z};
        g_worldLightHook(diffuse, ambient);
    }
    return true;
}

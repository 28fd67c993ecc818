// Cell attributes, grounds, worlds, static models and effect animations through the client's
// map and model readers.
#include "3dlib/Texture.h"
#include "InspectCommon.h"
#include "platform/text/Codepage.h"
#include "platform/window/MessageBox.h"
#include "res/Attr.h"
#include "res/EZeffect.h"
#include "res/Gnd.h"
#include "res/Model.h"
#include "res/World.h"

#include <cstring>

namespace inspect {
namespace {

/// The readers' boxes ("Invalid Format", "Unsupported Version") become the reason of a refusal
/// instead of a window.
class ScopedBoxes {
  public:
    // The handler captures this object, so the object must stay in place until its destructor
    // removes the handler. Several boxes in one load are joined in order: "A" then "B" gives "A;
    // B". Returning 1 answers the box at once, so the reader carries on without waiting for a
    // user.
    ScopedBoxes() {
        plat::SetMessageBoxHandler([this](const std::string&, const std::string& text, unsigned) {
            if (!m_text.empty())
                m_text += "; ";
            m_text += plat::codepage::ToUtf8(text);
            return 1;
        });
    }
    // Clears the handler instead of restoring an earlier one, so two of these must not be alive at
    // the same time: the inner one would leave the outer one without its handler.
    ~ScopedBoxes() { plat::SetMessageBoxHandler(nullptr); }
    /// The reader's own reason, then what its boxes said.
    std::string Reason(const std::string& readerError) const {
        // With error "bad header" and box text "Invalid Format" the result is "bad header (Invalid
        // Format)". If only one of the two is set, that one is returned alone, and if both are
        // empty the result is empty.
        if (m_text.empty())
            return readerError;
        return readerError.empty() ? m_text : readerError + " (" + m_text + ")";
    }

  private:
    // Box texts gathered so far, already in UTF-8; stays empty when the load raised no box.
    std::string m_text;
};

// Writes a bare array without a key, so inside an object the caller must call Key first. A count
// of zero gives an empty array.
void Floats(JsonOut& json, const float* v, size_t n) {
    json.BeginArray();
    for (size_t i = 0; i < n; ++i)
        json.Float(v[i]);
    json.EndArray();
}
void Vec(JsonOut& json, const vector3d& v) {
    // The components are copied into a local array in x, y, z order, so the output does not depend
    // on how vector3d is laid out in memory.
    const float f[3] = {v.x, v.y, v.z};
    Floats(json, f, 3);
}
void VecMember(JsonOut& json, std::string_view key, const vector3d& v) {
    json.Key(key);
    Vec(json, v);
}
// Joins the numbers without padding: 1 and 4 give "1.4", 1 and 10 give "1.10". The result is
// therefore a label, not a decimal number to compare.
std::string Version(int major, int minor) { return std::to_string(major) + "." + std::to_string(minor); }

/// An array of names, each {"name", "nameHex" when not plain ASCII}.
template <class Names> void NameList(JsonOut& json, std::string_view key, const Names& names) {
    json.Key(key);
    json.BeginArray();
    // Names are written in container order and empty ones are kept, so a position in the array is
    // still the position in the source list.
    for (const std::string& n : names) {
        json.BeginObject();
        Text(json, "name", n);
        json.EndObject();
    }
    json.EndArray();
}

// Shared load step for the map and model readers. It needs a resource type with LoadFromBuffer and
// LastError, and fills error only on failure. TooLarge has to be asked first, because the byte
// count is narrowed to int here.
template <class Res> bool Load(Res& res, const Input& in, std::string& error) {
    // Must exist before the load starts, so that boxes raised while reading are caught, and must
    // still be alive when Reason is called below.
    ScopedBoxes boxes;
    if (res.LoadFromBuffer(in.name.c_str(), in.bytes.data(), static_cast<int>(in.bytes.size())))
        return true;
    error = boxes.Reason(res.LastError());
    return false;
}

// True means refuse, with error set, which is why callers test it before Load in one condition. A
// size of 2147483647 bytes still passes; one byte more is refused.
bool TooLarge(const Input& in, std::string& error) {
    // The readers take an int size, as the client's resource slot does.
    if (in.bytes.size() <= 0x7FFFFFFF)
        return false;
    error = "the file is larger than 2 GiB";
    return true;
}

} // namespace

// The Doc is created only after the load has succeeded, so a refusal returns false with the reason
// in error and nothing written to out here. The other printers in this file keep the same order.
bool PrintAttr(const Input& in, const Options&, std::string& out, std::string& error) {
    C3dAttr attr;
    if (TooLarge(in, error) || !Load(attr, in, error))
        return false;
    Doc doc(out, in, "cellAttributes");
    JsonOut& json = doc.Accept();
    json.Member("width", attr.m_width);
    json.Member("height", attr.m_height);
    json.Member("zoom", attr.m_zoom);
    // Cells row by row: the four corner heights, then the type.
    json.Key("cells");
    json.BeginArray();
    // The array is flat, with no nesting per row, so a consumer needs the width to find a cell:
    // with width 4, column 1 of row 2 is entry 2 * 4 + 1 = 9.
    for (int row = 0; row < attr.m_height; ++row)
        for (int column = 0; column < attr.m_width; ++column) {
            // GetCell takes the column first, then the row. Its result is dereferenced directly,
            // so both must stay inside the width and height used as loop bounds.
            const CAttrCell& c = *attr.GetCell(column, row);
            json.BeginArray();
            // The four heights keep the order h1 to h4. The type follows as the fifth element,
            // written as an integer and not as a float.
            for (float h : {c.h1, c.h2, c.h3, c.h4})
                json.Float(h);
            json.Int(c.type);
            json.EndArray();
        }
    json.EndArray();
    return true;
}

bool PrintGround(const Input& in, const Options&, std::string& out, std::string& error) {
    CGndRes gnd;
    if (TooLarge(in, error) || !Load(gnd, in, error))
        return false;
    Doc doc(out, in, "ground");
    JsonOut& json = doc.Accept();
    json.Member("version", Version(gnd.m_verMajor, gnd.m_verMinor));
    json.Member("width", gnd.GetWidth());
    json.Member("height", gnd.GetHeight());
    json.Member("zoom", gnd.GetZoom());
    // The ground hands out names one index at a time, while NameList needs something it can
    // iterate, so the names are collected first. Their order is the index order of the ground's
    // own table.
    std::vector<std::string> names;
    for (int i = 0; i < gnd.GetTextureCount(); ++i)
        names.push_back(gnd.GetTextureName(i));
    NameList(json, "textures", names);
    // Light maps as the ground build gets them: 8 x 8 texels, intensities then RGB triples.
    json.Member("lightmapWidth", 8);
    json.Member("lightmapHeight", 8);
    json.Key("lightmaps");
    json.BeginArray();
    for (int i = 0; i < gnd.GetLightmapCount(); ++i) {
        // Holds one whole light map: 64 intensity bytes plus 64 * 3 = 192 colour bytes make 256.
        // The offsets and lengths passed to Hex below must add up to this size.
        uint8_t map[256];
        gnd.GetLightmap(i, map);
        json.BeginObject();
        json.Member("intensity", Hex(map, 64));
        // Colour starts right after the intensities. Texel n has its triple at 64 + 3 * n, so
        // texel 63 ends at byte 255, the last one in the buffer.
        json.Member("rgb", Hex(map + 64, 192));
        json.EndObject();
    }
    json.EndArray();
    json.Key("surfaces");
    json.BeginArray();
    // Surfaces are written in index order without gaps, because the cubes further down refer to
    // them by index.
    for (int i = 0; i < gnd.GetSurfaceCount(); ++i) {
        CGndSurface s;
        gnd.GetSurface(i, s);
        json.BeginObject();
        json.Key("u");
        // Four u values, then four v values in a separate array; entry n of both arrays belongs to
        // the same corner.
        Floats(json, s.u, 4);
        json.Key("v");
        Floats(json, s.v, 4);
        // The casts pick the number form: the texture index is written as a signed value, the
        // light map index as an unsigned one.
        json.Member("texture", int(s.textureId));
        json.Member("lightmap", unsigned(s.lightmapId));
        // Byte 3 becomes the top byte and byte 0 the lowest, so bytes 10 20 30 FF (hex) become
        // 0xFF302010. The casts come before the shifts so that moving byte 3 up by 24 bits is done
        // in unsigned arithmetic.
        const uint32_t argb =
            uint32_t(s.color[3]) << 24 | uint32_t(s.color[2]) << 16 | uint32_t(s.color[1]) << 8 | s.color[0];
        json.Member("color", ArgbHex(&argb, 1));
        json.EndObject();
    }
    json.EndArray();
    // Cubes row by row: four corner heights, then the top, front and right surface indices.
    json.Key("cubes");
    json.BeginArray();
    // Same flat layout as the cell list of PrintAttr: the entry number is row * width + column.
    for (int row = 0; row < gnd.GetHeight(); ++row)
        for (int column = 0; column < gnd.GetWidth(); ++column) {
            CGndCell c;
            // GetCell fills a local copy here, with the column before the row. Swapping them would
            // go wrong on any map that is not square.
            gnd.GetCell(column, row, c);
            json.BeginArray();
            for (float h : c.h)
                json.Float(h);
            // The three indices follow the four heights, so they are elements 4, 5 and 6 of each
            // entry, counted from 0.
            json.Int(c.topSurfaceId);
            json.Int(c.frontSurfaceId);
            json.Int(c.rightSurfaceId);
            json.EndArray();
        }
    json.EndArray();
    return true;
}

namespace {

// Pre-order, as the file stores the tree: maximum, minimum, third triple, centre.
template <class Node> void QuadNodes(JsonOut& json, const Node& node) {
    // Each node becomes one array of four vectors, and children follow it as siblings, not nested
    // inside it. A root with children A and C, where A has a child B, comes out as root, A, B, C.
    // The caller has to open the surrounding array.
    json.BeginArray();
    Vec(json, node.m_max);
    Vec(json, node.m_min);
    Vec(json, node.m_halfSize);
    Vec(json, node.m_centre);
    json.EndArray();
    // Empty child slots are skipped without a placeholder, so the output does not show which slot
    // a child sat in. The recursion goes as deep as the tree.
    for (const auto& child : node.m_children)
        if (child)
            QuadNodes(json, *child);
}

} // namespace

// Follows the same load-then-write order as the other printers, then walks the world from its
// header values through the object lists to the quad tree.
bool PrintWorld(const Input& in, const Options&, std::string& out, std::string& error) {
    C3dWorldRes world;
    if (TooLarge(in, error) || !Load(world, in, error))
        return false;
    Doc doc(out, in, "world");
    JsonOut& json = doc.Accept();
    json.Member("version", Version(world.m_verMajor, world.m_verMinor));
    // These three are file names taken from the world as text; the files themselves are not opened
    // here.
    Text(json, "ground", world.m_gndFile);
    Text(json, "attributes", world.m_attrFile);
    Text(json, "script", world.m_scrFile);
    json.Key("water");
    json.BeginObject();
    json.Member("level", world.m_waterLevel);
    json.Member("type", world.m_waterType);
    json.Member("waveHeight", world.m_waveHeight);
    json.Member("waveSpeed", world.m_waveSpeed);
    json.Member("wavePitch", world.m_wavePitch);
    json.Member("animSpeed", world.m_waterAnimSpeed);
    json.EndObject();
    json.Key("light");
    json.BeginObject();
    json.Member("longitude", world.m_lightLongitude);
    json.Member("latitude", world.m_lightLatitude);
    VecMember(json, "direction", world.m_lightDir);
    VecMember(json, "diffuse", world.m_diffuseCol);
    VecMember(json, "ambient", world.m_ambientCol);
    json.EndObject();
    json.Key("groundBounds");
    json.BeginArray();
    // The array has no keys, so its order is the format: top, bottom, left, right.
    for (int v : {world.m_groundTop, world.m_groundBottom, world.m_groundLeft, world.m_groundRight})
        json.Int(v);
    json.EndArray();
    // The reader keeps models, sounds and effects in a list each (light sources are dropped).
    json.Key("models");
    json.BeginArray();
    // The list holds pointers that are dereferenced without a test, so it must contain no null
    // entries. The same goes for the sounds and effects below.
    for (const auto& m : world.m_objects) {
        json.BeginObject();
        // The three names go through Text and not Member, as file text does throughout, so that
        // names which are not plain ASCII also get their hex form.
        Text(json, "name", m->name);
        Text(json, "model", m->modelName);
        Text(json, "node", m->nodeName);
        VecMember(json, "position", m->pos);
        VecMember(json, "rotation", m->rot);
        VecMember(json, "scale", m->scale);
        json.Member("animType", m->animType);
        json.Member("animSpeed", m->animSpeed);
        json.Member("blockType", m->blockType);
        json.EndObject();
    }
    json.EndArray();
    json.Key("sounds");
    json.BeginArray();
    for (const auto& s : world.m_sounds) {
        json.BeginObject();
        Text(json, "name", s->name);
        Text(json, "wave", s->waveName);
        VecMember(json, "position", s->pos);
        json.Member("volume", s->vol);
        json.Member("width", s->width);
        json.Member("height", s->height);
        json.Member("range", s->range);
        json.Member("cycle", s->cycle);
        json.EndObject();
    }
    json.EndArray();
    json.Key("effects");
    json.BeginArray();
    for (const auto& e : world.m_particles) {
        json.BeginObject();
        Text(json, "name", e->name);
        VecMember(json, "position", e->pos);
        json.Member("type", e->type);
        json.Member("emitSpeed", e->emitSpeed);
        json.Key("param");
        // The four parameters are written unnamed and in stored order.
        Floats(json, e->param, 4);
        json.EndObject();
    }
    json.EndArray();
    // Each node: maximum corner, minimum corner, third triple, centre.
    json.Key("quadTree");
    // A world without a tree gives null, which stays distinct from an array. When there is a tree
    // the array has at least the root entry.
    if (world.m_calcNode) {
        json.BeginArray();
        QuadNodes(json, *world.m_calcNode);
        json.EndArray();
    } else {
        json.Null();
    }
    return true;
}

// Writes the model's global values first, then each node with its complete mesh and keys, then the
// volume boxes. Indices inside a node's faces count within that same node's arrays.
bool PrintModel(const Input& in, const Options&, std::string& out, std::string& error) {
    C3dModelRes model;
    if (TooLarge(in, error) || !Load(model, in, error))
        return false;
    Doc doc(out, in, "staticModel");
    JsonOut& json = doc.Accept();
    json.Member("version", Version(model.m_verMajor, model.m_verMinor));
    json.Member("animLength", model.m_numFrames);
    json.Member("shadeType", model.m_shadeType);
    json.Member("alpha", unsigned(model.m_alpha));
    // Names only; the full data of these nodes is found by name in the "nodes" array.
    NameList(json, "mainNodes", model.m_rootObjList);
    json.Key("nodes");
    json.BeginArray();
    for (const auto& node : model.m_objectList) {
        json.BeginObject();
        Text(json, "name", node->m_name);
        Text(json, "parent", node->m_parentName);
        std::vector<std::string> textures;
        // A null texture pointer becomes an empty name instead of being left out, so the textures
        // after it keep their positions: slots {a, null, c} give "a", "", "c".
        for (const CTexture* t : node->m_texture)
            textures.push_back(t ? t->m_texName : std::string());
        NameList(json, "textures", textures);
        // The rest transform; the node matrix is applied to the vertices while reading.
        VecMember(json, "position", node->m_pos);
        VecMember(json, "rotationAxis", node->m_rotAxis);
        json.Member("rotationAngle", node->m_rotAngle);
        VecMember(json, "scale", node->m_scale);
        // The mesh is bound by reference and not copied. It is dereferenced without a test, so
        // every node in the list must own a mesh.
        const auto& mesh = *node->m_mesh;
        json.Key("vertices");
        json.BeginArray();
        for (const vector3d& v : mesh.m_vert)
            Vec(json, v);
        json.EndArray();
        // Texture vertices: colour (0xAARRGGBB), u, v.
        json.Key("textureVertices");
        json.BeginArray();
        for (const texCoor& t : mesh.m_tvert) {
            json.BeginArray();
            // A count of 1 makes ArgbHex format just this entry's colour; it is a string, while u
            // and v beside it are numbers.
            json.String(ArgbHex(&t.color, 1));
            json.Float(t.u);
            json.Float(t.v);
            json.EndArray();
        }
        json.EndArray();
        // Faces in the order the reader leaves them (by texture): three vertex indices, three
        // texture vertex indices, texture, attribute, smoothing group.
        json.Key("faces");
        json.BeginArray();
        for (const face3d& f : mesh.m_face) {
            json.BeginArray();
            // Texture vertex indices are separate from vertex indices, so one vertex can carry
            // different u and v in different faces. Each entry is flat: elements 0 to 2 are
            // vertices, 3 to 5 texture vertices, then the three single values.
            for (uint16_t i : f.vertidx)
                json.Uint(i);
            for (uint16_t i : f.tvertidx)
                json.Uint(i);
            json.Uint(f.texidx);
            json.Int(f.attr);
            json.Int(f.smoothGroup);
            json.EndArray();
        }
        json.EndArray();
        json.Key("faceNormals");
        json.BeginArray();
        // Normals are written as the reader left them, and nothing is recalculated here.
        for (const vector3d& n : mesh.m_faceNormal)
            Vec(json, n);
        json.EndArray();
        // Three corner normals per face, smoothed over the faces of its group that share a vertex.
        json.Key("cornerNormals");
        json.BeginArray();
        // The list is flat and not grouped by face: ten faces give thirty entries.
        for (const vector3d& n : mesh.m_cornerNormal)
            Vec(json, n);
        json.EndArray();
        json.Key("positionKeys");
        json.BeginArray();
        // Each key is the frame number followed by x, y, z. A node without keys gives an empty
        // array, so the member is there for every node.
        for (const RsmPosKey& k : node->m_posKeyframes) {
            json.BeginArray();
            json.Int(k.frame);
            json.Float(k.px);
            json.Float(k.py);
            json.Float(k.pz);
            json.EndArray();
        }
        json.EndArray();
        json.Key("rotationKeys");
        json.BeginArray();
        for (const RsmRotKey& k : node->m_rotKeyframes) {
            json.BeginArray();
            json.Int(k.frame);
            // Quaternion order is x, y, z, w, with w last, after the frame number.
            for (float q : {k.qx, k.qy, k.qz, k.qw})
                json.Float(q);
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    // Boxes as the reader leaves them (a box of flag 0 from 1.3 on is widened by 3 in x and z).
    json.Key("volumeBoxes");
    json.BeginArray();
    // These boxes belong to the model and not to a node, so they stand outside the "nodes" array.
    for (const auto& b : model.m_volumeBoxList) {
        json.BeginObject();
        VecMember(json, "size", b->m_size);
        VecMember(json, "position", b->m_pos);
        VecMember(json, "rotation", b->m_rot);
        json.Member("flag", b->flag);
        json.EndObject();
    }
    json.EndArray();
    return true;
}

// An effect is a list of layers, and each layer has its own textures and its own keys. Both loops
// run on the counts kept in the resource, so those must match the arrays behind them.
bool PrintEffectAnimation(const Input& in, const Options&, std::string& out, std::string& error) {
    CEZeffectRes str;
    if (TooLarge(in, error) || !Load(str, in, error))
        return false;
    Doc doc(out, in, "effectAnimation");
    JsonOut& json = doc.Accept();
    // The two header words after the version: the frame count, then the frames per second.
    json.Member("frameCount", str.m_headerA);
    json.Member("framesPerSecond", str.m_headerB);
    json.Key("layers");
    json.BeginArray();
    for (int l = 0; l < str.m_layerCount; ++l) {
        const CEZeffectLayer& layer = str.m_aniLayer[l];
        json.BeginObject();
        std::vector<std::string> names;
        // Collected in index order for NameList, so that a position in "textures" equals the index
        // passed to TextureName.
        for (int t = 0; t < layer.m_texCnt; ++t)
            names.push_back(layer.TextureName(t));
        NameList(json, "textures", names);
        json.Key("keys");
        json.BeginArray();
        for (int k = 0; k < layer.m_keyCnt; ++k) {
            // The content sits at any alignment: copy the key out.
            KAC_KEYFRAME key;
            // Reading members through a misaligned pointer is undefined in C++, while memcpy
            // accepts any address. All later reads use the aligned local copy.
            std::memcpy(&key, &layer.m_keys[k], sizeof key);
            json.BeginObject();
            json.Member("frame", key.iFrame);
            json.Member("type", key.type);
            json.Key("position");
            // Position, uv and colour are separate members of the key, so they are gathered into
            // small arrays for Floats. The corner values below are arrays already and are passed
            // directly.
            const float pos[2] = {key.x, key.y};
            Floats(json, pos, 2);
            json.Key("uv");
            const float uv[4] = {key.u, key.v, key.us, key.vs};
            Floats(json, uv, 4);
            json.Key("uv2");
            const float uv2[4] = {key.u2, key.v2, key.us2, key.vs2};
            Floats(json, uv2, 4);
            json.Key("cornerX");
            // Four x values here and four y values below; entry n of both describes the same
            // corner.
            Floats(json, key.ax, 4);
            json.Key("cornerY");
            Floats(json, key.ay, 4);
            json.Member("textureFrame", key.aniFrame);
            json.Member("animType", key.anitype);
            json.Member("animSpeed", key.aniDelta);
            json.Member("angle", key.rz);
            json.Key("color");
            // The order is red, green, blue, alpha, written as floats. This differs from the
            // packed hex colours used for grounds and models.
            const float rgba[4] = {key.crR, key.crG, key.crB, key.crA};
            Floats(json, rgba, 4);
            // Blend factors and preset are written as the raw stored numbers, without translation
            // to names.
            json.Member("srcBlend", key.srcalpha);
            json.Member("destBlend", key.destalpha);
            json.Member("preset", key.mtpreset);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    return true;
}

} // namespace inspect

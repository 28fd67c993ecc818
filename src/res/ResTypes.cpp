#include "res/ActRes.h"
#include "res/AnimModel.h"
#include "res/Attr.h"
#include "res/BitmapRes.h"
#include "res/EZeffect.h"
#include "res/EmblemRes.h"
#include "res/Gnd.h"
#include "res/GrannyModelRes.h"
#include "res/ImfRes.h"
#include "res/Model.h"
#include "res/ModelDesc.h"
#include "res/PaletteRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/Wave.h"
#include "res/World.h"

// Every resource type of the client, in the order that fixes its type index: a static prototype
// of each type's class (its constructor registers it).
void RegisterResourceTypes() {
    static CActRes act("act", "sprite\\");
    static CRmaRes rma("rma", "model\\");
    static C3dAttr gat("gat", "");
    static CBitmapRes bmp("bmp", "texture\\");
    static CBitmapRes tga("tga", "texture\\");
    static CBitmapRes jpg("jpg", "texture\\");
    static CEmblemRes ebm("ebm", "..\\_tmpEmblem\\");
    static CEZeffectRes str("str", "texture\\effect\\");
    static CGndRes gnd("gnd", "");
    static CImfRes imf("imf", "imf\\");
    static C3dModelRes rsm("rsm", "model\\");
    static C3dAnimModelRes rsx("rsx", "model\\");
    static C3dGrannyModelRes gr2("gr2", "model\\3dmob\\");
    static CPaletteRes pal("pal", "palette\\");
    static CSprRes spr("spr", "sprite\\");
    static CWave wav("wav", "wav\\");
    static C3dWorldRes rsw("rsw", "");
}

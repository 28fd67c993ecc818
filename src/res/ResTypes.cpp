#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/PendingRes.h"
#include "res/ResMgr.h"
#include "res/SprRes.h"
#include "res/Wave.h"

// Every resource type of the client, in the order that fixes its type index. A type whose reader
// is not in the tree yet has a stand-in prototype that loads nothing and says so; a reader that
// lands replaces its line with a static prototype of its own class (registering constructor).
void RegisterResourceTypes() {
    static CActRes act("act", "sprite\\");
    static CPendingRes rma("rma", "model\\");
    static CPendingRes gat("gat", "");
    static CBitmapRes bmp("bmp", "texture\\");
    static CBitmapRes tga("tga", "texture\\");
    static CBitmapRes jpg("jpg", "texture\\");
    static CEmblemRes ebm("ebm", "..\\_tmpEmblem\\");
    static CPendingRes str("str", "texture\\effect\\");
    static CPendingRes gnd("gnd", "");
    static CImfRes imf("imf", "imf\\");
    static CPendingRes rsm("rsm", "model\\");
    static CPendingRes rsx("rsx", "model\\");
    static CPendingRes gr2("gr2", "model\\3dmob\\");
    static CPaletteRes pal("pal", "palette\\");
    static CSprRes spr("spr", "sprite\\");
    static CWave wav("wav", "wav\\");
    static CPendingRes rsw("rsw", "");
}

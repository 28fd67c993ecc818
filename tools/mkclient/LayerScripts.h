#pragma once
// What the character drawing asks the data scripts: the order of the headgears, whether a cape
// covers the body, and how far the small race's items move.
#include <string>

namespace mkclient {

/// The drawing questions of a dressed character, with the new layer table's switch.
inline std::string LayerScript() {
    return "-- layer order of the new layer tables\n"
           "NewLayerDir = {}\n"
           "-- Headgears draw lower (2), middle (4), then top (3), so a hat covers a mask.\n"
           "HeadgearOrder = { [2] = 10, [4] = 20, [3] = 30 }\n"
           "function GetLayerPriority(dir, layer, view) return HeadgearOrder[layer] or -1 end\n"
           "-- A cape hangs behind a character facing the camera and over one seen from behind.\n"
           "function CapeOnTop(action) local dir = action % 8 return dir >= 3 and dir <= 5 end\n"
           "function _New_DrawOnTop(robe, sex, job, action, motion) return CapeOnTop(action), 0 end\n"
           "function DrawOnTop(robe, sex, job, action, motion) return CapeOnTop(action) end\n"
           "-- The small race's heads sit lower: their items move down with them.\n"
           "function OffsetItemPos_GetOffsetForDoram(view, dir, sex) if view == 0 then return 0, 0 end "
           "return 0, 4 end\n";
}

} // namespace mkclient

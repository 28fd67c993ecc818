// The navigation manager's stand-in object (see placeholders/NavigationMgr.h).
#include "placeholders/NavigationMgr.h"

CNavigationMgr g_navigationMgr;

#pragma once
/// The edit control is built (ui/controls/UIEditCtrl.h); this header only forwards to it for the
/// files that still include it, and goes when none does.
#include "ui/controls/UIEditCtrl.h"

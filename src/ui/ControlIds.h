#pragma once
/// Control ids that many windows share: the OK, cancel, close and minimise buttons, and the check
/// box and radio button ids. A control reports its id with window message 6.

enum : int {
    kCtlOk = 161,
    kCtlCancel = 162,
    kCtlClose = 178,
    kCtlMinimise = 179,
    kCtlCheckBox = 190,
    kCtlRadio = 192,
};

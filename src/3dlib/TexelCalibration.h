#pragma once
/// What the device's texel calibration remembers: a device of one kind and render-target format
/// draws its trials once a process, and renderers made later take the answer they found.

/// How many times this process drew the texel trials.
int TexelTrialRuns();
/// Forgets the remembered answers (tests).
void ForgetTexelCalibrations();

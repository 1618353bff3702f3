// SPDX-FileCopyrightText: 2026 Repair Shift developers
// SPDX-License-Identifier: MIT
#include "hazards/IceSpikePool.h"

// The pool marker has no behaviour of its own; this file keeps one source file per class.

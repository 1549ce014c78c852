// Everything the program and the plug-ins share.
#pragma once
#include "sdk/eventlists.h"
#include "sdk/levels.h"
#include "sdk/plugin.h"
#include "sdk/procparams.h"
#include "sdk/procsset.h"
#include "sdk/requests.h"
#include "sdk/results.h"
#include "sdk/types.h"
#include "sdk/undo.h"
#include "sdk/version.h"
#include "sdk/viewdesc.h"

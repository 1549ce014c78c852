// The whole scene-data library.
#pragma once
#include "dravel/elements.h"
#include "dravel/global.h"
#include "dravel/math.h"
#include "dravel/meshbackup.h"
#include "dravel/object.h"
#include "dravel/objectset.h"
#include "dravel/plugin.h"
#include "dravel/procslist.h"
#include "dravel/splines.h"
#include "dravel/state.h"
#include "dravel/undata.h"
#include "dravel/undo.h"
#include "dravel/view.h"
#include "dravel/visual.h"
// Files, text and names.
#if __has_include("dravel/bytes.h")
#include "dravel/bytes.h"
#endif
#if __has_include("dravel/numbers.h")
#include "dravel/numbers.h"
#endif
#if __has_include("dravel/paths.h")
#include "dravel/paths.h"
#endif
#if __has_include("dravel/textfile.h")
#include "dravel/textfile.h"
#endif
#if __has_include("dravel/file.h")
#include "dravel/file.h"
#endif
#if __has_include("dravel/log.h")
#include "dravel/log.h"
#endif
#if __has_include("dravel/names.h")
#include "dravel/names.h"
#endif
#if __has_include("dravel/version.h")
#include "dravel/version.h"
#endif

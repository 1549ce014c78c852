// The multiple-export protocol: the exports a format filter serves so that
// the multiple-file export can write one file per object, group or root.
//
//   MultipleExportInfo(i)   flags of format i (ME_ bits); 0: no format i
//   MultipleExportTitle(i)  the format's title; the entry's export name is
//                           "MultipleExport" + GetValidProcName(title)
//   MultipleExportHint(i)   a description, or NULL
//   MultipleExportMask(i)   the default name mask, or NULL (optional export)
//   <entry>(target, scene, engine)   target: the file name, or with
//                           ME_OPEN_FILE an open CFile*; scene: the
//                           tObjectSet*, or with ME_PER_OBJECT in the default
//                           mode the tObject*; the result is not used
//   <entry>Final(params)    after the run, with ME_FINAL
// Texts returned belong to the filter; the caller copies them.
#pragma once
#include "sdk/procparams.h"

constexpr DWORD ME_FINAL = 0x2;
constexpr DWORD ME_OPEN_FILE = 0x4;
constexpr DWORD ME_PER_OBJECT = 0x8;
constexpr DWORD ME_USE_SELECTION = 0x10;
constexpr DWORD ME_SELECT = 0x20;
constexpr DWORD ME_HIDE_OTHERS = 0x40;
constexpr DWORD ME_DISABLE_OTHERS = 0x80;
constexpr DWORD ME_GROUP_BY_MASK = 0x100;
constexpr DWORD ME_PER_ROOT = 0x400;

namespace ql_export {
constexpr const char* MultipleExportInfo = "MultipleExportInfo";
constexpr const char* MultipleExportTitle = "MultipleExportTitle";
constexpr const char* MultipleExportHint = "MultipleExportHint";
constexpr const char* MultipleExportMask = "MultipleExportMask";
constexpr const char* MultipleExportPrefix = "MultipleExport";
constexpr const char* MultipleExportFinalSuffix = "Final";
}  // namespace ql_export

using tMultipleExportInfoProc = DWORD (*)(DWORD index);
using tMultipleExportTextProc = const char* (*)(DWORD index);
using tMultipleExportEntry = DWORD (*)(void* target, void* scene, CDirect3D* engine);

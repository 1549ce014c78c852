// SR_MATERIAL_EDITOR and SR_PICK_MATERIAL on the request host.
#pragma once
#include <cstdint>

struct tRequestHost;
struct tRequestArgs;

// The editor on the document's scene and engine, starting at *a4; its end
// code, IDCANCEL without an index or a document.
uintptr_t MaterialEditorRequest(const tRequestHost& host, const tRequestArgs& r);
// The selector with prompt a3, index a4 and OK text a5; IDCANCEL without an
// index.
uintptr_t PickMaterialRequest(const tRequestHost& host, const tRequestArgs& r);

// The built-in request codes by group; each returns the request's result and
// sets `served` false for codes it does not know.
#pragma once
#include <cstdint>

#include "sdk/types.h"

struct tRequestHost;

struct tRequestArgs {
    DWORD code;
    uintptr_t a2, a3, a4, a5;
};

uintptr_t ServeDialogRequest(const tRequestHost& host, const tRequestArgs& r, bool& served);
uintptr_t ServeFrameRequest(const tRequestHost& host, const tRequestArgs& r, bool& served);
uintptr_t ServeDataRequest(const tRequestHost& host, const tRequestArgs& r, bool& served);
// SR_INVOKE_PROC.
uintptr_t InvokeProcRequest(const tRequestHost& host, const tRequestArgs& r);
// SR_TEXTURE_BROWSER and SR_PICK_TEXTURE.
uintptr_t TexturesBrowserRequest(const tRequestHost& host, const tRequestArgs& r);

// The pointer an argument word carries.
template <class T>
T* Arg(uintptr_t word) {
    return reinterpret_cast<T*>(word);
}

// midtown.qlf through the filter kit: its dialogs answered by pressing their
// buttons, and a small hand-written model.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/scripted.h"
#include "support/filter_harness.h"

class CPluginDialog;

namespace geotest {

using qltest::AddMaterial;
using qltest::Bytes;
using qltest::MakeQuad;
using Files = qltest::TempFiles;

constexpr DWORD kImported = 0x80000;

// Answers the dialog `name`: `before` sets its controls, its button 1 is
// pressed (the import or export runs), `after` looks at it; the answer is
// the code the dialog ended with.
platform::ScriptedBackend::DialogAnswer Press(const char* name, std::function<void(CPluginDialog&)> before = {},
                                              std::function<void(CPluginDialog&)> after = {});
platform::ScriptedBackend::DialogAnswer PressImport(std::function<void(CPluginDialog&)> before = {},
                                                    std::function<void(CPluginDialog&)> after = {});
platform::ScriptedBackend::DialogAnswer PressExport(std::function<void(CPluginDialog&)> before = {});
// Sets check box `id` of the dialog.
void Check(CPluginDialog& dialog, int id, bool on);
// The text of control `id` (a label or an edit field).
std::string TextOf(const CPluginDialog& dialog, int id);

// The hand-written model: four vertices, two facets (one textured, one of
// the "Default" material without texture), the groups BODY_H and H; LF line
// ends.
std::string SmallGeo();
Bytes AsBytes(const std::string& text);
std::string AsText(const Bytes& bytes);
// LF -> CRLF.
std::string Crlf(const std::string& lf);
// `text` with the first `from` replaced by `to` (the test fails when absent).
std::string Replaced(std::string text, const std::string& from, const std::string& to);

// The built filter.
class Filter : public qltest::FilterModule {
public:
    Filter() : FilterModule("midtown.qlf") {}
};

}  // namespace geotest

// midtowntwo.qlf through the filter kit: hand-made package pieces from the
// format's layout and the export dialog answered as a user would.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "midtowntwo/export_dialog.h"

class QDialog;
#include "support/filter_harness.h"

namespace mm2test {

using qltest::Bytes;
using qltest::Cat;
using qltest::F32;
using qltest::Text;
using qltest::U16;
using qltest::U32;
using qltest::U8s;

// "FILE", the name field, the size and the body.
Bytes Section(const std::string& name, const Bytes& body);
// A geometry body: header (with the counts given) and the primitives' bytes.
Bytes GeometryBody(uint32_t primitives, uint32_t vertices, uint32_t indices, const Bytes& primitiveBytes);
// One primitive: header, vertices of 8 floats, index count and indices.
Bytes Primitive(uint32_t shader, const std::vector<std::array<float, 8>>& vertices,
                const std::vector<uint16_t>& indices);
// A byte-form shaders section body of one paintjob.
Bytes ByteShaders(const std::vector<std::pair<std::string, Bytes>>& records, uint32_t type = 0x81);

// Queues the answer to the export dialog: `setup` runs on the dialog, then
// "&Export" is pressed.  The dialog is reached through its controls' ids.
void AnswerExport(qltest::ScriptedPrompts& prompts, std::function<void(QDialog&)> setup = {});
// The same answer, for a backend of one's own.
platform::ScriptedBackend::DialogAnswer ExportAnswer(std::function<void(QDialog&)> setup = {});

// A car of one body part with the quad of the kit and one textured material.
void SmallCar(qltest::FilterScene& scene);
// That car and a wheel, as the export writes them into a package.
Bytes SmallCarPackage();

}  // namespace mm2test

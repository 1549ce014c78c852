/*
 * Builds package pieces byte by byte from the values a caller gives, and a small car package by
 * running the filter's export with its dialog answered in advance. The byte builders nest:
 * primitives go into a geometry body, and a body into a section. On the export route the answer is
 * queued first, so that it is waiting when the dialog opens.
 */
#include "midtowntwo_fixture.h"

#include <QAbstractButton>
#include <QDialog>

#include "dravel_ui/control_ids.h"

namespace mm2test {

// The length byte is one more than the characters of the name: "BODY_H" gives 7. A name of 255
// characters would wrap it to 0.
Bytes Section(const std::string& name, const Bytes& body) {
    return Cat(
        {Bytes{'F', 'I', 'L', 'E'}, U8s({uint8_t(name.size() + 1)}), Text(name), U32(uint32_t(body.size())), body});
}

// The counts are written as given and not compared with primitiveBytes, so a header can disagree
// with its contents.
Bytes GeometryBody(uint32_t primitives, uint32_t vertices, uint32_t indices, const Bytes& primitiveBytes) {
    return Cat({U32(primitives), U32(vertices), U32(indices), U32(primitives), U32(274), primitiveBytes});
}

Bytes Primitive(uint32_t shader, const std::vector<std::array<float, 8>>& vertices,
                const std::vector<uint16_t>& indices) {
    Bytes out = Cat({U32(1), U32(shader), U32(3), U32(uint32_t(vertices.size()))});
    for (const auto& v : vertices)
        for (float f : v) out = Cat({out, F32(f)});
    out = Cat({out, U32(uint32_t(indices.size()))});
    for (uint16_t i : indices) out = Cat({out, U16(i)});
    return out;
}

Bytes ByteShaders(const std::vector<std::pair<std::string, Bytes>>& records, uint32_t type) {
    Bytes out = Cat({U32(type), U32(uint32_t(records.size()))});
    // An empty name becomes a lone 0 byte with no text after it.
    for (const auto& [name, data] : records)
        out = Cat({out, name.empty() ? U8s({0}) : Cat({U8s({uint8_t(name.size() + 1)}), Text(name)}), data});
    return out;
}

void AnswerExport(qltest::ScriptedPrompts& prompts, std::function<void(QDialog&)> setup) {
    prompts.answerDialog(ExportAnswer(std::move(setup)));
}

platform::ScriptedBackend::DialogAnswer ExportAnswer(std::function<void(QDialog&)> setup) {
    platform::ScriptedBackend::DialogAnswer answer;
    answer.name = midtowntwo::PKG_EXPORT_DIALOG;
    answer.respond = [setup](QObject* object) {
        // The dialog was made inside the filter: it is reached as a QDialog
        // and through its controls' ids.
        auto* dialog = qobject_cast<QDialog*>(object);
        if (!dialog) return int(IDCANCEL);
        if (setup) setup(*dialog);
        // The click must come before result() is read; a disabled button ignores it.
        if (auto* button = qobject_cast<QAbstractButton*>(FindControl(dialog, IDOK))) button->click();
        return dialog->result();
    };
    return answer;
}

void SmallCar(qltest::FilterScene& scene) {
    const int paint = qltest::AddMaterial(scene.engine, "Paint", 1.0f, 0.5f, 0.0f, 1.0f, "car_white.tga");
    scene.objects.AddObjectMove(qltest::MakeQuad("BODY_H", paint, paint));
}

Bytes SmallCarPackage() {
    qltest::TempFiles files;
    {
        // The inner scope destroys the host before the package is read back.
        qltest::FilterHost host("midtowntwo.qlf");
        SmallCar(host.scene());
        host.scene().objects.AddObjectMove(qltest::MakeQuad("WHL0_H", 0, 0));
        AnswerExport(host.prompts());
        host.exportFile(files.path("car.pkg"));
    }
    return files.read("car.pkg");
}

}  // namespace mm2test

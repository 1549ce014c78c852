/*
 * Builds scripted answers that operate a plug-in dialog by clicking its OK button, and supplies a
 * small GEO model with helpers to vary it as text. Press makes the general answer; the import and
 * export variants only bind a dialog name. Replaced matches the text as it stands, so a pattern
 * that spans a line end has to be applied before Crlf, and AsBytes comes last.
 */
#include "midtown_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "dravel_ui/plugin_dialog.h"
#include "midtown/export_dialog.h"
#include "midtown/import_dialog.h"

namespace geotest {

platform::ScriptedBackend::DialogAnswer Press(const char* name, std::function<void(CPluginDialog&)> before,
                                              std::function<void(CPluginDialog&)> after) {
    platform::ScriptedBackend::DialogAnswer a;
    a.name = name;
    // The callbacks are captured by value because the answer runs after Press has returned and its
    // parameters are gone.
    a.respond = [before, after](QObject* object) {
        auto* dialog = qobject_cast<CPluginDialog*>(object);
        if (!dialog) return int(IDCANCEL);
        if (before) before(*dialog);
        auto* button = dialog->ControlAs<QAbstractButton>(IDOK);
        if (!button) return int(IDCANCEL);
        // click() runs directly connected slots before it returns, so `after` sees the dialog with
        // its work done.
        button->click();
        if (after) after(*dialog);
        return dialog->result();
    };
    return a;
}

platform::ScriptedBackend::DialogAnswer PressImport(std::function<void(CPluginDialog&)> before,
                                                    std::function<void(CPluginDialog&)> after) {
    return Press(midtown::GEO_IMPORT_DIALOG, std::move(before), std::move(after));
}

platform::ScriptedBackend::DialogAnswer PressExport(std::function<void(CPluginDialog&)> before) {
    return Press(midtown::GEO_EXPORT_DIALOG, std::move(before));
}

void Check(CPluginDialog& dialog, int id, bool on) {
    auto* box = dialog.ControlAs<QCheckBox>(id);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(box, nullptr) << id;
    // setChecked() emits toggled() but not clicked(), so a slot tied to clicked() does not run.
    box->setChecked(on);
}

std::string TextOf(const CPluginDialog& dialog, int id) {
    if (auto* label = dialog.ControlAs<QLabel>(id)) return label->text().toStdString();
    if (auto* edit = dialog.ControlAs<QLineEdit>(id)) return edit->text().toStdString();
    return "(no control " + std::to_string(id) + ")";
}

std::string SmallGeo() {
    // Facet corners count from 1: "vx 1 3 4" reaches the last of the four vertices. The two
    // patches list their facets once over several lines and once on one line.
    return "## Geo3 C:\\cars\\taxi cab.geo\n"
           "## Vertices 4\n## Elements 2\n## Groups 2\n## Materials 1\n## Textures 1\n\n"
           "material paint {\n\tdiffuse 0.5 0.25 1\n}\n"
           "texture TAXI {\n\tsource \"C:\\cars\\taxi.bmp\"\n\tcolor swrap twrap\n}\n"
           "vx 1 2 3\nvx 4 5 6\nvx 7 8 9\nvx 10 11 12\n"
           "facet {\n\tres 3\n\tpriority 50\n\tmap 1 1\n\ttile 1.0 1.0\n\tmaterial paint\n\ttexture TAXI\n"
           "\tflags { solid shade cull zread zwrite antialias }\n\tvx 1 2 3\n\tsmap\n\t\t0.1 0.2 0.3\n"
           "\ttmap\n\t\t0.4 0.5 0.625\n\tnormals {\n\t\t0 1 0\n\t\t0 1 0\n\t\t0 1 0\n\t}\n}\n"
           "facet {\n\tres 3\n\tpriority 50\n\tmap 1 1\n\ttile 1.0 1.0\n\tmaterial Default\n"
           "\tflags { solid shade }\n\tvx 1 3 4\n\tsmap\n\t\t0 0 0\n"
           "\ttmap\n\t\t0 0 0\n\tnormals {\n\t\t1 0 0\n\t\t0 0 1\n\t\t0 0 1\n\t}\n}\n"
           "group BODY_H {\n\tpatch\n\t   1\n   2\n}\n"
           "group H {\n\tpatch\n\t   1   2\n}\n"
           "\n## EOF\n";
}

Bytes AsBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the text then comes
    // back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace geotest

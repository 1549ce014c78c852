// Shared pieces of the evolution.qlf tests: texts as bytes, the version
// dialog answered by a button, and a small scene.
#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <string>

#include "evolution/version_dialog.h"
#include "support/filter_harness.h"

namespace evotest {

inline qltest::Bytes Text(const std::string& s) { return qltest::Bytes(s.begin(), s.end()); }
inline std::string String(const qltest::Bytes& b) { return std::string(b.begin(), b.end()); }

// The version dialog answered by pressing `button` (IDC_EVO1, IDC_EVO2).
inline platform::ScriptedBackend::DialogAnswer PressVersion(int button) {
    return {evolution::SMF_VERSION_DIALOG, IDOK, [button](QObject* d) {
                auto* b = d->findChild<QAbstractButton*>(QString::number(button));
                if (!b) return int(IDCANCEL);
                b->click();
                return static_cast<QDialog*>(d)->result();
            }};
}

inline int ButtonOf(smf::Dialect dialect) { return dialect == smf::kEvo2 ? evolution::IDC_EVO2 : evolution::IDC_EVO1; }

// "Box", the harness's quad with a textured grey material of specular 0.5
// and power 10, and "Empty", an object without vertices or faces.
inline void BuildBoxScene(qltest::FilterScene& scene) {
    qltest::AddMaterial(scene.engine, "Paint", 0.25f, 0.5f, 0.75f, 1.0f, "body.tga");
    tObject box = qltest::MakeQuad("Box");
    tObject empty("Empty");
    scene.objects.AddObject(&box);
    scene.objects.AddObject(&empty);
}

// BuildBoxScene's file in each dialect, as the layout gives it: x mirrored
// and everything times 3.3, the quad's four corners welded from its six.
inline std::string BoxFile(smf::Dialect dialect) {
    const bool two = dialect == smf::kEvo2;
    const std::string material = two ? "body\n\"body.TIF\"\n" : "body.RAW\n";
    return std::string("C3DModel\n4\n2\n") + (two ? "0,50\n" : "0,50.0\n") +  //
           "Box\n1\n1\n4,1,2,0\n" + (two ? "v1\n" : "") + "0.500000,0.500000,0.100000,1,1," + material +
           "-0.000000,0.000000,0.000000,-0.000000,1.000000,0.000000,0.000000,0.000000\n"
           "-6.600000,0.000000,0.000000,-0.000000,1.000000,0.000000,1.000000,0.000000\n"
           "-6.600000,0.000000,13.200000,-0.000000,1.000000,0.000000,1.000000,0.500000\n"
           "-0.000000,4.950000,13.200000,-0.000000,1.000000,0.000000,0.000000,0.500000\n"
           "0,1,2\n"
           "0,2,3\n"
           "Empty\n1\n1\n0,1,0,0\n" +
           (two ? "v1\n" : "") + "0.500000,0.500000,0.100000,0,1," + material;
}

}  // namespace evotest

// The fuzz seeds of midtowntwo.qlf's package reader, from the tests' fixture
// code: a small car as the export writes it (its dialog needs the
// application object).
#include <QApplication>

#include "midtowntwo_fixture.h"
#include "seed_writer.h"

int main(int argc, char** argv) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return qlfuzz::WriteSeeds(argc, argv, {{"pkg", "small_car", mm2test::SmallCarPackage()}});
}

// Where the tool fixture plug-ins are built, and a loaded fixture's record.
#pragma once
#include <QDir>
#include <string>

#include "fixtures/toolfixture/toolfixture.h"
#include "platform/module.h"

namespace qltest {

// <build>/fixtures/toolfixture/ (ending with '/').
inline std::string ToolFixtureFolder() {
    return QDir::cleanPath(QString::fromUtf8(QUILLON_BIN_DIR "/../fixtures/toolfixture")).toStdString() + "/";
}

// The fixture's record of calls, reset; NULL when the module lacks it.
inline tToolFixtureLog* ResetFixtureLog(QLModule module) {
    auto get = platform::moduleExportAs<tFixtureLogProc>(module, "FixtureLog");
    if (!get) return nullptr;
    *get() = tToolFixtureLog{};
    return get();
}

template <typename F>
F FixtureExport(QLModule module, const char* name) {
    return platform::moduleExportAs<F>(module, name);
}

}  // namespace qltest

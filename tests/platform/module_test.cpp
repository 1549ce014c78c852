/*
 * Loads real shared libraries through the platform loader and follows a handle from loading
 * through export lookup and path query to unloading. A failed load gives a null handle and, if the
 * caller passes a string, a reason in it. The C library serves as a module that is already in the
 * process, and the Qt backend library as one that only the test's own load brings in.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>
#include "platform/module.h"
#include "support/temp_folders.h"

namespace {

// Asks the dynamic linker which file holds getpid, so no library folder is assumed. EXPECT is used
// because gtest's ASSERT macros need a function that returns void.
std::string libcPath() {
    Dl_info info{};
    EXPECT_NE(dladdr(reinterpret_cast<void*>(&getpid), &info), 0);
    return info.dli_fname ? info.dli_fname : "";
}

TEST(Module, LoadsByAbsolutePathAndFindsExports) {
    const std::string path = libcPath();
    ASSERT_EQ(path.front(), '/');
    std::string error;
    QLModule m = platform::loadModule(path, error);
    ASSERT_NE(m, nullptr) << error;
    using GetPid = pid_t (*)();
    auto pidOf = platform::moduleExportAs<GetPid>(m, "getpid");
    ASSERT_NE(pidOf, nullptr);
    // Calling through the pointer shows that it is the real function and not merely some non-null
    // address.
    EXPECT_EQ(pidOf(), getpid());
    EXPECT_EQ(platform::moduleExport(m, "NoSuchExportAnywhere"), nullptr);
    EXPECT_EQ(platform::moduleExport(m, nullptr), nullptr);
    EXPECT_EQ(platform::modulePath(m), path);
    EXPECT_TRUE(platform::isModuleLoaded(path));
    // There is no check that the library is gone, since the test program itself keeps the C
    // library loaded.
    EXPECT_TRUE(platform::unloadModule(m));
}

TEST(Module, RefusesRelativePathsAndReportsMissingFiles) {
    // A bare name such as libc.so.6 would be found by the dynamic linker's own search, so the
    // refusal has to come before the linker is asked.
    const std::string relative[] = {"libc.so.6", "./libplatform.so", "Filters/zedezu.qlf", ""};
    for (const std::string& path : relative) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(platform::loadModule(path, error), nullptr);
        EXPECT_NE(error.find("not an absolute path"), std::string::npos);
        EXPECT_FALSE(platform::isModuleLoaded(path));
    }
    qltest::TempProgramFolder folder;
    const std::string missing = folder.file("Plugins/missing.qlp");
    std::string error;
    EXPECT_EQ(platform::loadModule(missing, error), nullptr);
    EXPECT_NE(error.find("missing.qlp"), std::string::npos) << error;
    EXPECT_FALSE(platform::isModuleLoaded(missing));

    // A file that is no shared library.
    ASSERT_TRUE(folder.writeFile("Plugins/broken.qlp", "not an ELF file"));
    EXPECT_EQ(platform::loadModule(folder.file("Plugins/broken.qlp"), error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(platform::loadModule(folder.file("Plugins/broken.qlp")), nullptr);  // no error wanted

    EXPECT_FALSE(platform::unloadModule(nullptr, error));
}

// The handle stands for the whole process, so getpid is found through it although it lives in the
// C library.
TEST(Module, ProgramModuleFindsWhatTheProcessExports) {
    QLModule self = platform::programModule();
    ASSERT_NE(self, nullptr);
    EXPECT_NE(platform::moduleExport(self, "getpid"), nullptr);
    EXPECT_EQ(platform::moduleExport(self, "PostSystemRequestThatNobodyHas"), nullptr);
    EXPECT_EQ(platform::modulePath(nullptr), "");
}

TEST(Module, UnloadedLibraryIsGone) {
    // The Qt backend library is not linked into this test, so only our load holds it.
    const std::string path = qltest::builtProgramFolder() + "libplatform_qt.so";
    // isModuleLoaded must not keep a reference of its own. It is called again while the library is
    // loaded, and a leftover reference would make the last check fail.
    ASSERT_FALSE(platform::isModuleLoaded(path));
    std::string error;
    QLModule m = platform::loadModule(path, error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_TRUE(platform::isModuleLoaded(path));
    EXPECT_TRUE(platform::unloadModule(m));
    EXPECT_FALSE(platform::isModuleLoaded(path));
}

}  // namespace

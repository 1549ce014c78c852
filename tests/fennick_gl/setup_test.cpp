// The GL tests' set-up when the X display is out of reach: the test fails
// and says why, the process is not aborted by Qt.  Runs one GL test of this
// program again in a child process pointed at a display nobody serves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

namespace {

// A display number with no server (no socket, no lock file).
std::string UnservedDisplay() {
    for (int n = 900; n < 1000; ++n) {
        const std::string id = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + id) && !std::filesystem::exists("/tmp/.X" + id + "-lock"))
            return ":" + id;
    }
    return {};
}

struct tChild {
    bool crashed = true;
    int exitCode = -1;
    std::string output;
};

tChild RunOneGLTest(const QProcessEnvironment& env) {
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
                {"--gtest_filter=FennickGLPresent.OverlayPaintedOnTheLockedImageReachesTheBackBuffer"});
    tChild result;
    if (!child.waitForFinished(120000)) return result;
    result.crashed = child.exitStatus() != QProcess::NormalExit;
    result.exitCode = child.exitCode();
    result.output = child.readAll().toStdString();
    return result;
}

TEST(GLSetUp, UnreachableDisplayFailsTheTestSayingWhy) {
    const std::string display = UnservedDisplay();
    ASSERT_FALSE(display.empty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(display));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const tChild child = RunOneGLTest(env);
    EXPECT_FALSE(child.crashed) << child.output;
    EXPECT_EQ(child.exitCode, 1) << child.output;  // a failed test, not a pass
    EXPECT_NE(child.output.find("cannot connect to the X display " + display + " after 5 tries"), std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find("[  FAILED  ] FennickGLPresent.OverlayPaintedOnTheLockedImageReachesTheBackBuffer"),
              std::string::npos)
        << child.output;
}

TEST(GLSetUp, NoDisplayNamedSkipsTheTestSayingWhy) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const tChild child = RunOneGLTest(env);
    EXPECT_FALSE(child.crashed) << child.output;
    EXPECT_EQ(child.exitCode, 0) << child.output;
    EXPECT_NE(child.output.find("no X display named"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("[  SKIPPED ]"), std::string::npos) << child.output;
}

}  // namespace

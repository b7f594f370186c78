// The built setup library as the package installer sees it: loaded at run time, its four hooks
// found by name and run over the Linux services, configured through the environment.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "installer/setup_library.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temporary_tree.h"

namespace fs = std::filesystem;

namespace {

// Each test loads the library afresh in SetUp and looks its hooks up by name, so a hook missing
// from the exports shows up here as a failure at run time and not as a link error.
class SetupLibrary : public testing::Test {
protected:
    void SetUp() override {
        m_library = dlopen(TIDEWATCH_SETUP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks the handle for null.
        ASSERT_NE(m_library, nullptr) << dlerror();
    }

    void TearDown() override {
        if (m_library != nullptr) {
            dlclose(m_library);
        }
    }

    // Function is a plain function type, taken with decltype from the declaration in the header.
    // The header thus supplies the signature, while the address comes from dlsym alone. The check
    // is an EXPECT because the ASSERT macros cannot be used in a function that returns a value, so
    // the caller must test for null.
    template <typename Function>
    Function* hook(const char* name) {
        void* address = dlsym(m_library, name);
        EXPECT_NE(address, nullptr) << name;
        return reinterpret_cast<Function*>(address);
    }

    void* m_library = nullptr;
};

TEST_F(SetupLibrary, InstallsAndRemovesOverTheLinuxServices) {
    TemporaryFolder temporary;
    const fs::path& root = temporary.path();
    const fs::path game = root / "device/Games/Quorvex/Tidewatch";
    // Exits with a mark of its own, so the test sees that this very program ran.
    writeFile(game / "TIDEWATCH.exe", "#!/bin/sh\nexit 42\n");
    fs::permissions(game / "TIDEWATCH.exe", fs::perms::owner_all);
    writeFile(game / "rms_save.rec", "saved");
    writeFile(game / "stdout.txt", "log");
    writeFile(root / "registry/HKEY_LOCAL_MACHINE/Software/Quorvex/Tidewatch/InstallDir", "\\Games");
    // Taken before any hook runs, as the state that installing must leave untouched.
    const Manifest installed = manifestOf(root);

    ScopedEnvironment environment;
    environment.set("TIDEWATCH_DEVICE_ROOT", (root / "device").string());
    environment.set("TIDEWATCH_REGISTRY_ROOT", (root / "registry").string());
    environment.set("LC_ALL", "de_AT.UTF-8");
    const HWND parent = nullptr;
    const auto installInit = hook<decltype(Install_Init)>("Install_Init");
    const auto installExit = hook<decltype(Install_Exit)>("Install_Exit");
    const auto uninstallInit = hook<decltype(Uninstall_Init)>("Uninstall_Init");
    const auto uninstallExit = hook<decltype(Uninstall_Exit)>("Uninstall_Exit");
    // Stops the test before a missing hook is called through a null pointer.
    ASSERT_TRUE(installInit && installExit && uninstallInit && uninstallExit);

    EXPECT_EQ(installInit(parent, 1, 0, u"\\Games"), InstallInitContinue);
    // Stays set for the rest of the test: it accepts the launch now and answers the question about
    // saved data during the removal, which is why rms_save.rec survives below.
    environment.set("TIDEWATCH_MESSAGE_BOX_ANSWER", "yes");
    EXPECT_EQ(installExit(parent, u"\\Games", 0, 0, 0, 0, 0), InstallExitDone);
    int status = 0;
    // The library runs inside this process, so the program it starts is a child of the test and
    // can be reaped here. The wait also ends the program's run before the tree is compared.
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;
    EXPECT_EQ(manifestOf(root), installed);

    EXPECT_EQ(uninstallInit(parent, u"\\Games"), UninstallInitContinue);
    EXPECT_EQ(uninstallExit(parent), UninstallExitDone);
    const Manifest removed = manifestOf(root);
    EXPECT_EQ(removed.count("device/Games/Quorvex/Tidewatch/rms_save.rec"), 1u);
    EXPECT_EQ(removed.count("device/Games/Quorvex/Tidewatch/stdout.txt"), 0u);
    EXPECT_EQ(removed.count("device/Games/Quorvex/Tidewatch/TIDEWATCH.exe"), 0u);
    EXPECT_EQ(removed.count("registry/HKEY_LOCAL_MACHINE/Software/Quorvex/Tidewatch"), 0u);
    // Only the program's own key goes; the key above it stays, even though nothing else is left in
    // it.
    EXPECT_EQ(removed.count("registry/HKEY_LOCAL_MACHINE/Software/Quorvex"), 1u);
}

}  // namespace
